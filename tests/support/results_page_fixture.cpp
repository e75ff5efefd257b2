/*
 * Makes draw records by fixed arithmetic and renders them as a results page. The same arguments
 * give the same record, so a test can build its expected values separately from the page.
 * WeeklyDraws numbers and dates a run of sample draws, and ResultsPageBytes writes one table per
 * record. The page is built in UTF-8 with bare LF, then gets its CR LF ends and its CP932 encoding
 * in two last steps.
 */
#include "support/results_page_fixture.h"

#include "platform/text.h"

namespace tallyroll {
namespace {

std::string Yen(double amount) {
  if (amount <= 0) return "該当なし";
  std::string digits = Format("%.0f", amount);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 12345600 has eight digits, so
    // commas come before index 2 and index 5, giving 12,345,600. The test on i keeps 456700 from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped + "円";
}

std::string Units(double units) {
  return units <= 0 ? "該当なし" : Format("%.0f口", units);
}

}  // namespace

DrawRecord SampleDraw(int number, int year, int month, int day, bool no_winner) {
  DrawRecord r;
  r.number = number;
  r.date = DrawDateOf(year, month, day);
  // For a number that isn't negative, k lies in 1..38, so the six consecutive main numbers end at
  // 43 at most.
  const int k = number % 38 + 1;
  for (int i = 0; i < 6; ++i) r.main[i] = k + i;
  // The bonus must differ from the main numbers and stay within 43. Draw 37 gives k = 38 and main
  // numbers 38 to 43, so the bonus falls back to 37.
  r.bonus = k + 6 <= 43 ? k + 6 : k - 1;
  const double prizes[5] = {200000000.0, 12345600.0, 456700.0, 8900.0, 1000.0};
  const double units[5] = {2, 7, 240, 11000, 180000};
  for (int g = 0; g < 5; ++g) {
    r.prize[g] = prizes[g];
    // The remainder makes neighbouring draws differ: draw 7 has 4 first-grade units, draw 8 has 5.
    r.units[g] = units[g] + number % 5;
  }
  if (no_winner) {
    r.prize[0] = 0;
    r.units[0] = 0;
  }
  // Adding the draw number makes the carry-over tell draws apart: draw 12 without a winner carries
  // 400000012.
  r.carryover = no_winner ? 400000000.0 + number : 0.0;
  return r;
}

std::vector<DrawRecord> WeeklyDraws(int count, int year, int month, int day) {
  std::vector<DrawRecord> draws;
  const long long last = DaysFromCivil(year, month, day);
  for (int n = 1; n <= count; ++n) {
    int y, m, d;
    // Counting in day numbers carries the dates over month and year ends. With count 3, draw 1
    // falls 14 days before the given day, draw 2 seven days before, and draw 3 on it.
    CivilFromDays(last - 7LL * (count - n), y, m, d);
    draws.push_back(SampleDraw(n, y, m, d));
  }
  return draws;
}

std::string ResultsPageBytes(const std::vector<DrawRecord>& draws) {
  std::string page =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ja\">\n"
      "<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\" />\n"
      "<title>ロト6 当せん番号</title>\n"
      "</head>\n"
      "<body>\n";
  for (const DrawRecord& r : draws) {
    const CivilTime day = r.date.ToCivil();
    page += "<table class=\"typeTK\">\n<thead>\n<tr>\n";
    page += "<th class=\"txtAC vAM\">回別</th>\n";
    page += Format("<th colspan=\"6\" class=\"txtAC vAM\">第%d回</th>\n", r.number);
    page += "</tr>\n</tbody>\n<tbody>\n<tr>\n<th class=\"txtAC vAM\">抽せん日</th>\n";
    page += Format("<td colspan=\"6\" class=\"txtAR vAM\">%d年%d月%d日</td>\n", day.year, day.month,
                   day.day);
    page += "</tr>\n<tr>\n<th class=\"txtAC vAM\">本数字</th>\n";
    for (int n : r.main) page += Format("<td class=\"txtAR vAM\"><strong>%02d</strong></td>\n", n);
    page += "</tr>\n<tr>\n<th class=\"txtAC vAM\">ボーナス数字</th>\n";
    // Five columns plus the empty cell after it fill the six columns that the main numbers take
    // up.
    page += Format("<td colspan=\"5\" class=\"txtAR vAM\">%02d</td>\n", r.bonus);
    page += "<td class=\"vAM\">&nbsp;</td>\n</tr>\n";
    for (int g = 0; g < 5; ++g) {
      page += Format("<tr>\n<th class=\"txtAC vAM\">%d等</th>\n", g + 1);
      page += "<td colspan=\"3\" class=\"txtAR vAM\">" + Units(r.units[g]) + "</td>\n";
      page += "<td colspan=\"3\" class=\"txtAR vAM\">" + Yen(r.prize[g]) + "</td>\n</tr>\n";
    }
    page += "<tr>\n<th class=\"txtAC vAM\">販売実績額</th>\n";
    page += "<td colspan=\"6\" class=\"txtAR vAM\">3,456,789,000円</td>\n</tr>\n";
    page += "<tr>\n<th class=\"txtAC vAM\">キャリーオーバー</th>\n";
    // Yen would write 該当なし for zero, but a carry-over of nothing has to read 0円.
    page += "<td colspan=\"6\" class=\"txtAR vAM\">" +
            (r.carryover > 0 ? Yen(r.carryover) : std::string("0円")) + "</td>\n</tr>\n";
    page += "<tr>\n<td colspan=\"5\"><br></td>\n</tr>\n</tbody>\n</table>\n";
  }
  page += "</body>\n</html>";  // the last line without a line end
  std::string crlf;
  // The text above uses bare LF throughout, so a CR before each one doubles none; writing "\r\n"
  // up there would give two CRs.
  for (char c : page) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return Utf8ToCp932(crlf);
}

}  // namespace tallyroll
