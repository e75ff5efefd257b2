// tallyroll-cli verify: the walk-forward verification of the selection, with the parameters of
// the settings file unless the command line gives others.
#include <ostream>

#include "cli/cli_runs.h"
#include "cli/commands.h"
#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "verify/profit_chart.h"
#include "verify/verify_log.h"
#include "verify/verify_report.h"
#include "verify/walk_forward.h"

namespace tallyroll {
namespace {

struct VerifyOptions {
  VerifyMethod method = VerifyMethod::kFixed;
  int draws = kDefaultTestDraws;
  std::string svg;
  CliRunOptions run;
};

// Returns the problem as text, or an empty string when everything was accepted. Recognised options
// are removed from `args` as they are read, which is why the check for leftovers has to come last.
std::string TakeVerifyOptions(std::vector<std::string>& args, VerifyOptions& o) {
  // Refused by name before TakeCliRunOptions runs, because RunVerify carries neither value into
  // its parameters.
  for (const char* foreign : {"--n", "--exclude-origin"}) {
    if (HasOption(args, foreign)) return std::string("unexpected ") + foreign;
  }
  for (const char* name : {"--method", "--draws", "--svg"}) {
    // Catches an option name standing last, as in "--draws 50 --svg". A name followed by another
    // option passes this test.
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == name && i + 1 >= args.size()) return std::string(name) + " needs a value";
    }
  }
  const std::string method = TakeOption(args, "--method", "fixed");
  if (method == "best") {
    o.method = VerifyMethod::kBest;
  } else if (method != "fixed") {
    return "--method wants fixed or best, got \"" + method + "\"";
  }
  const std::string draws = TakeOption(args, "--draws", Format("%d", kDefaultTestDraws));
  // Printing the number back and comparing rejects anything but its plain form: "012" and "12x"
  // cannot equal a printed int. The range is not judged here, so "-5" has the plain form too.
  if (!ParseLeadingInt(draws, o.draws) || Format("%d", o.draws) != draws) {
    return "--draws wants a whole number, got \"" + draws + "\"";
  }
  o.svg = TakeOption(args, "--svg");
  if (std::string problem = TakeCliRunOptions(args, o.run); !problem.empty()) return problem;
  if (!args.empty()) return "unexpected " + args.front();
  return {};
}

// Exit code 2 means unusable options or parameters, 1 a session that did not open or an output
// file that was refused or not written, and 0 the rest, even when the log could not be written.
int RunVerify(CliContext& c) {
  VerifyOptions options;
  if (std::string problem = TakeVerifyOptions(c.args, options); !problem.empty()) {
    c.err << "tallyroll-cli verify: " << problem << "\n";
    return 2;
  }
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  // The parameters the main dialog starts with, as 検証... reads them, then the command line's.
  const AnalysisParams& current = session->params();
  VerifyParams params;
  params.selection = current.positions;
  params.count = current.count;
  params.width = current.range;
  params.base = current.base;
  params.order = current.order;
  params.method = options.method;
  params.test_draws = options.draws;
  const CliRunOptions& run = options.run;
  // Each shared option is optional, and an absent one keeps the session's value. Testing presence
  // rather than the value lets "--order 0" override a stored order that is on.
  if (run.positions) params.selection = MaskOfPositions(*run.positions);
  if (run.count) params.count = *run.count;
  if (run.range) params.width = *run.range;
  if (run.base) params.base = *run.base;
  if (run.order) params.order = *run.order != 0;
  // Checked after the merge, so values from the settings are tested as well as those typed, and
  // against the loaded table, which is why the session opens first.
  if (std::string problem = CheckVerifyParams(session->table(), params); !problem.empty()) {
    c.err << "tallyroll-cli verify: " << problem << "\n";
    return 2;
  }
  // A device, FIFO or folder at an output name is refused before the run.
  for (const std::string& name : {run.out, options.svg}) {
    if (!name.empty() && !ReplaceableName(name)) {
      c.err << "tallyroll-cli verify: cannot write " << name << WriteRefusalNote(name) << "\n";
      return 1;
    }
  }
  const VerifyResult result = RunVerification(session->table(), params);
  // Recorded before the output files are written, so a failed CSV or SVG does not keep the run
  // from being recorded. The returned record also feeds the summary below.
  const VerifyRuns runs =
      RecordVerification(WorkFolder() + "/" + kVerifyLogName, HistoryKey(session->table()), result);
  // A failed file only sets the code: with both outputs requested, a CSV that cannot be written
  // still leaves the SVG to be tried and the summary to be printed.
  int code = 0;
  if (!run.out.empty() && !WriteCsvFile(run.out, result)) {
    c.err << "tallyroll-cli verify: cannot write " << run.out << WriteRefusalNote(run.out) << "\n";
    code = 1;
  }
  if (!options.svg.empty() && !WriteSvgFile(options.svg, result)) {
    c.err << "tallyroll-cli verify: cannot write " << options.svg << WriteRefusalNote(options.svg)
          << "\n";
    code = 1;
  }
  c.out << SummaryLines(result, &runs);
  // Reported on standard error only; the result itself is complete, so `code` stays as the output
  // files left it.
  if (!runs.logged) {
    c.err << "tallyroll-cli verify: cannot write the log of verifications in " << WorkFolder()
          << "\n";
  }
  return code;
}

const CliCommandRegistrar kVerify(
    "verify",
    "verify --method fixed|best --draws K [--select LIST] [--count C] [--range W] [--base B] "
    "[--order 0|1] [--out FILE.csv] [--svg FILE.svg]  walk-forward verification",
    RunVerify);

}  // namespace
}  // namespace tallyroll
