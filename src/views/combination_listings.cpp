/*
 * Turns a counter table into list box rows, either as ranked listings for a tab group or as one
 * appearance count per number.
 */
#include "views/combination_listings.h"

#include "platform/dialog.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "session/history_lists.h"
#include "stats/counter_table.h"

namespace tallyroll {

void ProduceListings(Dialog& dialog, const ListingIds& ids, const CounterTable& table,
                     int highest_arity) {
  // All lines are built before the first list is rewritten, so messages pumped meanwhile still
  // find the old rows in place.
  ListingLines lines = ListingsOf(table, highest_arity, PumpOneMessage);
  dialog.List(ids.singles).SetItems(std::move(lines.singles));
  dialog.List(ids.pairs).SetItems(std::move(lines.pairs));
  dialog.List(ids.triples).SetItems(std::move(lines.triples));
  dialog.List(ids.others).SetItems(std::move(lines.others));
}

void FillAppearanceList(ListBoxControl& list, const CounterTable& table, bool show) {
  list.ResetContent();
  if (!show) return;
  for (int n = 1; n <= 43; ++n) {
    list.AddString(Format("(%3d回出現)%2d", table.SingleCount(n), n));
  }
}

}  // namespace tallyroll
