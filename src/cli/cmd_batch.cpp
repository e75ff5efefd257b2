// tallyroll-cli batch: 実行 of the " 予 想 " page with the page's settings from the settings
// file and the parameters of the command line for this run, on a session with no page; prints
// the lines the page's list 1001 would show.
// tallyroll-cli best-row REPORT [--target T]: the row the page would pick from a report.
#include <array>
#include <ostream>

#include "cli/cli_runs.h"
#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "cli/session_batch_owner.h"
#include "files/file_names.h"
#include "mail/mail_settings_values.h"
#include "mail/send_mail.h"
#include "platform/text.h"
#include "res/batch_texts.h"
#include "session/batch_run.h"
#include "session/best_report_row.h"
#include "settings/main_settings.h"

namespace tallyroll {
namespace {

constexpr const char* kBatchUsage =
    "batch [--count C] [--range W] [--base B] [--order 0|1] [--select LIST] "
    "[--exclude-origin yes|no]  run 実行 of the 予想 page and print its list";
constexpr const char* kBestRowUsage =
    "best-row REPORT [--target T]  print the best row of an analysis report";

int RunBatchCommand(CliContext& c) {
  CliRunOptions options;
  std::string problem = TakeCliRunOptions(c.args, options);
  if (problem.empty() && !c.args.empty()) problem = "unexpected \"" + c.args[0] + "\"";
  if (problem.empty() && (options.run_length || !options.out.empty())) {
    problem = "--n and --out belong to analyze";
  }
  if (!problem.empty()) {
    c.err << "tallyroll-cli batch: " << problem << "\nusage: tallyroll-cli " << kBatchUsage << "\n";
    return 2;
  }
  ScriptedPrompter prompter(c.err);
  // The past-winning analysis asks whether to leave out each pattern's own grade-1 win.
  if (options.exclude_origin) {
    prompter.Queue({*options.exclude_origin ? ScriptAnswer::kYes : ScriptAnswer::kNo, {}});
  }
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  if (!ApplyCliRunOptions(*session, options, c.err)) return 2;
  const std::string ini = ProgramFilePath(kFileSettings);
  MainSettings main;
  LoadMainSettings(ini, main);
  const MailSettings mail = MailSettingsOf(main);
  SessionBatchOwner owner(*session, prompter);
  std::vector<std::string> lines;
  BatchRun run(owner, BatchPageTexts(),
               {[&lines](const std::string& line) { lines.push_back(line); },
                [&prompter](const std::string& text) { prompter.ShowMessage(text); },
                [&](const std::string& subject, const std::vector<std::string>& body) {
                  return SendMail(mail, subject, body, prompter);
                }});
  const bool completed = run.Run(LoadBatchOptions(ini));
  for (const std::string& line : lines) c.out << line << "\n";
  return completed ? 0 : 1;
}

int RunBestRowCommand(CliContext& c) {
  const std::string target_text = TakeOption(c.args, "--target", "-1");
  int target = 0;
  if (c.args.size() != 1 || !ParseLeadingInt(target_text, target) ||
      Format("%d", target) != target_text) {
    c.err << "usage: tallyroll-cli " << kBestRowUsage << "\n";
    return 2;
  }
  std::array<int, kMaxReportNumbers> numbers{};
  int count = 0, best_units = -1, best_win_count = -1;
  if (!SelectBestReportRow(c.args[0], numbers, count, target, best_units, best_win_count)) {
    c.err << "tallyroll-cli best-row: cannot read \"" << c.args[0] << "\"\n";
    return 1;
  }
  const bool chosen = best_win_count != -1;
  c.out << "numbers:";
  for (int i = 0; chosen && i < count; ++i) c.out << (i == 0 ? " " : ",") << numbers[i];
  c.out << "\ncount: " << count << "\ntarget: " << target << "\nunits: " << best_units
        << "\nwins: " << best_win_count << "\n";
  return chosen ? 0 : 1;
}

const CliCommandRegistrar kBatch("batch", kBatchUsage, RunBatchCommand);
const CliCommandRegistrar kBestRow("best-row", kBestRowUsage, RunBestRowCommand);

}  // namespace
}  // namespace tallyroll
