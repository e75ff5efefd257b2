/*
 * Renders one verification result as text: key and value lines in English, labelled rows in
 * Japanese, and a CSV table with one line per test draw. The same totals feed both summaries,
 * while the CSV reads the single steps. Each output carries the run's parameters, through
 * ParameterLines or ParameterText, except the bare rows of SummaryRows, to which SummaryText adds
 * them. The number of tries and the adjusted p-value appear only when the caller passes a
 * VerifyRuns.
 */
#include "verify/verify_report.h"

#include <algorithm>
#include <cmath>

#include "platform/fileio.h"
#include "platform/text.h"
#include "verify/chart_scale.h"

namespace tallyroll {
namespace {

std::string PositionList(PositionMask mask, const char* separator) {
  std::string text;
  for (int p : PositionsOfMask(mask)) text += (text.empty() ? "" : separator) + std::to_string(p);
  return text;
}

const char* MethodName(VerifyMethod method) {
  return method == VerifyMethod::kBest ? "best" : "fixed";
}

// "0.0123 ± 0.0007" or, when no path got there, "< 0.00003".
std::string PrizePText(const VerifyTotals& t) {
  // Without a hit the estimate itself says nothing, so the margin is printed as an upper bound
  // instead.
  if (t.prize_hits == 0) return Format("< %.2g", t.prize_p_margin);
  return Format("%.4g ± %.2g", t.prize_p_value, t.prize_p_margin);
}

std::string Percent(double chance) {
  // Below 0.1% one fixed decimal would soon round to 0.0%, so two significant digits are used:
  // 0.0123 gives 1.2%, 0.00042 gives 0.042%.
  if (chance >= 0.001) return Format("%.1f%%", 100.0 * chance);
  return Format("%.2g%%", 100.0 * chance);
}

// Two significant digits without an exponent: 0.000069, 0.69, 10.7.
std::string Plain(double value) {
  // Written as a negation so that NaN is caught too; the logarithm below needs a positive value.
  if (!(value > 0.0)) return "0";
  // For 0.000069 the floor of the logarithm is -5, which gives 6 decimals; from 10 upwards there
  // are none. The cap of 12 bounds the length, so far smaller values print as zeros.
  const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(value))));
  return Format("%.*f", std::min(decimals, 12), value);
}

std::string GradeList(const std::array<int, 6>& values) {
  // Index 0 is skipped because the grades start at 1.
  return Format("%d %d %d %d %d", values[1], values[2], values[3], values[4], values[5]);
}

}  // namespace

std::string ParameterLines(const VerifyResult& result) {
  const VerifyParams& p = result.params;
  return Format(
      "method: %s\ntest-draws: %d\nselect: %s\ncount: %d\nrange: %d\nbase: %d\norder: %d\n"
      "history: %d draws\nchance-paths: %d\nseed: %u\n",
      MethodName(p.method), p.test_draws, PositionList(p.selection, ",").c_str(), p.count, p.width,
      p.base, p.order ? 1 : 0, result.history_draws, p.chance_paths, p.seed);
}

// Keep this on one line and free of markup characters: the SVG chart inserts it unescaped, and the
// CSV puts it behind a single # mark.
std::string ParameterText(const VerifyResult& result) {
  const VerifyParams& p = result.params;
  const char* method =
      p.method == VerifyMethod::kBest ? "最良選択分析 (best)" : "選択のまま (fixed)";
  return Format(
      "方法 %s / 検証回数 %d / 選択 %s / 対象の抽選回数 %d / 個数計算範囲 %d / 数列の基準値 %d / "
      "順番変更 %d / 抽選数 %d / 偶然の経路 %d / 乱数の種 %u",
      method, p.test_draws, PositionList(p.selection, ",").c_str(), p.count, p.width, p.base,
      p.order ? 1 : 0, result.history_draws, p.chance_paths, p.seed);
}

std::string SummaryLines(const VerifyResult& result, const VerifyRuns* runs) {
  const VerifyTotals& t = result.totals;
  std::string text = ParameterLines(result);
  text += Format("draws: %d\ntickets: %d\n", t.draws, t.tickets);
  text += "wins: " + GradeList(t.wins) + "\n";
  text += "unknown-prize-wins: " + GradeList(t.unknown_wins) + "\n";
  text += "unknown-prize-draws: " + GradeList(t.unknown_draws) + "\n";
  text += Format("prize: %.0f\ncost: %lld\n", t.prize, t.cost);
  text += Format("chance-wins: %.6f %.6f %.6f %.6f %.6f\n", t.chance_wins[1], t.chance_wins[2],
                 t.chance_wins[3], t.chance_wins[4], t.chance_wins[5]);
  text += Format("chance-prize: %.0f\np-value: %.4g\n", t.chance_prize, t.p_value);
  text += "prize-p-value: " + PrizePText(t) + "\n";
  // `runs` may be null; the lines on repeated tries are then left out, here and in the notes.
  if (runs) {
    text += Format("verifications: %d\nadjusted-p-value: %.4g\n", runs->runs, runs->adjusted_p);
  }
  text +=
      "note: p-value is the exact chance of at least as many winning tickets for the tickets "
      "played; prize-p-value the chance that luck ends at least as high, from the paths (95% "
      "interval); the band holds at each draw on its own\n";
  // The note appears as soon as one grade had no known prize at one draw, whether or not a ticket
  // won it.
  if (t.unknown_draws[1] + t.unknown_draws[2] + t.unknown_draws[3] + t.unknown_draws[4] +
          t.unknown_draws[5] >
      0) {
    text +=
        "note: a grade nobody won at a draw has no known prize; its wins and its chance are left "
        "out of prize, chance-prize and prize-p-value\n";
  }
  if (runs) {
    text += Format(
        "note: %d verification%s on this history in this program folder; the chance that luck "
        "alone makes at least one of them look this good is at most the adjusted p-value "
        "(Bonferroni)\n",
        runs->runs, runs->runs == 1 ? "" : "s");
  }
  return text;
}

std::vector<SummaryRow> SummaryRows(const VerifyResult& result, const VerifyRuns* runs) {
  const VerifyTotals& t = result.totals;
  std::vector<SummaryRow> rows;
  std::string done = Format("%d回 (%d枚)", t.draws, t.tickets);
  // A run stopped early still reports its totals, so the row says how many of the requested draws
  // they cover.
  if (!result.completed) {
    done += Format(" 中止: %d回のうち完了した%d回分の結果", result.params.test_draws, t.draws);
  }
  rows.push_back({"検証した回", done, "最新の回から、各回の前までの抽選だけで選んだ7枚"});
  std::string wins;
  for (int g = 1; g <= 5; ++g) {
    if (!wins.empty()) wins += "、";
    wins += Format("%d等 %d枚", g, t.wins[g]);
    if (t.unknown_wins[g] > 0) wins += Format(" (当せん金なし %d枚)", t.unknown_wins[g]);
  }
  rows.push_back({"当選", wins, "各等級に当たった枚数"});
  std::string expected;
  for (int g = 1; g <= 5; ++g) {
    if (!expected.empty()) expected += "、";
    // The rare grades need Plain: 364 tickets expect about 364 / 6096454 first prizes, which shows
    // as 0.000060 where a fixed short format would show zero.
    expected += Format("%d等 ", g) + Plain(t.chance_wins[g]);
  }
  rows.push_back({"偶然の当選", expected, "でたらめに買ったときに当たる枚数の平均"});
  rows.push_back({"当選金", YenText(t.prize) + "円", "当たった等級の当せん金の合計"});
  rows.push_back({"購入金額", YenText(static_cast<double>(t.cost)) + "円", "1枚200円"});
  rows.push_back(
      {"偶然の期待値", YenText(t.chance_prize) + "円", "でたらめに買ったときの当選金の平均"});
  rows.push_back({"当選枚数の確率", Percent(t.p_value),
                  "偶然だけでこれ以上の枚数が当たる確率 (小さいほど偶然らしくない)"});
  // Same case split as PrizePText: without hits, only the bound is shown.
  rows.push_back(
      {"当選金の確率",
       t.prize_hits == 0 ? Format("%s未満", Percent(t.prize_p_margin).c_str())
                         : Format("%s (±%s)", Percent(t.prize_p_value).c_str(),
                                  Percent(t.prize_p_margin).c_str()),
       Format("偶然だけで当選金がこれ以上になる確率 (%d回の試行から推定、±は95%%の幅)", t.paths)});
  if (runs) {
    rows.push_back({"検証の回数", Format("%d回", runs->runs),
                    "このフォルダでこの履歴に行った検証の数 (今回を含む)"});
    rows.push_back({"補正した確率", Percent(runs->adjusted_p),
                    Format("検証を%d回試したうち、どれか1つが偶然だけでこれほど良く見える確率は"
                           "これ以下です (ボンフェローニ補正)",
                           runs->runs)});
  }
  int unknown = 0;
  // One draw can count under several grades, so this sum is not a number of draws. It only decides
  // whether the row is needed; the row itself lists the grades separately.
  for (int g = 1; g <= 5; ++g) unknown += t.unknown_draws[g];
  if (unknown > 0) {
    std::string where;
    for (int g = 1; g <= 5; ++g) {
      if (t.unknown_draws[g] == 0) continue;
      if (!where.empty()) where += "、";
      where += Format("%d等 %d回", g, t.unknown_draws[g]);
    }
    rows.push_back({"当せん金なし", where + Format(" (%d回中)", t.draws),
                    "当せん者のいない等級は当せん金が分からないため、当選金と偶然の両方から除外"});
  }
  return rows;
}

std::string SummaryText(const VerifyResult& result, const VerifyRuns* runs) {
  std::string text;
  for (const SummaryRow& row : SummaryRows(result, runs)) {
    text += row.label + ": " + row.value + " (" + row.meaning + ")\n";
  }
  return text + "条件: " + ParameterText(result) + "\n";
}

// Meant for grades 1..5; a grade of 0 would come out as 0等, not as a loss.
std::string GradeText(int grade, bool prize_known) {
  return Format("%d等", grade) + (prize_known ? "" : " (当せん金なし)");
}

// The header has 2 + 6 + 7 + 7 + 8 = 30 columns. Its loops use fixed counts while the rows follow
// the contents of each step, so a step must hold six positions and kTicketsPerDraw tickets and
// grades, or the later columns shift.
std::string CsvText(const VerifyResult& result) {
  std::string text = "# " + ParameterText(result) + "\n";
  text += "回,日付";
  for (int i = 1; i <= 6; ++i) text += Format(",位置%d", i);
  for (int s = 1; s <= kTicketsPerDraw; ++s) text += Format(",数列%d", s);
  for (int s = 1; s <= kTicketsPerDraw; ++s) text += Format(",等級%d", s);
  text +=
      ",当選金,累計収支,偶然の累計収支,偶然の下限,偶然の上限,下限を下回る確率,上限を上回る確率,"
      "当せん金なしの当選\n";
  for (const VerifyStep& step : result.steps) {
    const CivilTime day = step.date.ToCivil();
    text += Format("%d,%04d/%02d/%02d", step.draw, day.year, day.month, day.day);
    for (int p : PositionsOfMask(step.selection)) text += Format(",%d", p);
    for (const TicketNumbers& ticket : step.tickets) {
      // Spaces inside a ticket keep its six numbers in one cell.
      text += Format(",%d %d %d %d %d %d", ticket[0], ticket[1], ticket[2], ticket[3], ticket[4],
                     ticket[5]);
    }
    int unknown = 0;
    for (int grade : step.grades) {
      text += Format(",%d", grade);
      // The grade is tested first, so prize_known is read only for a winning ticket.
      unknown += grade > 0 && !step.prize_known[grade] ? 1 : 0;
    }
    text +=
        Format(",%.0f,%.0f,%.0f,%.0f,%.0f,%.4f,%.4f,%d\n", step.prize, step.net, step.chance_net,
               step.band_low, step.band_high, step.band_below, step.band_above, unknown);
  }
  return text;
}

bool WriteCsvFile(const std::string& path, const VerifyResult& result) {
  std::string crlf;
  for (char c : CsvText(result)) {
    // CsvText must end its lines with a bare \n, as an existing \r\n would become \r\r\n here.
    // Going byte by byte is fine in UTF-8, where the byte of \n never occurs inside a longer
    // character.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The conversion to code page 932 comes last, because all text up to here is UTF-8.
  return WriteFileAtomically(path, Utf8ToCp932(crlf));
}

}  // namespace tallyroll
