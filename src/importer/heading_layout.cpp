/*
 * Reads a draw history by what its heading line says, whatever the order of the columns. One table
 * of known words turns each heading into a column and an index; FindColumns keeps the best
 * position for each, and ParseHeadingLayout then reads every later row through those positions
 * into a DrawRecord. The first row that fails ends the parse with its line number, so a caller
 * gets the whole file or a refusal. Draw, date, main and bonus columns are required; payout
 * columns may be absent, which is noted in the result instead of refused.
 */
#include "importer/heading_layout.h"

#include <array>
#include <cctype>
#include <optional>

#include "importer/import_text.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// kMain, kUnits and kPrize are numbered families (see IndexCount); the other columns exist once
// and use index 1.
enum class Column { kDraw, kDate, kMain, kBonus, kUnits, kPrize, kCarryover };

struct HeadingWord {
  Column column;
  const char* word;  // compared without regard to ASCII case; "#" stands for 1..6 or 1..5
};

// Every heading the reader knows. Within a column the earlier word wins when a file has two
// (a row counter "No" beside a real draw column, say); the first word of each column names it
// in the messages.
constexpr HeadingWord kHeadingWords[] = {
    {Column::kDraw, "開催回"},
    {Column::kDraw, "回号"},
    {Column::kDraw, "抽せん回"},
    {Column::kDraw, "抽選回"},
    {Column::kDraw, "回別"},
    {Column::kDraw, "draw_no"},
    {Column::kDraw, "draw_number"},
    {Column::kDraw, "drawno"},
    {Column::kDraw, "draw"},
    {Column::kDraw, "times"},
    {Column::kDraw, "round"},
    {Column::kDraw, "回"},
    {Column::kDraw, "no"},
    {Column::kDraw, "no."},
    {Column::kDate, "日付"},
    {Column::kDate, "抽選日"},
    {Column::kDate, "抽せん日"},
    {Column::kDate, "date"},
    {Column::kDate, "draw_date"},
    {Column::kMain, "第#数字"},
    {Column::kMain, "本数字#"},
    {Column::kMain, "数字#"},
    {Column::kMain, "n#"},
    {Column::kMain, "main#"},
    {Column::kMain, "num#"},
    {Column::kMain, "number#"},
    {Column::kMain, "ball#"},
    {Column::kBonus, "BONUS数字"},
    {Column::kBonus, "ボーナス数字"},
    {Column::kBonus, "ボーナス数字1"},
    {Column::kBonus, "ボーナス"},
    {Column::kBonus, "数字B"},
    {Column::kBonus, "bonus"},
    {Column::kUnits, "#等口数"},
    {Column::kUnits, "#等当選口数"},
    {Column::kUnits, "p#_cnt"},
    {Column::kUnits, "units#"},
    {Column::kUnits, "winners#"},
    {Column::kPrize, "#等賞金"},
    {Column::kPrize, "#等金額"},
    {Column::kPrize, "#等当選金額"},
    {Column::kPrize, "p#_yen"},
    {Column::kPrize, "prize#"},
    {Column::kCarryover, "キャリーオーバー"},
    {Column::kCarryover, "carryover"},
    {Column::kCarryover, "carry_over"},
    {Column::kCarryover, "carry"},
};

// Works byte by byte. In the default C locale only A-Z change, so the bytes of Japanese headings
// pass through untouched. The cast to unsigned char is needed because std::tolower is undefined
// for negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Replaces the first '#' with the index: "n#" with 3 gives "n3". A word without the mark comes
// back as it is.
std::string WithIndex(const char* word, int index) {
  std::string text(word);
  const std::size_t at = text.find('#');
  if (at != std::string::npos) text.replace(at, 1, std::to_string(index));
  return text;
}

// Six main numbers, five grades, and one pass for each of the other columns. The arrays in Columns
// have the same sizes, so the two must change together.
int IndexCount(Column column) {
  return column == Column::kMain ? 6 : column == Column::kUnits || column == Column::kPrize ? 5 : 1;
}

// The name of a column (and index) in the messages.
std::string ColumnName(Column column, int index) {
  // Stops at the column's first word in the table, so kMain with index 2 is called "第2数字" even
  // when the file itself wrote "n2".
  for (const HeadingWord& w : kHeadingWords) {
    if (w.column == column) return WithIndex(w.word, index);
  }
  // Reached only if a Column value has no word in the table; each one has at least one now.
  return {};
}

// Where each column stands in the file, -1 when it has none.
struct Slot {
  int at = -1;
  std::size_t rank = 0;  // of the table word that found it
};

// Positions are kept per column, so rows can be read without looking at the headings again.
struct Columns {
  Slot draw, date, bonus, carryover;
  std::array<Slot, 6> main{};
  std::array<Slot, 5> units{}, prize{};
  std::vector<std::string> found;  // the file's headings that were recognised, in file order

  // Indexes are one-based here and the arrays zero-based. For the numbered columns the index must
  // lie in 1..IndexCount, since nothing checks it before the array access; the single columns
  // ignore it.
  Slot& Of(Column column, int index) {
    switch (column) {
      case Column::kDraw:
        return draw;
      case Column::kDate:
        return date;
      case Column::kMain:
        return main[static_cast<std::size_t>(index - 1)];
      case Column::kBonus:
        return bonus;
      case Column::kUnits:
        return units[static_cast<std::size_t>(index - 1)];
      case Column::kPrize:
        return prize[static_cast<std::size_t>(index - 1)];
      // Leaves the switch so that the return below serves the carry-over and also ends the
      // function on every path.
      case Column::kCarryover:
        break;
    }
    return carryover;
  }
};

// The column and index a heading names, with the rank of the word.
struct Match {
  Column column;
  int index;
  std::size_t rank;
};

// Compares the whole heading with each word at each index, both lowered: "N3" becomes "n3" and
// matches "n#" as kMain, index 3. "本数字7" matches nothing because kMain stops at 6.
std::optional<Match> MatchHeading(const std::string& heading) {
  const std::string h = Lower(heading);
  if (h.empty()) return std::nullopt;
  for (std::size_t rank = 0; rank < std::size(kHeadingWords); ++rank) {
    const HeadingWord& w = kHeadingWords[rank];
    for (int index = 1; index <= IndexCount(w.column); ++index) {
      if (Lower(WithIndex(w.word, index)) == h) return Match{w.column, index, rank};
    }
  }
  return std::nullopt;
}

// Unknown headings are passed over, which is how extra columns come to be ignored.
Columns FindColumns(const std::vector<std::string>& header) {
  Columns c;
  for (int i = 0; i < static_cast<int>(header.size()); ++i) {
    const std::string& heading = header[static_cast<std::size_t>(i)];
    const std::optional<Match> m = MatchHeading(heading);
    if (!m) continue;
    Slot& slot = c.Of(m->column, m->index);
    // A lower rank is an earlier table word and takes the slot. With "No,回号", "no" claims the draw
    // column first and "回号", which stands earlier in the table, then replaces it. An equal rank is
    // the same heading repeated, and the first position stays.
    if (slot.at >= 0 && slot.rank <= m->rank) continue;
    slot = Slot{i, m->rank};
    // A heading that is replaced later remains in this list; one that loses to an earlier heading
    // is not added.
    c.found.push_back(heading);
  }
  return c;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string LineError(const std::string& name, int line, const std::string& reason) {
  return Format("%s の %d 行目: %s", name.c_str(), line, reason.c_str());
}

ParsedHistoryFile Refused(const std::string& name, int line, const std::string& reason) {
  ParsedHistoryFile out;
  out.message = LineError(name, line, reason);
  return out;
}

std::string Unreadable(const std::string& what, const std::string& text) {
  return Format("%s \"%s\" を読めません", what.c_str(), text.c_str());
}

}  // namespace

// One known word is too little, as "date" or "no" can head almost any table. Two words for the
// same column count as two.
bool IsHeadingLine(const std::vector<std::string>& fields) {
  int known = 0;
  for (const std::string& f : fields) {
    if (MatchHeading(f)) ++known;
  }
  return known >= 2;
}

ParsedHistoryFile ParseHeadingLayout(std::string_view text, const std::string& name) {
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t header_index = 0;
  while (header_index < lines.size() && Trim(lines[header_index]).empty()) ++header_index;
  const int header_line = static_cast<int>(header_index) + 1;
  // A text of blank lines only gives an empty header, so the required columns are all reported as
  // missing and nothing is read past the end.
  Columns c = FindColumns(header_index < lines.size() ? SplitCsvFields(lines[header_index])
                                                      : std::vector<std::string>{});
  std::vector<std::string> missing;
  // Gathers the missing names instead of stopping at the first, so one message tells the user all
  // that the file lacks. Past this check the required slots all have a position.
  auto require = [&](Column column, int index) {
    if (c.Of(column, index).at < 0) missing.push_back(ColumnName(column, index));
  };
  require(Column::kDraw, 1);
  require(Column::kDate, 1);
  for (int k = 1; k <= 6; ++k) require(Column::kMain, k);
  require(Column::kBonus, 1);
  if (!missing.empty()) {
    return Refused(name, header_line,
                   "見出しから読めた列は " + (c.found.empty() ? "ありません" : Joined(c.found)) +
                       "。足りない列: " + Joined(missing));
  }

  ParsedHistoryFile out;
  out.layout = HistoryLayout::kThirdParty;
  std::vector<std::string> absent;
  // Tells whether the file has at least one payout column. If it has, the note lists exactly those
  // absent; if it has none, a short general phrase replaces the eleven names.
  bool any_payout = c.carryover.at >= 0;
  for (int g = 1; g <= 5; ++g) {
    if (c.Of(Column::kUnits, g).at < 0) absent.push_back(ColumnName(Column::kUnits, g));
    any_payout = any_payout || c.Of(Column::kUnits, g).at >= 0;
  }
  // A second loop, so that the note names all the units before the prizes.
  for (int g = 1; g <= 5; ++g) {
    if (c.Of(Column::kPrize, g).at < 0) absent.push_back(ColumnName(Column::kPrize, g));
    any_payout = any_payout || c.Of(Column::kPrize, g).at >= 0;
  }
  if (c.carryover.at < 0) absent.push_back(ColumnName(Column::kCarryover, 1));
  if (!absent.empty()) {
    out.payouts_missing = true;
    out.note = name + " には「" + (any_payout ? Joined(absent) : "賞金・口数・キャリーオーバー") +
               "」の列がないため、0 として取り込みます";
  }

  for (std::size_t i = header_index + 1; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (Trim(lines[i]).empty()) continue;
    const std::vector<std::string> f = SplitCsvFields(lines[i]);
    // A column the file lacks and a row too short to reach it both give an empty string, so a
    // short row never reads beyond its fields.
    auto field = [&](const Slot& slot) -> std::string {
      return slot.at >= 0 && static_cast<std::size_t>(slot.at) < f.size()
                 ? f[static_cast<std::size_t>(slot.at)]
                 : std::string();
    };
    DrawRecord r;
    // The number is read first because the payout messages below quote r.number.
    if (!ParseDrawNumber(field(c.draw), r.number)) {
      return Refused(name, line, Unreadable(ColumnName(Column::kDraw, 1), field(c.draw)));
    }
    r.date = ParseDrawDay(field(c.date));
    if (!r.date.valid()) {
      return Refused(name, line, Unreadable(ColumnName(Column::kDate, 1), field(c.date)));
    }
    for (int k = 0; k < 6; ++k) {
      const std::string value = field(c.main[static_cast<std::size_t>(k)]);
      if (!ParseWholeNumber(value, r.main[k])) {
        return Refused(name, line, Unreadable(ColumnName(Column::kMain, k + 1), value));
      }
    }
    if (!ParseWholeNumber(field(c.bonus), r.bonus)) {
      return Refused(name, line, Unreadable(ColumnName(Column::kBonus, 1), field(c.bonus)));
    }
    // A payout column the file has must be filled: a row cut short is refused, never stored
    // with zero prizes.
    auto payout = [&](const Slot& slot, Column column, int index, double& value) -> std::string {
      // An empty answer means no problem. A column the file lacks passes here and leaves `value`
      // as it was.
      if (slot.at < 0) return {};
      const std::string text = field(slot);
      const std::string what = ColumnName(column, index);
      if (text.empty()) return Format("第%d回の%sがありません", r.number, what.c_str());
      if (!ParsePayout(text, value)) return Unreadable(what, text);
      return {};
    };
    for (int g = 0; g < 5; ++g) {
      const auto at = static_cast<std::size_t>(g);
      std::string problem = payout(c.units[at], Column::kUnits, g + 1, r.units[g]);
      if (problem.empty()) problem = payout(c.prize[at], Column::kPrize, g + 1, r.prize[g]);
      if (!problem.empty()) return Refused(name, line, problem);
    }
    if (std::string problem = payout(c.carryover, Column::kCarryover, 1, r.carryover);
        !problem.empty()) {
      return Refused(name, line, problem);
    }
    // Checks the record as a whole, once the single fields have been read.
    std::string problem = CheckDrawRecord(r);
    if (!problem.empty()) return Refused(name, line, problem);
    out.records.push_back(WithSortedNumbers(r));
    // Runs parallel to records: lines[i] is where records[i] stood, and the importer reads the two
    // by the same index.
    out.lines.push_back(line);
  }
  // Set only after the last row has passed. A heading with no rows below it also ends here, with
  // no records, and ImportHistoryFiles refuses that.
  out.ok = true;
  return out;
}

}  // namespace tallyroll
