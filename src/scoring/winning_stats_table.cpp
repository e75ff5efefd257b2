/*
 * Turns the accumulated statistics into text: rows for the result list, and CSV blocks of four
 * rows with their header lines. The table's inline methods add steps to the totals, the running
 * gap and the win log, and the rendering methods here only read them. ReportBlock sizes a buffer
 * with ReportBlockBound, lets WriteReportBlock fill it and trims the rest. Labels go through
 * ReportLabelText beforehand, because the commas it puts in separate the label's columns.
 */
#include "scoring/winning_stats_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text.h"

namespace tallyroll {
namespace {

constexpr const char* kRule = "+------+-------+-------+";

// Lays the log out in bands of up to four wins, oldest first, each band being four rows of cells
// and a closing rule. An empty log adds no rows.
void AppendGrid(const std::vector<WinLogEntry>& log, std::vector<std::string>& rows) {
  for (std::size_t start = 0; start < log.size(); start += 4) {
    const std::size_t end = std::min(log.size(), start + 4);
    std::string draws = "|回  数|", grades = "|等  数|", units = "|口  数|", gaps = "|不出数|";
    std::string rule = "+------+";
    for (std::size_t i = start; i < end; ++i) {
      const WinLogEntry& e = log[i];
      if (i > start) {
        draws += "|";
        grades += "|";
        units += "|";
        gaps += "|";
        rule += "+";
      }
      draws += Format("%3d", e.draw);
      grades += Format("%d等", e.grade);
      units += Format("%d口", e.units);
      // The interval counts the winning step itself, so one less is the number of steps without a
      // win: a win straight after another shows 0.
      gaps += Format("%3d", e.interval - 1);
      rule += "---";
    }
    rows.push_back(draws + "|");
    rows.push_back(grades + "|");
    rows.push_back(units + "|");
    rows.push_back(gaps + "|");
    rows.push_back(rule + "+");
  }
}

}  // namespace

void WinningStatsTable::Reset() {
  units_.fill(0);
  draws_.fill(0);
  two_hit_units_ = 0;
  two_hit_draws_ = 0;
  win_draws_ = 0;
  amount_ = 0.0;
  gap_ = 0;
  // Below every possible gap, so the first win replaces it even with a gap of 0; ListRows also
  // reads -1 as "no win yet".
  longest_gap_ = -1;
  sequence_wins_.fill(0);
  win_log_.clear();
}

int WinningStatsTable::TotalUnits() const {
  // Index 0 is left out because grades start at 1.
  return units_[1] + units_[2] + units_[3] + units_[4] + units_[5];
}

int WinningStatsTable::GradeDraws() const {
  // A step that wins both 3等 and 5等 adds two here but one to win_draws_, so the two figures may
  // differ.
  return draws_[1] + draws_[2] + draws_[3] + draws_[4] + draws_[5];
}

double WinningStatsTable::AverageExcludingExtremes() const {
  const std::size_t n = win_log_.size();
  if (n == 0) return 0.0;
  double sum = 0.0;
  int smallest = win_log_.front().interval;
  for (const WinLogEntry& e : win_log_) {
    sum += e.interval;
    smallest = std::min(smallest, e.interval);
  }
  // Taking two terms off needs at least three intervals; with two the divisor below would be zero.
  // For intervals 3, 10 and 5 the result is (18 - 3 - 9) / 1 = 6.
  if (n < 3) return sum / static_cast<double>(n);
  // The top term taken off is the longest gap, one less than the largest interval.
  return (sum - smallest - longest_gap_) / static_cast<double>(n - 2);
}

std::string AmountRow(double yen) {
  if (yen < 1000.0) return {};
  if (yen < 10000.0) return Format("| 合計 |   %10.0f円|", yen);
  if (yen < 100000000.0) {
    // Splits at 10,000 yen: 12,345,678 gives man = 1234 and rest = 5678.
    const int man = static_cast<int>(yen / 10000.0);
    const int rest = static_cast<int>(yen - 10000.0 * man);
    if (rest == 0) return Format("| 合計 |       %4d万円|", man);
    return Format("| 合計 |   %4d万%04d円|", man, rest);
  }
  const int oku = static_cast<int>(yen / 100000000.0);
  const double below = yen - 100000000.0 * oku;
  const int man = static_cast<int>(below / 10000.0);
  // Integer division drops what is below 1,000 yen: 345,678,901 gives oku = 3, man = 4567 and sen
  // = 8.
  const int sen = static_cast<int>(below - 10000.0 * man) / 1000;
  return Format("| 合計 |%2d億%04d万%1d千円|", oku, man, sen);
}

std::vector<std::string> WinningStatsTable::ListRows() const {
  std::vector<std::string> rows;
  rows.push_back(kRule);
  rows.push_back("|  等  | 口 数 | 回 数 |");
  rows.push_back(kRule);
  for (int g = 1; g <= 5; ++g) {
    if (draws_[g] > 0) rows.push_back(Format("| %d 等 |%4d口 |%4d回 |", g, units_[g], draws_[g]));
  }
  rows.push_back(kRule);
  if (std::string amount = AmountRow(amount_); !amount.empty()) rows.push_back(amount);
  rows.push_back(kRule);
  // The draws are win_draws_, not the sum of the column above, so a step with two grades counts
  // once.
  rows.push_back(Format("|  計  |%4d口 |%4d回 |", TotalUnits(), win_draws_));
  if (two_hit_draws_ > 0) {
    rows.push_back(Format("|２個当|%4d口 |%4d回 |", two_hit_units_, two_hit_draws_));
  }
  rows.push_back(kRule);
  rows.push_back("|割  合| 不出値| 最大値|");
  if (longest_gap_ == -1) {
    rows.push_back(Format("|      | %3d回 / 無し  |", gap_));
  } else {
    rows.push_back(Format("|      | %3d回 / %3d回 |", gap_, longest_gap_));
  }
  rows.push_back(kRule);
  const double average = AverageExcludingExtremes();
  rows.push_back(Format("| 最大小除平均 | %6.3f|", average));
  rows.push_back(kRule);
  // With a longest gap of 9 and an average of 6, a current gap of 8 or 9 rates 高, 5 rates 中, 2
  // rates 低, and 10 or more is a new record in progress. Before the first win the longest gap is
  // -1, so the last branch is taken.
  if (gap_ == longest_gap_ || gap_ == longest_gap_ - 1) {
    rows.push_back("|判  定|      高       |");
  } else if (gap_ < longest_gap_ - 1) {
    rows.push_back(std::fabs(average - gap_) < 2.0 ? "|判  定|      中       |"
                                                   : "|判  定|      低       |");
  } else {
    rows.push_back("|判  定|  更  新  中   |");
  }
  for (int k = 1; k <= 7; ++k)
    rows.push_back(Format("|数 列%d|%4d回         |", k, sequence_wins_[k]));
  rows.push_back("+------+---------------+");
  AppendGrid(win_log_, rows);
  return rows;
}

namespace {

// "00" to "99", two characters a number.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> digits{};
  for (int i = 0; i < 100; ++i) {
    digits[2 * i] = static_cast<char>('0' + i / 10);
    digits[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return digits;
}();

// `value` in decimal at `out` (what to_chars writes), returning the end. The report's numbers
// are nearly all below 10000, which take a table lookup or two.
inline char* WriteInt(char* out, int value) {
  // The table covers 0 to 9999 only; a negative value must not reach the unsigned conversion
  // below.
  if (value < 0 || value >= 10000) return std::to_chars(out, out + 16, value).ptr;
  const unsigned v = static_cast<unsigned>(value);
  if (v < 10) {
    *out = static_cast<char>('0' + v);
    return out + 1;
  }
  if (v < 100) {
    std::memcpy(out, &kTwoDigits[2 * v], 2);
    return out + 2;
  }
  if (v < 1000) {
    *out = static_cast<char>('0' + v / 100);
    // The remainder keeps its leading zero: 305 is written as '3' and then "05".
    std::memcpy(out + 1, &kTwoDigits[2 * (v % 100)], 2);
    return out + 3;
  }
  std::memcpy(out, &kTwoDigits[2 * (v / 100)], 2);
  std::memcpy(out + 2, &kTwoDigits[2 * (v % 100)], 2);
  return out + 4;
}

// Bytes of a row besides its label and win log: the mode (three bytes), the label's comma, 17
// numbers of up to 11 characters and a comma each, ",\\", the amount (which %.0f may spell
// out in 309 digits and a sign) and "\n".
constexpr std::size_t kRowFrame = 3 + 1 + 17 * 12 + 2 + 330 + 1;
// A logged win's value in one row: a comma and up to 11 characters.
constexpr std::size_t kPerWin = 12;

}  // namespace

std::size_t WinningStatsTable::ReportBlockBound(std::size_t label_size) const {
  // The label counts at full length even though writing stops at a NUL, so the result remains an
  // upper bound.
  return 4 * (kRowFrame + label_size + kPerWin * win_log_.size());
}

char* WinningStatsTable::WriteReportBlock(std::string_view label_text, char* out) const {
  // Fields 2 to 20 are the same in the four rows; only the mode and the list differ. They are
  // ReportRowFormat's fields, written without printf (the label as %s would stop at a NUL).
  const std::string_view label = label_text.substr(0, label_text.find('\0'));
  // Leaves three bytes free for the first row's mode, which is filled in later. The shared fields
  // are formatted once, here, and copied into the other rows.
  char* const fields = out + 3;
  char* at = fields;
  *at++ = ',';
  at = std::copy(label.begin(), label.end(), at);
  // The order must match the columns of the header. Longest and current gap are written one
  // higher, as intervals: gaps of 9 and 4 give 10, 5 and the difference 5. Before the first win
  // they give 0 for the longest and a negative difference.
  const int values[] = {
      units_[1],        draws_[1], units_[2],           draws_[2],      units_[3],     draws_[3],
      units_[4],        draws_[4], units_[5],           draws_[5],      TotalUnits(),  win_draws_,
      longest_gap_ + 1, gap_ + 1,  longest_gap_ - gap_, two_hit_units_, two_hit_draws_};
  for (int value : values) {
    *at++ = ',';
    at = WriteInt(at, value);
  }
  *at++ = ',';
  *at++ = '\\';
  // %.0f: to_chars with a precision rounds as printf does.
  at = std::to_chars(at, at + 330, amount_, std::chars_format::fixed, 0).ptr;
  const std::size_t field_size = static_cast<std::size_t>(at - fields);
  static constexpr char kModes[4][4] = {"回", "等", "口", "差"};
  static constexpr int WinLogEntry::*kRowValues[4] = {&WinLogEntry::draw, &WinLogEntry::grade,
                                                      &WinLogEntry::units, &WinLogEntry::interval};
  for (int row = 0; row < 4; ++row) {
    if (row == 0) {
      std::copy_n(kModes[0], 3, out);  // its fields follow already
    } else {
      // The source stays intact because rows are only appended behind it; the inner copy returns
      // the position just after the mode.
      at = std::copy_n(fields, field_size, std::copy_n(kModes[row], 3, at));
    }
    const int WinLogEntry::*const value = kRowValues[row];
    // Newest win first, the reverse of AppendGrid. All four rows use the same order, so a column
    // describes one win.
    for (auto it = win_log_.rbegin(); it != win_log_.rend(); ++it) {
      *at++ = ',';
      at = WriteInt(at, (*it).*value);
    }
    *at++ = '\n';
  }
  return at;
}

std::string WinningStatsTable::ReportBlock(std::string_view label_text) const {
  std::string block(ReportBlockBound(label_text.size()), '\0');
  char* const end = WriteReportBlock(label_text, block.data());
  // Cuts off the unused part of the upper bound, which would otherwise remain as NUL bytes.
  block.resize(static_cast<std::size_t>(end - block.data()));
  return block;
}

std::string ReportLabelText(std::string_view label) {
  std::string text(label);
  // Replacements are byte for byte, so the length stays the same, and UTF-8 never uses these ASCII
  // values inside a longer character.
  for (char& c : text) {
    if (c == '_') c = ',';
  }
  for (char& c : text) {
    if (c == ')') c = ' ';
  }
  for (char& c : text) {
    if (c == '(') c = ' ';
  }
  return text;
}

int OriginDrawOf(std::string_view label_text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = label_text.find(',', start);
    pieces.push_back(
        label_text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    // Leaves only after the last piece is stored, so "7,120,5" gives three pieces and the result
    // 120, while a label without a comma gives one piece and 0.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (pieces.size() < 2) return 0;
  return LeadingInt(pieces[pieces.size() - 2]);
}

void RemoveOriginWin(StepScore& score, double grade_one_prize) {
  // Has to come before the units are cleared, since it multiplies by them.
  score.amount -= grade_one_prize * score.units[1];
  score.units[1] = 0;
}

const char* ReportHeaderTail() {
  return "範囲,前,1等口,1等回,2等口,2等回,3等口,3等回,4等口,4等回,5等口,5等回,計口,計回,最大値,"
         "不出値,差,惜口,惜回,当選金額,　　,\n";
}

const char* ReportRowFormat() {
  // Names the same fields in the same order as WriteReportBlock; a column added to one has to be
  // added to the other and to the headers.
  return "%s,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,\\%.0f";
}

std::string PastWinningReportHeader() {
  return "Mode,No1,No2,No3,No4,No5,No6,No7,回,番号,1等口,1等回,2等口,2等回,3等口,3等回,4等口,"
         "4等回,5等口,5等回,計口,計回,最大値,不出値,差,惜口,惜回,当選金額,　　,\n";
}

std::string ReportHeader(int position_columns) {
  std::string header = "Mode,";
  // The label has to supply these columns and the first two of the tail, or the figures shift
  // against their headings.
  for (int i = 1; i <= position_columns; ++i) header += Format("No%d,", i);
  return header + ReportHeaderTail();
}

}  // namespace tallyroll
