// An analysis of the 出力 menu run on the main dialog itself, for the ones the session does not
// offer (全探索分析): the command line's parameters are set into the controls for the one run
// and the menu command's questions are answered from the options.
#pragma once

#include <iosfwd>

#include "cli/cli_runs.h"

namespace tallyroll {

class Analyses;

// Runs menu command `command` with its save dialog answered by --out. Returns 0 when it ended
// with 終了しました, 1 when it ended otherwise, 2 for options that do not fit the history.
int RunWindowAnalysis(Analyses& analyses, int command, const CliRunOptions& options,
                      std::ostream& err);

}  // namespace tallyroll
