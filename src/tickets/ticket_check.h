// Grades the bought tickets against the stored draws and writes the lines the user reads:
// "第2131回 3,12,18,25,33,41 -> 4等 6,100円" or "... -> はずれ", and a total line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tickets/ticket.h"

namespace tallyroll {

class DrawTable;

struct TicketResult {
  Ticket ticket;
  int draw = 0;
  bool drawn = true;  // false for a draw the ticket was bought for that is not stored yet
  int grade = 0;      // 1..5, 0 for no prize
  double prize = 0.0;
  // False for a grade that nobody won at the draw: its prize is not known ("1等 (当せん金なし)")
  // and counts in no total.
  bool prize_known = true;
};

struct TicketCheck {
  std::vector<TicketResult> results;
  int graded = 0;  // results of stored draws
  int wins = 0;
  int unknown_prizes = 0;  // wins of a grade without a known prize, left out of `total`
  double total = 0.0;
};

// Each ticket against its own draws (a ticket without draws: the newest stored draw), or,
// with `only_draw`, against that draw alone for every ticket bought for it. Of a ticket's
// draws only the stored ones count, and the one coming next (未抽選); later ones are not listed.
TicketCheck CheckTickets(const std::vector<Ticket>& tickets, const DrawTable& table,
                         std::optional<int> only_draw = std::nullopt);

// "6,100円": yen with thousands separators.
std::string GroupedYen(double yen);
std::string ResultLine(const TicketResult& result);
// "合計 3件 当選 1件 6,100円", and how many wins had no known prize when there are any.
std::string TotalLine(const TicketCheck& check);

}  // namespace tallyroll
