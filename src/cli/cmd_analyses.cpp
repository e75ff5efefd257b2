// tallyroll-cli calc and analyze: 計算 and the 出力 menu's analyses on the session the window
// would start with, with the parameters of the command line for this run only.
#include <ostream>

#include "cli/cli_runs.h"
#include "cli/cmd_exhaustive.h"
#include "cli/commands.h"
#include "cli/scripted_prompter.h"

namespace tallyroll {
namespace {

// Options are checked before the session is opened, so a mistyped argument costs no archive read
// and returns 2; a session that cannot be opened returns 1.
int RunCalc(CliContext& c) {
  CliRunOptions options;
  // Whatever TakeCliRunOptions leaves in args is unknown to it. args[0] is read only when problem
  // is empty, and then args cannot be empty.
  if (std::string problem = TakeCliRunOptions(c.args, options);
      !problem.empty() || !c.args.empty()) {
    c.err << "tallyroll-cli calc: " << (problem.empty() ? "unexpected " + c.args[0] : problem)
          << "\n";
    return 2;
  }
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  // Messages go to the error stream because the output stream carries the result rows.
  ScriptedPrompter prompter(c.err);
  return RunCalcFromCli(*session, options, c.out, c.err, prompter);
}

int RunAnalyze(CliContext& c) {
  if (c.args.empty()) {
    c.err << "usage: tallyroll-cli analyze past|best|consecutive|deletion --out FILE ...\n";
    return 2;
  }
  const std::string kind = c.args.front();
  c.args.erase(c.args.begin());
  // Branches off before the common options are parsed, since --k or --top would be left over there
  // and refused as unexpected.
  if (kind == "exhaustive") return RunExhaustiveAnalyze(c);
  CliRunOptions options;
  if (std::string problem = TakeCliRunOptions(c.args, options);
      !problem.empty() || !c.args.empty()) {
    c.err << "tallyroll-cli analyze: " << (problem.empty() ? "unexpected " + c.args[0] : problem)
          << "\n";
    return 2;
  }
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  // Here the results go to the --out file, so the output stream is free for messages.
  ScriptedPrompter prompter(c.out);
  return RunAnalysisFromCli(*session, kind, options, c.err, prompter);
}

// Constructing these objects at static initialization is what makes the commands known; nothing
// calls RunCalc or RunAnalyze by name.
const CliCommandRegistrar kCalc(
    "calc", "calc [--select LIST] [--count C] [--range W] [--base B] [--order 0|1]  run 計算",
    RunCalc);
const CliCommandRegistrar kAnalyze(
    "analyze",
    "analyze past|best|consecutive|deletion --out FILE [--select LIST] [--n N] "
    "[--exclude-origin yes|no] [--count C] [--range W] [--base B] [--order 0|1]\n"
    "  analyze exhaustive --k K [--positions LIST] [--top N] --out FILE [--count C] ...",
    RunAnalyze);

}  // namespace
}  // namespace tallyroll
