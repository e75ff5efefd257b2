/*
 * Formats a finished or stopped verification as plain lines, as a Japanese sentence and as CSV.
 * The two summaries read the totals already computed, while the CSV walks the individual steps.
 * Text is built as UTF-8 with bare line feeds, and only the file writer changes line ends and
 * encoding.
 */
#include "verify/verify_report.h"

#include "platform/fileio.h"
#include "platform/text.h"
#include "verify/chart_scale.h"

namespace tallyroll {

std::string SummaryLines(const VerifyTotals& t) {
  std::string text = Format("draws: %d\ntickets: %d\n", t.draws, t.tickets);
  text += Format("wins: %d %d %d %d %d\n", t.wins[1], t.wins[2], t.wins[3], t.wins[4], t.wins[5]);
  text += Format("prize: %.0f\ncost: %lld\n", t.prize, t.cost);
  text += Format("chance-wins: %.6f %.6f %.6f %.6f %.6f\n", t.chance_wins[1], t.chance_wins[2],
                 t.chance_wins[3], t.chance_wins[4], t.chance_wins[5]);
  text += Format("chance-prize: %.0f\np-value: %.4g\n", t.chance_prize, t.p_value);
  return text;
}

std::string SummarySentence(const VerifyResult& result) {
  const VerifyTotals& t = result.totals;
  std::string text = Format("%d回で%d枚、", t.draws, t.tickets);
  // Grades run from 5 up to 1 here, the reverse of the wins line in SummaryLines; index 0 of wins
  // is not used.
  for (int g = 5; g >= 1; --g) text += Format("%d等 %d回、", g, t.wins[g]);
  text += "当選金 " + YenText(t.prize) + "円 / 購入 " + YenText(static_cast<double>(t.cost)) +
          "円。偶然の期待値 " + YenText(t.chance_prize) + Format("円、p = %.2g", t.p_value);
  if (!result.completed) {
    text += Format("（中止: %d回のうち完了した%d回分の結果）", result.params.test_draws, t.draws);
  }
  return text;
}

std::string CsvText(const VerifyResult& result) {
  // The header has 25 columns: 2 for the draw, 6 positions, 7 tickets, 7 grades and 3 amounts. The
  // rows below must append their fields in the same order.
  std::string text = "回,日付";
  for (int i = 1; i <= 6; ++i) text += Format(",位置%d", i);
  for (int s = 1; s <= kTicketsPerDraw; ++s) text += Format(",数列%d", s);
  for (int s = 1; s <= kTicketsPerDraw; ++s) text += Format(",等級%d", s);
  text += ",当選金,累計収支,偶然の累計収支\n";
  for (const VerifyStep& step : result.steps) {
    const CivilTime day = step.date.ToCivil();
    text += Format("%d,%04d/%02d/%02d", step.draw, day.year, day.month, day.day);
    // This writes one field per position in the mask, so a row lines up with the header only when
    // exactly six are selected.
    for (int p : PositionsOfMask(step.selection)) text += Format(",%d", p);
    for (const TicketNumbers& ticket : step.tickets) {
      // Spaces, not commas, separate the six numbers so that a ticket stays in one column.
      text += Format(",%d %d %d %d %d %d", ticket[0], ticket[1], ticket[2], ticket[3], ticket[4],
                     ticket[5]);
    }
    for (int grade : step.grades) text += Format(",%d", grade);
    text += Format(",%.0f,%.0f,%.0f\n", step.prize, step.net, step.chance_net);
  }
  return text;
}

bool WriteCsvFile(const std::string& path, const VerifyResult& result) {
  std::string crlf;
  for (char c : CsvText(result)) {
    // Each line feed gains its carriage return while the text is still UTF-8, where the byte for a
    // line feed cannot occur inside a longer character.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return WriteFileAtomically(path, Utf8ToCp932(crlf));
}

}  // namespace tallyroll
