// What tallyroll-cli's calc and analyze commands run: 計算 and the 出力 menu commands with the
// parameters of the command line set into the controls for the one run.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tallyroll {

class Analyses;

struct CliRunOptions {
  std::optional<std::vector<int>> positions;  // --select 1,2,5-8
  std::optional<int> count;                   // --count (対象の抽選回数)
  std::optional<int> range;                   // --range (個数計算範囲)
  std::optional<int> base;                    // --base (数列の基準値)
  std::optional<int> order;                   // --order 0|1 (順番変更)
  std::optional<int> run_length;              // --n, for the consecutive-number analysis
  std::optional<bool> exclude_origin;         // --exclude-origin yes|no
  std::string out;                            // --out FILE
};

// "1,2,5-8": positions 1..43, appended to `positions`; false for anything else.
bool ParsePositions(const std::string& text, std::vector<int>& positions);

// Takes the options above out of `args`. Empty on success, else what is wrong.
std::string TakeCliRunOptions(std::vector<std::string>& args, CliRunOptions& options);

// 計算 with the options applied; writes the result list one row per line. Returns 0, 1 when
// 計算 refused to run (its message was shown) and 2 for options that do not fit the history.
int RunCalcFromCli(Analyses& analyses, const CliRunOptions& options, std::ostream& out,
                   std::ostream& err);

// The menu command of the analysis `kind` (past, best, consecutive, deletion) with its save
// dialog answered by --out, its question by --exclude-origin (default no) and its number
// input by --n (default 6). Messages go to the analyses' prompter as usual. Returns 0 when the
// command ended with 終了しました, 1 when it ended otherwise, 2 for unusable options.
int RunAnalysisFromCli(Analyses& analyses, const std::string& kind, const CliRunOptions& options,
                       std::ostream& err);

}  // namespace tallyroll
