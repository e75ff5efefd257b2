// tallyroll-cli fetch: 最新データ取得 as the menu runs it. Prints what was added and from where
// (or that the history is current) and the notes on stdout, the draws still missing and the
// failed sources on stderr. Exit 0 when the history is up to date or was brought fully up to
// date, 1 when every source failed or some known draws are still missing.
#include <ostream>

#include "cli/commands.h"
#include "cli/fetch_run.h"

namespace tallyroll {
namespace {

int RunFetch(CliContext& c) {
  if (!c.args.empty()) {
    c.err << "usage: tallyroll-cli fetch\n";
    return 2;
  }
  const FetchRun run = RunFetchOnce();
  if (run.report.result == FetchReport::Result::kNotRun) {
    c.err << run.shown;
    return 1;
  }
  c.out << run.shown;
  const bool failed = run.report.result == FetchReport::Result::kFailed ||
                      run.report.result == FetchReport::Result::kStopped;
  (failed ? c.err : c.out) << run.report.summary << "\n";
  if (!run.report.origin.empty()) c.out << run.report.origin << "\n";
  if (!run.report.missing.empty()) c.err << run.report.missing << "\n";
  for (const std::string& failure : run.report.failures) c.err << failure << "\n";
  for (const std::string& note : run.report.notes) c.out << note << "\n";
  if (run.draws_after >= 0) c.out << "draws: " << run.draws_after << "\n";
  // Draws known to exist but not brought make no success, though the ones added are kept.
  return failed || !run.report.missing.empty() ? 1 : 0;
}

const CliCommandRegistrar kFetch("fetch", "fetch            最新データ取得 as the menu runs it",
                                 RunFetch);

}  // namespace
}  // namespace tallyroll
