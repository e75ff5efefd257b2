// tallyroll-cli draws, listings and hits: the main dialog's lists as the window shows them,
// computed on the session the window would start with.
#include <initializer_list>
#include <optional>
#include <ostream>

#include "cli/cli_runs.h"
#include "cli/commands.h"
#include "res/dlg_102_main.h"
#include "session/history_lists.h"

namespace tallyroll {
namespace {

// A list in the dump format of the scripts: "[102/ID]", then a line per row (none selected).
void DumpLines(std::ostream& out, int id, const std::vector<std::string>& lines) {
  out << "[102/" << id << "]\n";
  for (const std::string& line : lines) out << " " << line << "\n";
}

void DumpListings(std::ostream& out, std::initializer_list<int> ids, const ListingLines& lines) {
  const std::vector<std::string>* lists[] = {&lines.singles, &lines.pairs, &lines.triples,
                                             &lines.others};
  int i = 0;
  for (int id : ids) DumpLines(out, id, *lists[i++]);
}

int RunDraws(CliContext& c) {
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  for (const std::string& line : DrawListRows(session->table())) c.out << line << "\n";
  return 0;
}

// The combination listings of the whole history (tab group 当選).
int RunListings(CliContext& c) {
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  CounterTable& history = session->counters().HistoryCounters;
  CountHistory(session->table(), history);
  history.MergeRows(4, 6);
  DumpListings(
      c.out, {ids::kHistorySingles, ids::kHistoryPairs, ids::kHistoryTriples, ids::kHistoryOthers},
      ListingsOf(history));
  return 0;
}

// 数列分析 on the settings' parameters: the hit rows and the listings of the hit ranks.
int RunHits(CliContext& c) {
  std::optional<AnalysisSession> session = OpenCliSession(c.err);
  if (!session) return 1;
  std::vector<std::string> rows;
  for (const SequenceHit& hit : session->RunHitAnalysis()) rows.push_back(PatternRowText(hit));
  DumpLines(c.out, ids::kHitList, rows);
  DumpListings(c.out, {ids::kHitSingles, ids::kHitPairs, ids::kHitTriples, ids::kHitOthers},
               ListingsOf(session->counters().HitRankCounters));
  return 0;
}

const CliCommandRegistrar kDraws("draws", "draws            print the draw list", RunDraws);
const CliCommandRegistrar kListings("listings",
                                    "listings         print the 当選 combination listings",
                                    RunListings);
const CliCommandRegistrar kHits("hits", "hits             run 数列分析 and print its lists",
                                RunHits);

}  // namespace
}  // namespace tallyroll
