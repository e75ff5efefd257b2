/*
 * Runs the exhaustive analysis from the command line. Its own options are taken out of the
 * argument list first, then the shared run options, and whatever is left over is an error. Only a
 * fully accepted command line opens the session, and the scope built from it goes with the shared
 * options to RunExhaustiveFromCli, whose result becomes the exit code.
 */
#include "cli/cmd_exhaustive.h"

#include <bit>
#include <charconv>
#include <ostream>

#include "cli/cli_runs.h"
#include "cli/scripted_prompter.h"

namespace tallyroll {
namespace {

// The whole text must be consumed: "12x" stops at the x and fails, as do an empty text, a leading
// space or plus, and a number too large for int. A minus sign parses, so callers check the range
// themselves.
bool WholeNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::string TakeExhaustiveOptions(std::vector<std::string>& args, int& k, PositionMask& positions,
                                  int& top) {
  const std::string k_text = TakeOption(args, "--k");
  const std::string positions_text = TakeOption(args, "--positions");
  const std::string top_text = TakeOption(args, "--top", "100");
  if (k_text.empty()) return "analyze exhaustive wants --k K";
  if (!WholeNumber(k_text, k) || k < 1 || k > kPositionCount) return "--k wants 1..43";
  if (!WholeNumber(top_text, top) || top < 1 || top > 100000) return "--top wants 1..100000";
  positions = kAllPositions;
  if (!positions_text.empty()) {
    std::vector<int> list;
    if (!ParsePositions(positions_text, list)) {
      return "--positions wants positions 1..43 such as 1,2,5-8";
    }
    positions = MaskOfPositions(list);
  }
  // Each chosen position is one bit of the mask, so --k 3 with --positions 1,2 counts 2 bits and
  // is refused.
  if (std::popcount(positions) < k) return "--k is larger than the number of --positions";
  return {};
}

}  // namespace

int RunExhaustiveAnalyze(CliContext& c) {
  int k = 0;
  int top = 0;
  PositionMask positions = 0;
  CliRunOptions options;
  std::string problem = TakeExhaustiveOptions(c.args, k, positions, top);
  if (problem.empty()) problem = TakeCliRunOptions(c.args, options);
  // Positions come from --positions here, through the scope, so a second selection in the shared
  // options is refused rather than ignored.
  if (problem.empty() && options.positions) problem = "--select belongs to the other analyses";
  if (problem.empty() && !c.args.empty()) problem = "unexpected " + c.args[0];
  if (!problem.empty()) {
    c.err << "tallyroll-cli analyze: " << problem << "\n";
    return 2;
  }
  ExhaustiveScope scope;
  scope.k = k;
  scope.positions = positions;
  scope.top = top;
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  ScriptedPrompter prompter(c.out);
  return RunExhaustiveFromCli(*session, scope, options, c.err, prompter);
}

}  // namespace tallyroll
