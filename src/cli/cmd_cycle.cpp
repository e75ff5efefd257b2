// tallyroll-cli cycle [--always]: after a draw, bring the history up to date, and when new
// draws came, check the bought tickets against them, run the 予想 page's 実行 in its automatic
// mode and mail both at once; every step goes to tallyroll.log in the program folder.
#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/cli_runs.h"
#include "cli/commands.h"
#include "cli/fetch_run.h"
#include "cli/scripted_prompter.h"
#include "cli/session_batch_owner.h"
#include "cycle/cycle.h"
#include "cycle/cycle_log.h"
#include "files/file_names.h"
#include "mail/mail_settings_values.h"
#include "mail/send_mail.h"
#include "platform/paths.h"
#include "res/batch_texts.h"
#include "session/batch_run.h"
#include "settings/main_settings.h"
#include "store/archive_reader.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

// The last thing a prompter was told, for the log.
std::string LastMessage(const ScriptedPrompter& prompter) {
  return prompter.messages().empty() ? std::string() : prompter.messages().back();
}

class CommandSteps : public CycleSteps {
 public:
  CycleFetch Fetch() override {
    const FetchRun run = RunFetchOnce();
    CycleFetch outcome;
    outcome.draws_before = run.draws_before;
    outcome.draws_after = run.draws_after >= 0 ? run.draws_after : run.draws_before;
    using Result = FetchReport::Result;
    outcome.ok = run.report.result == Result::kCurrent || run.report.result == Result::kUpToDate ||
                 run.report.result == Result::kUpdated;
    outcome.message = run.report.result == Result::kNotRun ? run.shown : run.report.summary;
    for (const std::string& failure : run.report.failures) outcome.message += " / " + failure;
    return outcome;
  }

  const DrawTable& Draws() override {
    archive_ = ReadArchiveFile(ProgramFilePath(kFileArchive));
    return archive_.archive.table;
  }

  CyclePrediction Predict() override {
    CyclePrediction outcome;
    std::ostringstream shown;
    ScriptedPrompter prompter(shown);
    std::string problem;
    std::optional<AnalysisSession> session = OpenCliSession(problem);
    if (!session) {
      outcome.message = problem;
      return outcome;
    }
    const std::string ini = ProgramFilePath(kFileSettings);
    SessionBatchOwner owner(*session, prompter);
    // The page's automatic mode with its stored analyses; what it would mail is collected here
    // for the cycle's one mail (without the caution line, which that mail ends with).
    BatchOptions options = LoadBatchOptions(ini);
    options.automatic = true;
    options.mail = true;
    const BatchTexts texts = BatchPageTexts();
    std::vector<std::string> lines;
    BatchRun run(owner, texts,
                 {[&lines](const std::string& line) { lines.push_back(line); },
                  [&prompter](const std::string& text) { prompter.ShowMessage(text); },
                  [&](const std::string&, const std::vector<std::string>& body) {
                    for (const std::string& line : body) {
                      if (line != texts.caution) outcome.tables.push_back(line);
                    }
                    return true;
                  }});
    outcome.ok = run.Run(options);
    outcome.message = !lines.empty() ? lines.back() : LastMessage(prompter);
    if (!outcome.ok && !prompter.messages().empty()) outcome.message += " " + LastMessage(prompter);
    return outcome;
  }

  CycleMail Mail(const std::string& subject, const std::vector<std::string>& body) override {
    MainSettings settings;
    LoadMainSettings(ProgramFilePath(kFileSettings), settings);
    std::ostringstream shown;
    ScriptedPrompter prompter(shown);
    CycleMail outcome;
    outcome.ok = SendMail(MailSettingsOf(settings), subject, body, prompter);
    outcome.message = LastMessage(prompter);
    return outcome;
  }

 private:
  ArchiveReadResult archive_;
};

int RunCycleCommand(CliContext& c) {
  CycleOptions options;
  options.always = HasOption(c.args, "--always");
  if (options.always) c.args.erase(std::find(c.args.begin(), c.args.end(), "--always"));
  if (!c.args.empty()) {
    c.err << "usage: tallyroll-cli cycle [--always]\n";
    return 2;
  }
  options.tickets_path = ProgramFolder() + kTicketFileName;
  CycleLog log(ProgramFolder() + kCycleLogName);
  CommandSteps steps;
  return RunCycle(steps, options, log, c.err);
}

const CliCommandRegistrar kCycle(
    "cycle",
    "cycle [--always]  fetch the new draws, check the tickets, predict and mail (for a timer)",
    RunCycleCommand);

}  // namespace
}  // namespace tallyroll
