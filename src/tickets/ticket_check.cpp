/*
 * Grades tickets against the draw table and turns the outcome into the text the user reads.
 * CheckTickets picks the draws for each ticket, AddResult grades one pair of ticket and draw and
 * keeps the running counts, and ResultLine and TotalLine format what was gathered. Results keep
 * the order of the tickets, and within one ticket the draws ascend.
 */
#include "tickets/ticket_check.h"

#include <cmath>

#include "platform/text.h"
#include "scoring/lottery_grade.h"
#include "store/draw_table.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

void AddResult(TicketCheck& check, const Ticket& ticket, const DrawTable& table, int draw) {
  TicketResult result;
  result.ticket = ticket;
  result.draw = draw;
  // A draw outside 1..draw_count() still gets a result line, but it leaves graded, wins and total
  // alone, so results can be longer than graded.
  result.drawn = draw >= 1 && draw <= table.draw_count();
  if (result.drawn) {
    const TicketOutcome outcome = GradeTicket(ticket.numbers, table, draw);
    result.grade = outcome.grade;
    result.prize = outcome.prize;
    ++check.graded;
    if (outcome.grade > 0) {
      ++check.wins;
      check.total += outcome.prize;
    }
  }
  check.results.push_back(result);
}

}  // namespace

TicketCheck CheckTickets(const std::vector<Ticket>& tickets, const DrawTable& table,
                         std::optional<int> only_draw) {
  TicketCheck check;
  const int newest = table.draw_count();
  for (const Ticket& ticket : tickets) {
    if (only_draw) {
      const bool bought_for =
          !ticket.HasDraws() || (*only_draw >= ticket.first_draw && *only_draw <= ticket.last_draw);
      if (bought_for) AddResult(check, ticket, table, *only_draw);
    } else if (ticket.HasDraws()) {
      for (int draw = ticket.first_draw; draw <= ticket.last_draw; ++draw) {
        AddResult(check, ticket, table, draw);
      }
    } else if (newest > 0) {
      // With an empty table a ticket without draws gets no result at all.
      AddResult(check, ticket, table, newest);
    }
  }
  return check;
}

std::string GroupedYen(double yen) {
  std::string digits = Format("%.0f", std::round(yen));
  std::string grouped;
  // Length of the first group. 6100 has 4 digits, so lead is 1 and the comma goes in before i = 1.
  // Six digits give lead 3 instead of 0, which would put a comma in front.
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i >= lead && (i - lead) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped + "円";
}

std::string ResultLine(const TicketResult& result) {
  // The ticket is rebuilt with zero draws so that TicketLine writes the six numbers alone, without
  // the range.
  std::string line =
      Format("第%d回 ", result.draw) + TicketLine(Ticket{result.ticket.numbers, 0, 0}) + " -> ";
  if (!result.drawn) return line + "未抽選";
  if (result.grade == 0) return line + "はずれ";
  return line + Format("%d等 ", result.grade) + GroupedYen(result.prize);
}

std::string TotalLine(const TicketCheck& check) {
  return Format("合計 %d件 当選 %d件 ", check.graded, check.wins) + GroupedYen(check.total);
}

}  // namespace tallyroll
