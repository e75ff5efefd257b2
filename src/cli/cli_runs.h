// What tallyroll-cli's calc and analyze commands run: 計算 and the 出力 menu's analyses on an
// AnalysisSession, with the parameters of the command line for the one run.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "session/analysis_session.h"
#include "store/loaded_archive.h"

namespace tallyroll {

class Prompter;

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

// The session the main window would start with: the archive and the settings of the program
// folder. Nothing when there is no archive or it cannot be read; `problem` then says why in a
// line of its own ("no draw history in DIR: ..." for a folder without an archive), which the
// second form writes to `err`.
std::optional<AnalysisSession> OpenCliSession(std::string& problem);
// The program folder's archive as stored, or nullopt with `problem` saying why (the same plain
// words as OpenCliSession's).
std::optional<LoadedArchive> OpenCliArchive(std::string& problem);
std::optional<AnalysisSession> OpenCliSession(std::ostream& err);

// Puts the options into the session's parameters for good; false (with the reason on `err`,
// nothing changed) when they do not fit the history.
bool ApplyCliRunOptions(AnalysisSession& session, const CliRunOptions& options, std::ostream& err);

// The report of `kind` in the work folder as an analysis of the window makes it: reused when it
// exists, else run on the session (its messages go to `prompter`). Returns 1 when the report
// is complete, 0 when the run stopped or could not start; `failed` tells that the user was told
// why already. `path` receives the report's path (empty when there is none).
// With `ask_exclude_origin` a past-winning run asks `prompter` whether to leave out each
// pattern's own win, as the window does, instead of taking the parameters' answer.
int MakeReport(AnalysisSession& session, AnalysisKind kind, Prompter& prompter, std::string& path,
               bool& failed, bool ask_exclude_origin = false);

// 計算 with the options applied; writes the result rows one per line. Returns 0, 1 when 計算
// refused to run (its message went to `prompter`) and 2 for options that do not fit the history.
int RunCalcFromCli(AnalysisSession& session, const CliRunOptions& options, std::ostream& out,
                   std::ostream& err, Prompter& prompter);

// The analysis `kind` (past, best, consecutive, deletion) as its menu command runs it, its
// report left at --out, its question answered by --exclude-origin (default no) and its number
// input by --n (default 6); messages go to `prompter`. Returns 0 when it ended with
// 終了しました, 1 when it ended otherwise, 2 for unusable options. The session's parameters are
// as before afterwards.
int RunAnalysisFromCli(AnalysisSession& session, const std::string& kind,
                       const CliRunOptions& options, std::ostream& err, Prompter& prompter);

// 全探索分析 of `scope` with the options applied, its report written whole to --out when the
// search completed; messages go to `prompter`. Returns as RunAnalysisFromCli.
int RunExhaustiveFromCli(AnalysisSession& session, const ExhaustiveScope& scope,
                         const CliRunOptions& options, std::ostream& err, Prompter& prompter);

}  // namespace tallyroll
