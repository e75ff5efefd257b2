/*
 * Moves the draw history between CSV text and the archive file. An import parses and checks each
 * line on its own, then checks the draws as a sequence, and only then builds and writes a new
 * archive; the first problem ends it with a message. An export reads the archive and formats its
 * rows in the same column order, so the parser and the formatter have to change together.
 */
#include "store/history_csv.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "store/archive_reader.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"

namespace tallyroll {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr int kFieldCount = 20;

// Removes one mark at most. substr clamps its count, so a text shorter than the mark simply does
// not match.
std::string_view DropBom(std::string_view text) {
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return text;
}

// Without a line feed the whole text is the line. Dropping the carriage return lets files with
// CRLF line ends match the header too.
std::string_view FirstLine(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Empty fields are kept, so the field count is exact: "5,,7" gives three and "5," gives two. There
// is no quoting. For the last field comma is npos, and the oversized count is clamped to the end
// of the line.
std::vector<std::string_view> SplitCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = line.find(',', start);
    fields.push_back(Trim(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// The whole field must be used up, so "12x" fails, and so does "+5", which from_chars does not
// take. "-5" does pass here; the range is left to CheckDrawRecord.
bool ReadInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The fixed format takes no exponent: "1e5" stops at the e and fails the end test. from_chars also
// accepts "inf" and "nan", hence the isfinite test.
bool ReadAmount(std::string_view text, double& value) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// In "2024-03-07" the dashes are at 4 and 7. The year must fill four characters, while month and
// day may have one digit, as in "2024-3-7". DrawDateOf rejects days that do not exist and adds the
// time of day.
bool ReadIsoDate(std::string_view text, OleDateTime& date) {
  std::size_t first = text.find('-');
  std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
  if (second == std::string_view::npos || first != 4) return false;
  int year = 0, month = 0, day = 0;
  if (!ReadInt(text.substr(0, first), year) ||
      !ReadInt(text.substr(first + 1, second - first - 1), month) ||
      !ReadInt(text.substr(second + 1), day)) {
    return false;
  }
  date = DrawDateOf(year, month, day);
  return date.valid();
}

std::string LineError(const std::string& name, int line, const std::string& reason) {
  return Format("%s の %d 行目: %s", name.c_str(), line, reason.c_str());
}

// The time of day is left out; ReadIsoDate restores it through DrawDateOf.
std::string DateText(const OleDateTime& date) {
  CivilTime t = date.ToCivil();
  return Format("%04d-%02d-%02d", t.year, t.month, t.day);
}

}  // namespace

// Apart from the mark and the line end the match is exact: an extra space or another column order
// is refused.
bool IsHistoryCsv(std::string_view text) {
  return FirstLine(DropBom(text)) == kHistoryCsvHeader;
}

// Stops at the first bad line. Records read before it may remain in the result, so a caller must
// look at ok before using them.
HistoryCsvRows ParseHistoryCsv(std::string_view text, const std::string& name) {
  HistoryCsvRows out;
  text = DropBom(text);
  if (!IsHistoryCsv(text)) {
    out.message = LineError(name, 1, "見出しが draw,date,n1,... ではありません");
    return out;
  }
  static const char* const kFieldNames[kFieldCount] = {
      "draw",   "date",   "n1",     "n2",     "n3",     "n4",       "n5",
      "n6",     "bonus",  "prize1", "units1", "prize2", "units2",   "prize3",
      "units3", "prize4", "units4", "prize5", "units5", "carryover"};
  int line_number = 0;
  for (std::string_view line : SplitLines(text)) {
    // Counted before the skips below, so the header and blank lines count and messages point at
    // the right line.
    ++line_number;
    if (line_number == 1) continue;  // the header
    if (Trim(line).empty()) continue;
    auto fields = SplitCommas(line);
    if (fields.size() != kFieldCount) {
      out.message =
          LineError(name, line_number,
                    Format("項目が %zu 個あります (%d 個のはずです)", fields.size(), kFieldCount));
      return out;
    }
    DrawRecord r;
    // Returns a copy of out with ok still false. The field is printed with an explicit length
    // because a string_view has no terminating zero.
    auto bad = [&](int field) {
      out.message = LineError(name, line_number,
                              Format("%s の値 \"%.*s\" を読めません", kFieldNames[field],
                                     static_cast<int>(fields[field].size()), fields[field].data()));
      return out;
    };
    if (!ReadInt(fields[0], r.number)) return bad(0);
    if (!ReadIsoDate(fields[1], r.date)) return bad(1);
    for (int i = 0; i < 6; ++i) {
      if (!ReadInt(fields[2 + i], r.main[i])) return bad(2 + i);
    }
    if (!ReadInt(fields[8], r.bonus)) return bad(8);
    for (int g = 0; g < 5; ++g) {
      // Prize and units alternate from field 9: grade 1 (g = 0) is in 9 and 10, grade 5 (g = 4) in
      // 17 and 18, which leaves 19 for the carry-over.
      if (!ReadAmount(fields[9 + 2 * g], r.prize[g])) return bad(9 + 2 * g);
      if (!ReadAmount(fields[10 + 2 * g], r.units[g])) return bad(10 + 2 * g);
    }
    if (!ReadAmount(fields[19], r.carryover)) return bad(19);
    std::string problem = CheckDrawRecord(r);
    if (!problem.empty()) {
      out.message = LineError(name, line_number, problem);
      return out;
    }
    out.records.push_back(WithSortedNumbers(r));
    out.lines.push_back(line_number);
  }
  out.ok = true;
  return out;
}

std::string CheckWholeHistory(const std::vector<DrawRecord>& records, const std::vector<int>& lines,
                              const std::string& name) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int expected = static_cast<int>(i) + 1;
    const int line = i < lines.size() ? lines[i] : 0;
    if (records[i].number != expected) {
      return LineError(
          name, line,
          Format("第%d回が来るはずのところに第%d回があります", expected, records[i].number));
    }
    if (i > 0 && records[i].date.days() < records[i - 1].date.days()) {
      return LineError(name, line, "日付が前の回より前です");
    }
  }
  return {};
}

std::string FormatCsvNumber(double value) {
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

// Fields go out in the order the parser indexes them, without a byte-order mark, and each line
// ends in a line feed, the last one too.
std::string FormatHistoryCsv(const std::vector<DrawRecord>& records) {
  std::string out = kHistoryCsvHeader;
  out += '\n';
  for (const auto& r : records) {
    out += std::to_string(r.number);
    out += ',';
    out += DateText(r.date);
    for (int n : r.main) out += ',' + std::to_string(n);
    out += ',' + std::to_string(r.bonus);
    for (int g = 0; g < 5; ++g) {
      out += ',' + FormatCsvNumber(r.prize[g]);
      out += ',' + FormatCsvNumber(r.units[g]);
    }
    out += ',' + FormatCsvNumber(r.carryover);
    out += '\n';
  }
  return out;
}

// Stops at row N, so the empty row for the coming draw is not exported.
std::string FormatHistoryCsv(const DrawTable& table) {
  std::vector<DrawRecord> records;
  records.reserve(static_cast<std::size_t>(table.draw_count()));
  for (int row = 1; row <= table.draw_count(); ++row) records.push_back(RecordFromRow(table, row));
  return FormatHistoryCsv(records);
}

HistoryCsvResult ImportHistoryCsvToArchive(const std::string& csv_path,
                                           const std::string& archive_path) {
  HistoryCsvResult result;
  const std::string name = FileNameOf(csv_path);
  const FileRead read = ReadRegularFile(csv_path);
  if (!read.ok()) {
    result.message = name + " を読めません" + ReadFailureNote(read.status);
    return result;
  }
  HistoryCsvRows rows = ParseHistoryCsv(read.bytes, name);
  if (!rows.ok) {
    result.message = rows.message;
    return result;
  }
  // A file with only the header parses without error; going on would replace the archive with one
  // that has no draws.
  if (rows.records.empty()) {
    result.message = name + " に抽選データがありません";
    return result;
  }
  std::string problem = CheckWholeHistory(rows.records, rows.lines, name);
  if (!problem.empty()) {
    result.message = problem;
    return result;
  }
  // The new archive is built from the records alone, so reserved values of an archive already at
  // this path are not carried over.
  std::string error = WriteArchiveFile(archive_path, BuildArchive(rows.records));
  if (!error.empty()) {
    result.message = error;
    return result;
  }
  result.ok = true;
  result.draw_count = static_cast<int>(rows.records.size());
  result.message =
      Format("第1回から第%d回までの %d 回分を取り込みました", result.draw_count, result.draw_count);
  return result;
}

HistoryCsvResult ExportArchiveToCsv(const std::string& archive_path, std::ostream& out) {
  HistoryCsvResult result;
  // The default check demands the draw table's 20 columns and cell types, which the row conversion
  // relies on.
  ArchiveReadResult read = ReadArchiveFile(archive_path);
  if (!read.ok()) {
    result.message = read.message;
    return result;
  }
  out << FormatHistoryCsv(read.archive.table);
  // Flushing first brings a failure on buffered output, such as a full disk, into the stream state
  // before it is tested.
  out.flush();
  if (!out) {
    result.message = "CSV を書き出せません";
    return result;
  }
  result.ok = true;
  result.draw_count = read.archive.table.draw_count();
  result.message = Format("%d 回分を書き出しました", result.draw_count);
  return result;
}

}  // namespace tallyroll
