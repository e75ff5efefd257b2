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
};

struct TicketCheck {
  std::vector<TicketResult> results;
  int graded = 0;  // results of stored draws
  int wins = 0;
  double total = 0.0;
};

// Each ticket against its own draws (a ticket without draws: the newest stored draw), or,
// with `only_draw`, against that draw alone for every ticket bought for it.
TicketCheck CheckTickets(const std::vector<Ticket>& tickets, const DrawTable& table,
                         std::optional<int> only_draw = std::nullopt);

// "6,100円": yen with thousands separators.
std::string GroupedYen(double yen);
std::string ResultLine(const TicketResult& result);
// "合計 3件 当選 1件 6,100円"
std::string TotalLine(const TicketCheck& check);

}  // namespace tallyroll
