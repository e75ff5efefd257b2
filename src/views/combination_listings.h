// The ranked listings of a counter table (session/history_lists) in the lists of a tab group.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

class CounterTable;
class Dialog;
class ListBoxControl;

struct ListingIds {
  int singles, pairs, triples, others;
};

// Rewrites the four lists of a tab group from the table. Pumps one message per pair and triple.
void ProduceListings(Dialog& dialog, const ListingIds& ids, const CounterTable& table,
                     int highest_arity = 6);

// The appearance list: 43 lines "(%3d回出現)%2d" added one by one (a sorted list orders them by
// count, then number); emptied first in any case.
void FillAppearanceList(ListBoxControl& list, const CounterTable& table, bool show);

}  // namespace tallyroll
