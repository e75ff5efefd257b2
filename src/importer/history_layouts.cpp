/*
 * Turns the raw bytes of a draw history file into draw records, or into a refusal that says what
 * could not be read. ParseHistoryFile decodes the bytes to UTF-8, lets DetectHistoryLayout pick a
 * layout from the content, and hands the text to the reader for that layout. The readers share the
 * CSV splitting and the number, payout and date parsers of import_text, so fields reach them
 * trimmed and half-width. A refusal is a fresh result whose ok stays false, so rows read before
 * the bad one are dropped with it. NewestListedDraw is a separate entry point that takes just one
 * draw number from the bytes.
 */
#include "importer/history_layouts.h"

#include <array>

#include "importer/import_text.h"
#include "platform/text.h"
#include "store/history_csv.h"

namespace tallyroll {
namespace {

std::string LineError(const std::string& name, int line, const std::string& reason) {
  return Format("%s の %d 行目: %s", name.c_str(), line, reason.c_str());
}

// The result carries neither a layout nor records: ok keeps its default false and layout stays
// kUnknown, even when the layout had been recognised.
ParsedHistoryFile Refused(const std::string& name, int line, const std::string& reason) {
  ParsedHistoryFile out;
  out.message = LineError(name, line, reason);
  return out;
}

std::string Unreadable(const char* what, const std::string& text) {
  return Format("%s \"%s\" を読めません", what, text.c_str());
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The first line that holds anything, with its number.
std::string_view FirstTextLine(const std::vector<std::string_view>& lines, int& number) {
  // Blank lines count towards the number, so it matches what a text editor shows. The line is
  // returned untrimmed, as a view into the caller's text.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!Trim(lines[i]).empty()) {
      number = static_cast<int>(i) + 1;
      return lines[i];
    }
  }
  // Zero means no line holds anything; it cannot clash with a real line, as those start at 1.
  number = 0;
  return {};
}

// A 第…回ロト６ line: the first field is the draw's name.
bool IsResultHeading(const std::vector<std::string>& fields) {
  if (fields.empty()) return false;
  // The fields have been through ToHalfWidth, so ロト６ arrives as ロト6. The test stops at 回ロト and
  // does not depend on that digit.
  const std::string& f = fields[0];
  return StartsWith(f, "第") && f.find("回ロト") != std::string::npos;
}

// --- the third-party layout ---------------------------------------------------------------

struct ThirdPartyColumns {
  // -1 marks a column the header does not have; other values are zero-based field indexes.
  int draw = -1, date = -1, bonus = -1, carryover = -1;
  std::array<int, 6> main{-1, -1, -1, -1, -1, -1};
  std::array<int, 5> units{-1, -1, -1, -1, -1};
  std::array<int, 5> prize{-1, -1, -1, -1, -1};
};

// Titles must match exactly, in any order. When a title, or both spellings of it, occurs twice,
// the later column wins. Unknown titles are ignored.
ThirdPartyColumns FindColumns(const std::vector<std::string>& header) {
  ThirdPartyColumns c;
  for (int i = 0; i < static_cast<int>(header.size()); ++i) {
    const std::string& h = header[static_cast<std::size_t>(i)];
    // Two spellings: 開催回,日付,第1数字,...,BONUS数字 and 回号,抽選日,本数字1,...,ボーナス数字1.
    if (h == "開催回" || h == "回号") c.draw = i;
    if (h == "日付" || h == "抽選日") c.date = i;
    if (h == "BONUS数字" || h == "ボーナス数字" || h == "ボーナス数字1") c.bonus = i;
    if (h == "キャリーオーバー") c.carryover = i;
    for (int k = 0; k < 6; ++k) {
      // k counts from 0 and the titles from 1: main[0] is 第1数字 or 本数字1. Full-width digits in a
      // title match too, since the splitter has already narrowed them.
      if (h == Format("第%d数字", k + 1) || h == Format("本数字%d", k + 1)) c.main[k] = i;
    }
    for (int g = 0; g < 5; ++g) {
      if (h == Format("%d等口数", g + 1)) c.units[g] = i;
      if (h == Format("%d等賞金", g + 1)) c.prize[g] = i;
    }
  }
  return c;
}

// Deliberately looser than what ParseThirdParty needs: the draw column plus the first number or
// the bonus is enough. A header that lacks, say, the date is still recognised, and the user is
// then told which column is missing instead of that the file is unknown.
bool IsThirdPartyHeader(const std::vector<std::string>& header) {
  const ThirdPartyColumns c = FindColumns(header);
  return c.draw >= 0 && (c.main[0] >= 0 || c.bonus >= 0);
}

// Works in two stages: the header is checked once for the columns a draw cannot do without, then
// each later non-blank line becomes one record. The first unreadable or invalid row refuses the
// whole file.
ParsedHistoryFile ParseThirdParty(std::string_view text, const std::string& name) {
  const std::vector<std::string_view> lines = SplitLines(text);
  int header_line = 0;
  const ThirdPartyColumns c = FindColumns(SplitCsvFields(FirstTextLine(lines, header_line)));
  std::string missing;
  // Collects the missing titles so that one message names them together. The first spelling is
  // used, whichever the file has.
  auto require = [&](int column, const std::string& title) {
    if (column < 0) missing += (missing.empty() ? "" : ", ") + title;
  };
  require(c.date, "日付");
  for (int k = 0; k < 6; ++k) require(c.main[k], Format("第%d数字", k + 1));
  require(c.bonus, "BONUS数字");
  if (!missing.empty()) return Refused(name, header_line, "見出しに " + missing + " がありません");

  ParsedHistoryFile out;
  out.layout = HistoryLayout::kThirdParty;
  std::string absent;
  for (int g = 0; g < 5; ++g) {
    if (c.units[g] < 0) absent += (absent.empty() ? "" : ", ") + Format("%d等口数", g + 1);
  }
  for (int g = 0; g < 5; ++g) {
    if (c.prize[g] < 0) absent += (absent.empty() ? "" : ", ") + Format("%d等賞金", g + 1);
  }
  if (c.carryover < 0) absent += (absent.empty() ? "" : ", ") + std::string("キャリーオーバー");
  // A default-constructed ThirdPartyColumns holds -1 throughout, so equality means no payout
  // column was found. One short phrase then replaces a list of eleven titles.
  const bool none = c.units == ThirdPartyColumns{}.units && c.prize == ThirdPartyColumns{}.prize &&
                    c.carryover < 0;
  if (none) absent = "賞金・口数・キャリーオーバー";
  if (!absent.empty()) {
    out.payouts_missing = true;
    out.note = name + " には「" + absent + "」の列がないため、0 として取り込みます";
  }

  for (std::size_t i = static_cast<std::size_t>(header_line); i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (Trim(lines[i]).empty()) continue;
    const std::vector<std::string> f = SplitCsvFields(lines[i]);
    // A row shorter than the header gives empty text for its missing fields. The draw, date and
    // number parsers reject that, but ParsePayout reads it as 0, so a row may leave off trailing
    // payout cells.
    auto field = [&](int column) -> std::string {
      return column >= 0 && static_cast<std::size_t>(column) < f.size()
                 ? f[static_cast<std::size_t>(column)]
                 : std::string();
    };
    DrawRecord r;
    if (!ParseDrawNumber(field(c.draw), r.number)) {
      return Refused(name, line, Unreadable("開催回", field(c.draw)));
    }
    r.date = ParseDrawDay(field(c.date));
    if (!r.date.valid()) return Refused(name, line, Unreadable("日付", field(c.date)));
    for (int k = 0; k < 6; ++k) {
      if (!ParseWholeNumber(field(c.main[k]), r.main[k])) {
        return Refused(name, line, Unreadable(Format("第%d数字", k + 1).c_str(), field(c.main[k])));
      }
    }
    if (!ParseWholeNumber(field(c.bonus), r.bonus)) {
      return Refused(name, line, Unreadable("BONUS数字", field(c.bonus)));
    }
    for (int g = 0; g < 5; ++g) {
      // The column test comes first so that an absent column leaves the record's value alone; its
      // absence was already reported in the note.
      if (c.units[g] >= 0 && !ParsePayout(field(c.units[g]), r.units[g])) {
        return Refused(name, line,
                       Unreadable(Format("%d等口数", g + 1).c_str(), field(c.units[g])));
      }
      if (c.prize[g] >= 0 && !ParsePayout(field(c.prize[g]), r.prize[g])) {
        return Refused(name, line,
                       Unreadable(Format("%d等賞金", g + 1).c_str(), field(c.prize[g])));
      }
    }
    if (c.carryover >= 0 && !ParsePayout(field(c.carryover), r.carryover)) {
      return Refused(name, line, Unreadable("キャリーオーバー", field(c.carryover)));
    }
    // The parsers above only prove that the fields are readable; the values are judged here,
    // before the record is stored, so that the message can name this row's line.
    std::string problem = CheckDrawRecord(r);
    if (!problem.empty()) return Refused(name, line, problem);
    out.records.push_back(WithSortedNumbers(r));
    // lines stays parallel to records: lines[n] is the source line of records[n]. Push to both or
    // to neither.
    out.lines.push_back(line);
  }
  out.ok = true;
  return out;
}

// --- the official result file ---------------------------------------------------------------

// "1等" .. "5等" as grade 0..4, else -1.
int GradeOf(const std::string& label) {
  // The whole label must match: "1等" gives 0, while "1等口数" gives -1.
  for (int g = 0; g < 5; ++g) {
    if (label == Format("%d等", g + 1)) return g;
  }
  return -1;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Fills one record from lines identified by their first field, so their order matters little.
// Unrecognised lines are skipped. A heading and a numbers line are required; missing grades or
// carryover are only noted. The *_line variables hold 0 until their line is seen.
ParsedHistoryFile ParseResultFile(std::string_view text, const std::string& name) {
  const std::vector<std::string_view> lines = SplitLines(text);
  DrawRecord r;
  int heading_line = 0, numbers_line = 0, carry_line = 0;
  std::array<int, 5> grade_line{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::vector<std::string> f = SplitCsvFields(lines[i]);
    if (IsResultHeading(f)) {
      if (heading_line != 0) return Refused(name, line, "抽選回の行が 2 つあります");
      heading_line = line;
      const std::string& title = f[0];
      // Cutting at ロト leaves the part ParseDrawNumber understands: "第415回ロト6" becomes "第415回" and
      // then 415. The find cannot miss, because IsResultHeading has already found 回ロト.
      if (!ParseDrawNumber(title.substr(0, title.find("ロト")), r.number)) {
        return Refused(name, line, Unreadable("抽選回", title));
      }
      // The draw date is the first field of this line that reads as a date; the payment
      // period on the next line is not the draw's.
      r.date = OleDateTime::Invalid();
      for (std::size_t k = 1; k < f.size() && !r.date.valid(); ++k) r.date = ParseDrawDay(f[k]);
      if (!r.date.valid()) return Refused(name, line, "抽選日がありません");
    } else if (!f.empty() && f[0] == "本数字") {
      numbers_line = line;
      // Expected fields: the label at 0, six numbers at 1 to 6, the bonus label at 7 and the bonus
      // at 8. With five numbers the label sits at 6 and the message reports 6 - 1 = 5. Without a
      // bonus label the scan stops at the end of the line; should that happen to be 7, the size
      // check below refuses the line.
      std::size_t bonus_label = 1;
      while (bonus_label < f.size() && f[bonus_label] != "ボーナス数字") ++bonus_label;
      if (bonus_label != 7) {
        return Refused(name, line,
                       Format("本数字が %zu 個あります (6 個のはずです)", bonus_label - 1));
      }
      for (int k = 0; k < 6; ++k) {
        if (!ParseWholeNumber(f[static_cast<std::size_t>(k) + 1], r.main[k])) {
          return Refused(name, line, Unreadable("本数字", f[static_cast<std::size_t>(k) + 1]));
        }
      }
      if (f.size() < 9 || !ParseWholeNumber(f[8], r.bonus)) {
        return Refused(name, line, Unreadable("ボーナス数字", f.size() < 9 ? "" : f[8]));
      }
    } else if (!f.empty() && GradeOf(f[0]) >= 0) {
      const int g = GradeOf(f[0]);
      // After the figures the file describes each grade ("1等,申込数字が本数字６個と全て一致").
      if (grade_line[g] != 0) continue;
      grade_line[g] = line;
      // "8口" is the units and "8247000円" the prize; unmarked values come units first.
      bool have_units = false, have_prize = false;
      // Only the two fields after the label are read, so anything further along the line is
      // ignored.
      for (std::size_t k = 1; k < f.size() && k < 3; ++k) {
        double value = 0.0;
        if (!ParsePayout(f[k], value)) return Refused(name, line, Unreadable(f[0].c_str(), f[k]));
        // Unmarked "8","8247000": the first is stored as units, which sets have_units, so the
        // second counts as the prize. With marks, 円 and 口 decide, and the prize may come first.
        const bool is_prize = EndsWith(f[k], "円") || (!EndsWith(f[k], "口") && have_units);
        if (is_prize && !have_prize) {
          r.prize[g] = value;
          have_prize = true;
        } else {
          r.units[g] = value;
          have_units = true;
        }
      }
    } else if (!f.empty() && f[0] == "キャリーオーバー") {
      carry_line = line;
      if (f.size() < 2 || !ParsePayout(f[1], r.carryover)) {
        return Refused(name, line, Unreadable("キャリーオーバー", f.size() < 2 ? "" : f[1]));
      }
    }
  }
  if (heading_line == 0) return Refused(name, 1, "第…回ロト６ の行がありません");
  if (numbers_line == 0) return Refused(name, heading_line, "本数字の行がありません");
  // Checked only after the loop, because the draw number, the date and the numbers come from
  // different lines.
  std::string problem = CheckDrawRecord(r);
  if (!problem.empty()) return Refused(name, numbers_line, problem);

  ParsedHistoryFile out;
  out.layout = HistoryLayout::kResultFile;
  std::string absent;
  for (int g = 0; g < 5; ++g) {
    if (grade_line[g] == 0) absent += (absent.empty() ? "" : ", ") + Format("%d等", g + 1);
  }
  if (carry_line == 0) absent += (absent.empty() ? "" : ", ") + std::string("キャリーオーバー");
  if (!absent.empty()) {
    out.payouts_missing = true;
    out.note = name + " には「" + absent + "」の行がないため、0 として取り込みます";
  }
  out.records.push_back(WithSortedNumbers(r));
  out.lines.push_back(heading_line);
  out.ok = true;
  return out;
}

}  // namespace

// The order of the tests is part of the result: the project's own layout is tried first, then a
// third-party header on the first non-blank line, and only then are the lines searched for a
// heading or numbers.
HistoryLayout DetectHistoryLayout(std::string_view text) {
  if (IsHistoryCsv(text)) return HistoryLayout::kOwn;
  const std::vector<std::string_view> lines = SplitLines(text);
  int first = 0;
  if (IsThirdPartyHeader(SplitCsvFields(FirstTextLine(lines, first)))) {
    return HistoryLayout::kThirdParty;
  }
  int headings = 0;
  for (std::string_view line : lines) {
    // Only lines that may name a draw or its numbers are split.
    if (line.find("本数字") == std::string_view::npos &&
        line.find("第") == std::string_view::npos) {
      continue;
    }
    const std::vector<std::string> f = SplitCsvFields(line);
    // One numbers line settles it, however many headings came before. A file with two headings and
    // numbers therefore goes to ParseResultFile, which refuses the second heading.
    if (!f.empty() && f[0] == "本数字") return HistoryLayout::kResultFile;
    if (IsResultHeading(f)) ++headings;
  }
  // Several headings without numbers: the list of the published draws. One alone is a result
  // file that lacks its numbers.
  return headings > 1    ? HistoryLayout::kDrawList
         : headings == 1 ? HistoryLayout::kResultFile
                         : HistoryLayout::kUnknown;
}

// Does not check the layout: the first heading in the text decides, so a result file yields its
// own draw.
std::optional<int> NewestListedDraw(std::string_view bytes) {
  std::string text;
  if (!DecodeImportText(bytes, text)) return std::nullopt;
  for (std::string_view line : SplitLines(text)) {
    const std::vector<std::string> f = SplitCsvFields(line);
    if (!IsResultHeading(f)) continue;
    int number = 0;
    // Stops here instead of trying the next heading; otherwise an older draw further down would be
    // returned as the newest.
    if (!ParseDrawNumber(f[0].substr(0, f[0].find("ロト")), number)) return std::nullopt;
    return number;
  }
  return std::nullopt;
}

// The given name is used only in messages and notes. The decoded text lives in this function, and
// the readers return results that own their strings.
ParsedHistoryFile ParseHistoryFile(std::string_view bytes, const std::string& name) {
  std::string text;
  if (!DecodeImportText(bytes, text)) {
    ParsedHistoryFile out;
    out.message = name + " はテキストの CSV ファイルではありません";
    return out;
  }
  switch (DetectHistoryLayout(text)) {
    case HistoryLayout::kOwn: {
      HistoryCsvRows rows = ParseHistoryCsv(text, name);
      ParsedHistoryFile out;
      out.ok = rows.ok;
      out.message = rows.message;
      out.layout = HistoryLayout::kOwn;
      out.records = std::move(rows.records);
      out.lines = std::move(rows.lines);
      return out;
    }
    case HistoryLayout::kThirdParty:
      return ParseThirdParty(text, name);
    case HistoryLayout::kResultFile:
      return ParseResultFile(text, name);
    // A success without records: callers that need draws must look at layout or records, not at ok
    // alone.
    case HistoryLayout::kDrawList: {
      ParsedHistoryFile out;
      out.ok = true;
      out.layout = HistoryLayout::kDrawList;
      return out;
    }
    case HistoryLayout::kUnknown:
      break;
  }
  // Reached only for kUnknown. The message gives no line number, since the file as a whole was not
  // recognised.
  ParsedHistoryFile out;
  out.message = name +
                " は抽選結果の CSV として読めません (見出しが draw,date,... でも "
                "開催回,日付,... でもなく、第…回ロト６ の結果ファイルでもありません)";
  return out;
}

}  // namespace tallyroll
