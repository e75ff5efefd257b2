/*
 * Turns command-line options into analysis runs on a session. Options are first taken out of the
 * argument list and checked for form, then checked against the number of draws once a session
 * exists, and only then laid over the session's parameters, for good or for one run. Report
 * analyses go through a report in the work folder that is copied to the chosen file, while the
 * exhaustive search collects its text in memory and writes it at the end. Messages go to the
 * Prompter, complaints about unusable options to the error stream.
 */
#include "cli/cli_runs.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "files/file_names.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "res/templates.h"
#include "session/csv_report.h"
#include "session/work_report.h"
#include "store/archive_reader.h"

namespace tallyroll {
namespace {

// Nullopt has two meanings: with error untouched the option is absent, with error set it stood
// last without a value. The next argument is taken as the value whatever it looks like, so
// "--count --range" yields "--range", which the number check then refuses. A repeated option stays
// in args, where the commands report it as unexpected.
std::optional<std::string> TakeValue(std::vector<std::string>& args, const std::string& name,
                                     std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return value;
  }
  return std::nullopt;
}

// Accepts an optional minus and one to nine digits, nothing else. Nine digits keep the value
// within int, at most 999999999; value is left alone on failure.
bool WholeInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return false;
  }
  if (text.size() - i > 9) return false;
  value = LeadingInt(text);
  return true;
}

// The window rules of the parameter edits, for values that come from a command line.
bool FitsHistory(const AnalysisSession& session, const CliRunOptions& o, std::ostream& err) {
  // Options that were not given are judged by the session's current value, because the combination
  // is what has to fit.
  const int n = session.draw_count();
  const AnalysisParams& p = session.params();
  const int count = o.count.value_or(p.count);
  const int range = o.range.value_or(p.range);
  const int base = o.base.value_or(p.base);
  if (count < 0 || range < 1 || base < 0) {
    err << "--count and --base must not be negative and --range must be at least 1\n";
    return false;
  }
  // The sum is widened so that it cannot overflow int. With 100 draws, count 49 and range 50 give
  // 100 and pass; count 50 and range 50 give 101 and are refused.
  if (static_cast<long long>(count) + range + 1 > n) {
    err << "--count + --range must stay below the number of draws (" << n << ")\n";
    return false;
  }
  return true;
}

// The command line's parameters over the session's.
void SetOptions(AnalysisParams& p, const CliRunOptions& o) {
  if (o.count) p.count = *o.count;
  if (o.range) p.range = *o.range;
  if (o.base) p.base = *o.base;
  if (o.order) p.order = *o.order != 0;
  if (o.positions) p.positions = MaskOfPositions(*o.positions);
  // Unlike the other parameters this one does not keep the session's value: without the option it
  // becomes false.
  p.exclude_origin = o.exclude_origin.value_or(false);
}

// The session's parameters with the command line's for one run; the session's own come back
// when it ends.
class ParamsForRun {
 public:
  // saved_ is copied before SetOptions changes anything, and the destructor puts it back on every
  // return path, which also undoes changes made during the run. Declare it after FitsHistory, as
  // the callers do, so refused options never touch the session.
  ParamsForRun(AnalysisSession& session, const CliRunOptions& o)
      : session_(session), saved_(session.params()) {
    SetOptions(session.params(), o);
    session.params().run_length = o.run_length.value_or(6);
  }
  ~ParamsForRun() { session_.params() = saved_; }
  // A copy would restore the parameters a second time, at the end of its own life.
  ParamsForRun(const ParamsForRun&) = delete;
  ParamsForRun& operator=(const ParamsForRun&) = delete;

 private:
  AnalysisSession& session_;
  AnalysisParams saved_;
};

// "past, best, consecutive or deletion": the analyses of the 出力 menu that write a report.
std::string ReportAnalysisNames() {
  std::vector<std::string> names;
  for (const MenuAnalysis& a : kMenuAnalyses) {
    if (a.kind) names.push_back(a.cli_name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined with " or ", the others with a comma, so three names read "a, b or
    // c".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

// For "1,2,5-8" the pieces "1" and "2" add themselves and "5-8" adds 5, 6, 7 and 8. An empty
// piece, as in "1,,2" or after a trailing comma, is refused. Duplicates are kept, and pieces
// before a bad one are already appended when false is returned, so pass a vector that can be
// thrown away.
bool ParsePositions(const std::string& text, std::vector<int>& positions) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // The search starts at the second character so that a leading minus belongs to the number:
    // "-3" is read as -3 and then fails the range check.
    const std::size_t dash = piece.find('-', 1);
    int from = 0, to = 0;
    if (dash == std::string::npos) {
      if (!WholeInt(piece, from)) return false;
      to = from;
    } else if (!WholeInt(piece.substr(0, dash), from) || !WholeInt(piece.substr(dash + 1), to)) {
      return false;
    }
    if (from < 1 || to > 43 || from > to) return false;
    for (int p = from; p <= to; ++p) positions.push_back(p);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// Checks the selection, claims a report name, and computes only when the claim asks for it. The
// result is 1 for a reused report, or when the run completed and Finish succeeded.
int MakeReport(AnalysisSession& session, AnalysisKind kind, Prompter& prompter,
               std::string& path_out, bool& failed, bool ask_exclude_origin) {
  switch (session.Precheck(kind)) {
    case RunStatus::kNothingSelected:
      prompter.ShowMessage(LoadResourceString(122));
      return 0;
    case RunStatus::kRunLengthOutOfRange:
      failed = true;
      prompter.ShowMessage(
          Format("連続する個数は %d から %d の間で入力してください", 2, kPositionCount));
      return 0;
    default:
      break;
  }
  WorkReport report;
  const WorkReport::Claim claim = report.Name(kind, session.params(), session.draw_count());
  path_out = report.path();
  switch (claim) {
    case WorkReport::Claim::kReuse:
      return 1;
    case WorkReport::Claim::kBlocked:
      failed = true;
      [[fallthrough]];
    case WorkReport::Claim::kNoName:
      prompter.ShowMessage(report.message());
      return 0;
    case WorkReport::Claim::kCompute:
      break;
  }
  // Reached only when the report has to be computed, so a reused one raises no question. The
  // answer is written into the session's parameters and stays there unless the caller restores
  // them.
  if (ask_exclude_origin && kind == AnalysisKind::kPastWinning) {
    session.params().exclude_origin = prompter.AskYesNo(kExcludeOriginQuestion);
  }
  if (!report.Open()) {
    failed = true;
    prompter.ShowMessage(report.message());
    return 0;
  }
  RunHooks hooks;
  hooks.notice = [&prompter](const std::string& text) { prompter.ShowMessage(text); };
  const RunStatus status = session.Run(kind, report, hooks);
  // Finish is called for stopped runs too and told which case it is; its failure outweighs a
  // completed run.
  if (!report.Finish(status == RunStatus::kCompleted)) {
    failed = true;
    prompter.ShowMessage(report.message());
    return 0;
  }
  return status == RunStatus::kCompleted ? 1 : 0;
}

std::string TakeCliRunOptions(std::vector<std::string>& args, CliRunOptions& o) {
  std::string error;
  // Parses one numeric option and leaves it unset when absent. A problem is only noted in error,
  // so a later one replaces an earlier one and a single message is returned.
  auto number = [&](const char* name, std::optional<int>& into) {
    if (auto v = TakeValue(args, name, error)) {
      int value = 0;
      if (!WholeInt(*v, value)) {
        error = std::string(name) + " wants a whole number, got \"" + *v + "\"";
      } else {
        into = value;
      }
    }
  };
  if (auto v = TakeValue(args, "--select", error)) {
    std::vector<int> positions;
    if (!ParsePositions(*v, positions)) return "--select wants positions 1..43 such as 1,2,5-8";
    o.positions = positions;
  }
  number("--count", o.count);
  number("--range", o.range);
  number("--base", o.base);
  number("--order", o.order);
  number("--n", o.run_length);
  // Has to precede the --order check and the remaining options, so that a number problem is
  // returned before anything can overwrite it.
  if (!error.empty()) return error;
  if (o.order && *o.order != 0 && *o.order != 1) return "--order wants 0 or 1";
  if (auto v = TakeValue(args, "--exclude-origin", error)) {
    if (*v != "yes" && *v != "no") return "--exclude-origin wants yes or no";
    o.exclude_origin = *v == "yes";
  }
  if (auto v = TakeValue(args, "--out", error)) o.out = *v;
  return error;
}

bool ApplyCliRunOptions(AnalysisSession& session, const CliRunOptions& o, std::ostream& err) {
  if (!FitsHistory(session, o, err)) return false;
  SetOptions(session.params(), o);
  return true;
}

std::optional<AnalysisSession> OpenCliSession(std::string& problem) {
  // Read before the archive is loaded, so the loading time does not shift the second handed to the
  // parameters.
  const int start_second = OleNow().second();
  std::optional<LoadedArchive> archive = OpenCliArchive(problem);
  if (!archive) return std::nullopt;
  // Must be read before the table is moved into the session below.
  const int n = archive->table.draw_count();
  AnalysisParams params = LoadAnalysisParams(ProgramFilePath(kFileSettings), n, start_second);
  return std::optional<AnalysisSession>(std::in_place, std::move(archive->table), params);
}

std::optional<LoadedArchive> OpenCliArchive(std::string& problem) {
  const std::string archive = ProgramFilePath(kFileArchive);
  if (!NameTaken(archive)) {
    std::string folder = ProgramFolder();
    // Drops the trailing slash for the message, but keeps a root folder "/" as it is.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    problem =
        "no draw history in " + folder + ": run `tallyroll-cli import FILE`, or start the window";
    return std::nullopt;
  }
  ArchiveReadResult read = ReadArchiveFile(archive);
  if (!read.ok()) {
    problem = read.message;
    return std::nullopt;
  }
  return std::move(read.archive);
}

std::optional<AnalysisSession> OpenCliSession(std::ostream& err) {
  std::string problem;
  std::optional<AnalysisSession> session = OpenCliSession(problem);
  if (!session) err << problem << "\n";
  return session;
}

int RunCalcFromCli(AnalysisSession& session, const CliRunOptions& options, std::ostream& out,
                   std::ostream& err, Prompter& prompter) {
  if (!FitsHistory(session, options, err)) return 2;
  ParamsForRun params(session, options);
  WinningStatsTable table;
  if (session.Calculate(table) == RunStatus::kNothingSelected) {
    prompter.ShowMessage(LoadResourceString(115));
    return 1;
  }
  const std::vector<std::string> rows = table.ListRows();
  for (const std::string& row : rows) out << row << "\n";
  // An empty result list also counts as failure, though no message is shown for it.
  return rows.empty() ? 1 : 0;
}

int RunAnalysisFromCli(AnalysisSession& session, const std::string& kind,
                       const CliRunOptions& options, std::ostream& err, Prompter& prompter) {
  const MenuAnalysis* info = FindMenuAnalysis(std::string_view(kind));
  if (!info || !info->kind) {
    err << "analyze wants " << ReportAnalysisNames() << "\n";
    return 2;
  }
  if (options.out.empty()) {
    err << "analyze wants --out FILE\n";
    return 2;
  }
  // Tested before the analysis starts, so an unusable destination is reported without first
  // spending a run.
  if (!ReplaceableName(options.out)) {
    prompter.ShowMessage(SaveFailureText(options.out));
    return 1;
  }
  if (!FitsHistory(session, options, err)) return 2;
  ParamsForRun params(session, options);
  // The chosen file stays as it is until a run completes; then a copy replaces it whole.
  const std::string& destination = options.out;
  std::string report;
  bool failed = false;
  const int result = MakeReport(session, *info->kind, prompter, report, failed);
  // MakeReport has already shown the reason, so neither a copy nor a closing message follows.
  if (failed) return 1;
  std::string why;
  const bool saved = SaveReportCopy(report, destination, why);
  if (!saved) prompter.ShowMessage(why);
  if (result == 1) {
    if (!saved) return 1;
    prompter.ShowMessage(LoadResourceString(112));
    return 0;
  }
  prompter.ShowMessage(LoadResourceString(113));
  return 1;
}

int RunExhaustiveFromCli(AnalysisSession& session, const ExhaustiveScope& scope,
                         const CliRunOptions& options, std::ostream& err, Prompter& prompter) {
  if (options.out.empty()) {
    err << "analyze wants --out FILE\n";
    return 2;
  }
  if (!ReplaceableName(options.out)) {
    prompter.ShowMessage(SaveFailureText(options.out));
    return 1;
  }
  if (!FitsHistory(session, options, err)) return 2;
  ParamsForRun params(session, options);
  StringSink report;
  RunHooks hooks;
  hooks.notice = [&prompter](const std::string& text) { prompter.ShowMessage(text); };
  // Any other status returns here, before the destination is written, so an existing file keeps
  // its content.
  if (session.RunExhaustive(scope, report, hooks) != RunStatus::kCompleted) {
    prompter.ShowMessage(LoadResourceString(113));
    return 1;
  }
  const std::string& destination = options.out;
  if (!WriteFileAtomically(destination, CsvReport::Encode(report.text()))) {
    prompter.ShowMessage(SaveFailureText(destination));
    return 1;
  }
  prompter.ShowMessage(LoadResourceString(112));
  return 0;
}

}  // namespace tallyroll
