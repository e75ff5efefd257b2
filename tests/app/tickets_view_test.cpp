// Reading the ticket table's rows: a blank row is skipped but keeps its number in the
// messages, and a row with one draw of the two is a ticket for that draw alone.
#include "app/tickets_view.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

TEST(TicketsView, RowsAreReadWithOneDrawStandingForBothAndBlanksSkipped) {
  const std::vector<TicketRow> rows = {
      {"1,2,3,4,5,6", "", "2130"},     {"  ", "", ""},
      {"1,2,3,4,5,99", "", ""},        {"7 8 9 10 11 12", "2125", ""},
      {"1,2,3,4,5,6", "2131", "2129"},
  };
  const TicketRowsRead read = ReadTicketRows(rows);
  ASSERT_EQ(read.tickets.size(), 2u);
  EXPECT_EQ(read.tickets[0], (Ticket{{1, 2, 3, 4, 5, 6}, 2130, 2130}));
  EXPECT_EQ(read.tickets[1], (Ticket{{7, 8, 9, 10, 11, 12}, 2125, 2125}));
  EXPECT_EQ(read.bad, (std::vector<bool>{false, false, true, false, true}));
  EXPECT_EQ(read.first_bad, 2);
  EXPECT_EQ(read.problems.rfind("3 行目: 99 は 1 から 43 の数字ではありません\n5 行目: ", 0), 0u)
      << read.problems;
}

}  // namespace
}  // namespace tallyroll
