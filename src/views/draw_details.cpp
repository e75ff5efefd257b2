/*
 * Builds the panel's lines for one draw and adds up what the units of a score would have won,
 * using the grade number 1 to 5 as the common index for units, prize column and row format.
 */
#include "views/draw_details.h"

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/text.h"
#include "store/draw_table.h"

namespace tallyroll {

double ShowDrawDetails(ListBoxControl& list, const DrawTable& table, int target, int show,
                       const StepScore& score) {
  const std::array<int, 6>& units = score.units;
  list.ResetContent();
  if (target < 1 || target > table.draw_count() || show == 0) return 0.0;
  static const char* const kSeparator = "+----+------+-------------+";
  static const char* const kGradeRows[5] = {"| 1等| %2d口 | %10.0f円|", "| 2等| %2d口 | %10.0f円|",
                                            "| 3等| %2d口 | %10.0f円|", "| 4等| %2d口 | %10.0f円|",
                                            "| 5等| %2d口 | %10.0f円|"};
  std::vector<std::string> lines;
  const OleDateTime date = table.Date(target);
  lines.push_back(Format("第%d回抽選日 %d/%d/%d", table.Number(target, 1), date.year(),
                         date.month(), date.day()));
  lines.push_back(kSeparator);
  double total = 0.0;
  int unit_sum = 0;
  for (int g = 1; g <= 5; ++g) {
    // Prizes sit in every second column: grade 1 in column 10, grade 5 in column 18.
    const double prize = table.Value(target, 8 + 2 * g);
    lines.push_back(Format(kGradeRows[g - 1], units[g], prize));
    // Two units at 1000 and one at 500 make a total of 2500 and a unit sum of 3.
    total += units[g] * prize;
    unit_sum += units[g];
  }
  lines.push_back(kSeparator);
  lines.push_back(Format("|  計| %2d口 | %10.0f円|", unit_sum, total));
  // Two-hit units are shown without an amount and stay out of both sums.
  lines.push_back(Format("|惜等| %2d口 | %12s|", score.two_hit, ""));
  lines.push_back(kSeparator);
  list.SetItems(std::move(lines));
  return total;
}

}  // namespace tallyroll
