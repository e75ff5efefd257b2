/*
 * Finds out which kind of file the bytes hold and reads it into a common result. ParseHistoryFile
 * decodes the text, asks DetectHistoryLayout for the layout and passes the text on to the own-CSV
 * reader, the heading reader or ParseResultFile, which is here. A list of draws succeeds without
 * records, and a text of unknown layout is refused with a message naming the accepted forms.
 * NewestListedDraw stands apart: it decodes for itself and returns just the highest draw number
 * found in heading lines.
 */
#include "importer/history_layouts.h"

#include <array>

#include "importer/heading_layout.h"
#include "importer/import_text.h"
#include "platform/text.h"
#include "store/history_csv.h"

namespace tallyroll {
namespace {

std::string LineError(const std::string& name, int line, const std::string& reason) {
  return Format("%s の %d 行目: %s", name.c_str(), line, reason.c_str());
}

ParsedHistoryFile Refused(const std::string& name, int line, const std::string& reason) {
  ParsedHistoryFile out;
  out.message = LineError(name, line, reason);
  return out;
}

std::string Unreadable(const char* what, const std::string& text) {
  return Format("%s \"%s\" を読めません", what, text.c_str());
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The first line that holds anything, with its number.
std::string_view FirstTextLine(const std::vector<std::string_view>& lines, int& number) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!Trim(lines[i]).empty()) {
      number = static_cast<int>(i) + 1;
      return lines[i];
    }
  }
  // 0 stands for no such line, as real line numbers start at 1.
  number = 0;
  return {};
}

// A 第…回ロト６ line: the first field is the draw's name.
bool IsResultHeading(const std::vector<std::string>& fields) {
  if (fields.empty()) return false;
  const std::string& f = fields[0];
  return StartsWith(f, "第") && f.find("回ロト") != std::string::npos;
}

// --- the official result file ---------------------------------------------------------------

// "1等" .. "5等" as grade 0..4, else -1.
int GradeOf(const std::string& label) {
  // The whole label must match: "1等" gives 0 and "5等" gives 4, while "6等" or a longer text gives
  // -1.
  for (int g = 0; g < 5; ++g) {
    if (label == Format("%d等", g + 1)) return g;
  }
  return -1;
}

// The length test must come first, or the unsigned subtraction would wrap around for a text
// shorter than the suffix.
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Goes through the lines once and sorts them by their first field, passing over those it does not
// know. What is missing can be told only after the last line, so those checks follow the loop.
ParsedHistoryFile ParseResultFile(std::string_view text, const std::string& name) {
  const std::vector<std::string_view> lines = SplitLines(text);
  DrawRecord r;
  // Line numbers start at 1, so 0 means the line has not been seen; the same values serve later
  // for the messages.
  int heading_line = 0, numbers_line = 0, carry_line = 0;
  std::array<int, 5> grade_line{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::vector<std::string> f = SplitCsvFields(lines[i]);
    if (IsResultHeading(f)) {
      if (heading_line != 0) return Refused(name, line, "抽選回の行が 2 つあります");
      heading_line = line;
      const std::string& title = f[0];
      // Cuts the title before "ロト", so "第1234回ロト６" is read as "第1234回" and the ６ of the game's
      // name stays out of the number. The cut point exists because IsResultHeading has already
      // found "回ロト".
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
      std::size_t bonus_label = 1;
      while (bonus_label < f.size() && f[bonus_label] != "ボーナス数字") ++bonus_label;
      // Field 0 is the label and 1 to 6 are the numbers, so the bonus label must stand at 7; at 6
      // the message says 5 numbers. A line of exactly seven fields without the label also gives 7
      // and is refused by the size test below.
      if (bonus_label != 7) {
        return Refused(name, line,
                       Format("本数字が %zu 個あります (6 個のはずです)", bonus_label - 1));
      }
      for (int k = 0; k < 6; ++k) {
        if (!ParseWholeNumber(f[static_cast<std::size_t>(k) + 1], r.main[k])) {
          return Refused(name, line, Unreadable("本数字", f[static_cast<std::size_t>(k) + 1]));
        }
      }
      // The bonus number follows its label at field 8, which takes at least nine fields.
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
      // Looks at no more than the two fields after the label.
      for (std::size_t k = 1; k < f.size() && k < 3; ++k) {
        double value = 0.0;
        if (!ParsePayout(f[k], value)) return Refused(name, line, Unreadable(f[0].c_str(), f[k]));
        // "円" marks a prize wherever it stands. For "8" and "8247000" without marks, the first
        // finds have_units false and becomes the units; the second then becomes the prize.
        const bool is_prize = EndsWith(f[k], "円") || (!EndsWith(f[k], "口") && have_units);
        if (is_prize && !have_prize) {
          r.prize[g] = value;
          have_prize = true;
        } else {
          r.units[g] = value;
          have_units = true;
        }
      }
      // Units and prize both, or one 該当なし for a grade nobody won: a line cut short is
      // refused rather than stored with a zero prize.
      const bool nobody = f.size() >= 2 && f[1] == "該当なし";
      if (!nobody && (f.size() < 3 || f[1].empty() || f[2].empty())) {
        return Refused(name, line,
                       Format("第%d回の%sの口数と賞金がそろっていません", r.number, f[0].c_str()));
      }
    } else if (!f.empty() && f[0] == "キャリーオーバー") {
      carry_line = line;
      if (f.size() < 2 || f[1].empty() || !ParsePayout(f[1], r.carryover)) {
        return Refused(name, line, Unreadable("キャリーオーバー", f.size() < 2 ? "" : f[1]));
      }
    }
  }
  if (heading_line == 0) return Refused(name, 1, "第…回ロト６ の行がありません");
  if (numbers_line == 0) return Refused(name, heading_line, "本数字の行がありません");
  // Waits for the end of the file because the draw's heading and its numbers come from different
  // lines.
  std::string problem = CheckDrawRecord(r);
  if (!problem.empty()) return Refused(name, numbers_line, problem);

  // Every per-draw file the bank writes carries all five grades and the carry-over; one that
  // lacks any of them was cut short.
  std::string absent;
  for (int g = 0; g < 5; ++g) {
    if (grade_line[g] == 0) absent += (absent.empty() ? "" : ", ") + Format("%d等", g + 1);
  }
  if (carry_line == 0) absent += (absent.empty() ? "" : ", ") + std::string("キャリーオーバー");
  if (!absent.empty()) {
    // Steps back over blank lines at the end, so the message points to the last line with text,
    // where the file breaks off.
    int last = static_cast<int>(lines.size());
    while (last > 1 && Trim(lines[static_cast<std::size_t>(last) - 1]).empty()) --last;
    return Refused(name, last, Format("第%d回の %s の行がありません", r.number, absent.c_str()));
  }

  ParsedHistoryFile out;
  out.layout = HistoryLayout::kResultFile;
  out.records.push_back(WithSortedNumbers(r));
  // The single record is placed at its heading line, which the importer quotes when this draw
  // conflicts with another.
  out.lines.push_back(heading_line);
  out.ok = true;
  return out;
}

}  // namespace

// The order of the tests matters. The own format is tried first because its heading,
// draw,date,..., also has two words that IsHeadingLine knows and would be taken for a third-party
// file.
HistoryLayout DetectHistoryLayout(std::string_view text) {
  if (IsHistoryCsv(text)) return HistoryLayout::kOwn;
  const std::vector<std::string_view> lines = SplitLines(text);
  int first = 0;
  if (IsHeadingLine(SplitCsvFields(FirstTextLine(lines, first)))) {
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
    // One numbers line settles it, however many headings came before; ParseResultFile then refuses
    // a second heading.
    if (!f.empty() && f[0] == "本数字") return HistoryLayout::kResultFile;
    if (IsResultHeading(f)) ++headings;
  }
  // Several headings without numbers: the list of the published draws. One alone is a result
  // file that lacks its numbers.
  return headings > 1    ? HistoryLayout::kDrawList
         : headings == 1 ? HistoryLayout::kResultFile
                         : HistoryLayout::kUnknown;
}

// Gives nothing when the bytes do not decode, when no line is a draw heading, or when a heading's
// number cannot be read: one bad heading spoils the answer rather than being skipped.
std::optional<int> NewestListedDraw(std::string_view bytes) {
  std::string text;
  if (!DecodeImportText(bytes, text)) return std::nullopt;
  std::optional<int> newest;
  for (std::string_view line : SplitLines(text)) {
    const std::vector<std::string> f = SplitCsvFields(line);
    if (!IsResultHeading(f)) continue;
    int number = 0;
    if (!ParseDrawNumber(f[0].substr(0, f[0].find("ロト")), number)) return std::nullopt;
    // Takes the highest number, not the first, so the list may run in either direction.
    if (!newest || number > *newest) newest = number;
  }
  return newest;
}

// `name` is used only in messages; the layout is judged from the content alone.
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
      // The own reader's verdict and message are passed on unchanged, and its rows are moved
      // instead of copied.
      out.ok = rows.ok;
      out.message = rows.message;
      out.layout = HistoryLayout::kOwn;
      out.records = std::move(rows.records);
      out.lines = std::move(rows.lines);
      return out;
    }
    case HistoryLayout::kThirdParty:
      return ParseHeadingLayout(text, name);
    case HistoryLayout::kResultFile:
      return ParseResultFile(text, name);
    // Reported as ok without records, so that the caller can tell a list from a broken file by its
    // layout and decide whether to skip it.
    case HistoryLayout::kDrawList: {
      ParsedHistoryFile out;
      out.ok = true;
      out.layout = HistoryLayout::kDrawList;
      return out;
    }
    // Leaves the switch for the refusal below. With no default case, compilers that check enum
    // switches can point out a layout added later.
    case HistoryLayout::kUnknown:
      break;
  }
  ParsedHistoryFile out;
  out.message = name +
                " は抽選結果の CSV として読めません (見出しが draw,date,... でも、開催回・日付・"
                "第1〜第6数字・BONUS数字 などの列を名指すもの (回号,抽選日,本数字1,... や "
                "draw_no,date,n1,... も) でもなく、第…回ロト６ の結果ファイルでも抽選回の一覧でも"
                "ありません)";
  return out;
}

}  // namespace tallyroll
