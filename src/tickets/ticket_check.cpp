/*
 * Turns bought tickets and the stored draws into graded results and the Japanese lines shown for
 * them. CheckTickets chooses the draws for each ticket and hands each pair to AddResult, which
 * appends a result and keeps the counters in step with the list. ResultLine and TotalLine then
 * format what was collected, without the draw table.
 */
#include "tickets/ticket_check.h"

#include <algorithm>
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
  // A draw outside 1..draw_count() is still listed, but keeps grade 0 and touches no counter.
  result.drawn = draw >= 1 && draw <= table.draw_count();
  if (result.drawn) {
    const TicketOutcome outcome = GradeTicket(ticket.numbers, table, draw);
    result.grade = outcome.grade;
    result.prize = outcome.prize;
    result.prize_known = outcome.prize_known;
    ++check.graded;
    if (outcome.grade > 0) {
      ++check.wins;
      check.total += outcome.prize;
      if (!outcome.prize_known) ++check.unknown_prizes;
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
      // Only the stored draws of the range, and the coming one (not drawn yet): a range of
      // millions of draws, or one that ends at the largest int, walks no further than that.
      const long long first = std::max(ticket.first_draw, 1);
      // With 2133 as the newest draw, a ticket for 2131..2135 gives 2131 to 2133 graded and 2134
      // as not drawn.
      const long long last = std::min<long long>(ticket.last_draw, newest + 1LL);
      for (long long draw = first; draw <= last; ++draw) {
        AddResult(check, ticket, table, static_cast<int>(draw));
      }
    } else if (newest > 0) {
      // With an empty table such a ticket gives no result.
      AddResult(check, ticket, table, newest);
    }
  }
  return check;
}

std::string GroupedYen(double yen) {
  std::string digits = Format("%.0f", std::round(yen));
  std::string grouped;
  // Length of the first group, 1 to 3 digits: 1234567 has 7 digits, so lead is 1 and commas go
  // before indexes 1 and 4.
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i >= lead && (i - lead) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped + "円";
}

std::string ResultLine(const TicketResult& result) {
  std::string line =
      Format("第%d回 ", result.draw) + TicketLine(Ticket{result.ticket.numbers, 0, 0}) + " -> ";
  // Tested before the grade, because an undrawn result also has grade 0 and would read as a loss.
  if (!result.drawn) return line + "未抽選";
  if (result.grade == 0) return line + "はずれ";
  if (!result.prize_known) return line + Format("%d等 (当せん金なし)", result.grade);
  return line + Format("%d等 ", result.grade) + GroupedYen(result.prize);
}

std::string TotalLine(const TicketCheck& check) {
  std::string line =
      Format("合計 %d件 当選 %d件 ", check.graded, check.wins) + GroupedYen(check.total);
  if (check.unknown_prizes > 0) {
    line += Format(" (当せん金の分からない当選 %d件を除く)", check.unknown_prizes);
  }
  return line;
}

}  // namespace tallyroll
