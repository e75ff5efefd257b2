// tallyroll-cli cycle [--always] [--deadline SECONDS]: after a draw, bring the history up to
// date, and when new draws came, check the bought tickets against them, run the 予想 page's 実行
// in its automatic mode and mail both at once; every step goes to tallyroll.log in the program
// folder, and a cycle that is not done by its deadline is ended.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "cli/cli_runs.h"
#include "cli/commands.h"
#include "cli/fetch_run.h"
#include "cli/scripted_prompter.h"
#include "cli/session_batch_owner.h"
#include "cycle/cycle.h"
#include "cycle/cycle_deadline.h"
#include "cycle/cycle_log.h"
#include "files/file_names.h"
#include "mail/mail_settings_values.h"
#include "mail/send_mail.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "res/batch_texts.h"
#include "res/templates.h"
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
    outcome.ok = (run.report.result == Result::kCurrent || run.report.result == Result::kUpToDate ||
                  run.report.result == Result::kUpdated) &&
                 run.report.missing.empty();
    outcome.message = run.report.result == Result::kNotRun ? run.shown : run.report.summary;
    if (!run.report.missing.empty()) outcome.message += " / " + run.report.missing;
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

// 1 .. one week, else 0.
int WholeSeconds(const std::string& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  const int seconds = std::stoi(text);
  return seconds <= 7 * 24 * 3600 ? seconds : 0;
}

int RunCycleCommand(CliContext& c) {
  CycleOptions options;
  options.always = HasOption(c.args, "--always");
  if (options.always) c.args.erase(std::find(c.args.begin(), c.args.end(), "--always"));
  const std::string deadline_text =
      TakeOption(c.args, "--deadline", std::to_string(kCycleDeadlineSeconds));
  const int limit = WholeSeconds(deadline_text);
  if (!c.args.empty() || limit <= 0) {
    c.err << "usage: tallyroll-cli cycle [--always] [--deadline SECONDS]\n";
    return 2;
  }
  options.tickets_path = ProgramFolder() + kTicketFileName;
  CycleLog log(ProgramFolder() + kCycleLogName);
  // A step that hangs cannot be ended from here, so the whole program ends: every file it
  // writes is put in place whole or not at all, and the folder's lock goes with the process.
  CycleDeadline deadline(std::chrono::seconds(limit), [&log, &c, limit] {
    const std::string why = Format("制限時間の%d秒を過ぎたため中止しました", limit);
    log.Write("cycle", false, why);
    c.err << "tallyroll-cli cycle: " << why << std::endl;
    std::_Exit(1);
  });
  CommandSteps steps;
  return RunCycle(steps, options, log, c.err);
}

const CliCommandRegistrar kCycle(
    "cycle",
    "cycle [--always] [--deadline SECONDS]  fetch the new draws, check the tickets, predict and "
    "mail (for a timer)",
    RunCycleCommand);

}  // namespace
}  // namespace tallyroll
