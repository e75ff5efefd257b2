// Result pages in the bank's layout, made from draw records, and a stored history to merge into.
#pragma once

#include <string>
#include <vector>

#include "store/draw_record.h"

namespace tallyroll {

// A draw with plausible numbers and payouts; `units` of 1等 is 0 when `no_winner`, which the
// page shows as "該当なし".
DrawRecord SampleDraw(int number, int year, int month, int day, bool no_winner = false);

// The draws 1..count, one a week, the last one on the given day.
std::vector<DrawRecord> WeeklyDraws(int count, int year, int month, int day);

// A result page holding these draws, as the server sends it: Shift_JIS (CP932) bytes with the
// DOCTYPE line, the "<thead>" opened and closed as "</tbody>", and the "<br>" and "&nbsp;"
// cells that only the clean-up makes acceptable to an XML parser. CRLF line ends.
std::string ResultsPageBytes(const std::vector<DrawRecord>& draws);

}  // namespace tallyroll
