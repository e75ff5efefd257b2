// The lists of the main dialog's 当選 and 数列 tabs as lines: the draw list, the ranked listings
// of a counter table (singles, pairs and triples by count, and the most frequent 4-, 5- and
// 6-number combinations). The views show them; tallyroll-cli draws, listings and hits print
// them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tallyroll {

class CounterTable;
class DrawTable;

// "dddd_( n, n, n, n, n, n, b)" for every draw, then the coming draw with zeros.
std::vector<std::string> DrawListRows(const DrawTable& table);

// Counts the seven numbers of every draw into `counters` (the 当選 tab's table, before its rows 4
// to 6 are merged); `tick` once a draw.
void CountHistory(const DrawTable& table, CounterTable& counters,
                  const std::function<void()>& tick = {});

struct ListingLines {
  std::vector<std::string> singles, pairs, triples, others;
};
// The four lists of a tab group from the table; `tick` once per pair and triple.
ListingLines ListingsOf(const CounterTable& table, int highest_arity = 6,
                        const std::function<void()>& tick = {});

// The lines of the "その他" list alone.
std::vector<std::string> LargerCombinationLines(const CounterTable& table, int highest_arity);

}  // namespace tallyroll
