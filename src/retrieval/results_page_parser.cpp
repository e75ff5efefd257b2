/*
 * Gathers draws in two stages, with a CP932 text file between them. ParsePage walks the XML tree
 * of one page and appends the matching cells, separated by "|", to that file; it can run for many
 * pages after OpenCellLines. BuildRecords then reads the file back, turns each line into a
 * DrawResult through ParseCellLine and sorts the records, which Find relies on. It also closes the
 * file, so later pages add nothing until OpenCellLines is called again.
 */
#include "retrieval/results_page_parser.h"

#include <algorithm>

#include "platform/fileio.h"
#include "platform/text.h"
#include "platform/xmldom.h"
#include "store/draw_record.h"

namespace tallyroll {
namespace {

constexpr std::string_view kLabelClass = "txtAC vAM";
constexpr std::string_view kValueClass = "txtAR vAM";
constexpr std::string_view kCarryOverLabel = "キャリーオーバー";
constexpr std::string_view kLineEnd = "\r\n";

// One pass over the text, so that a cell of millions of commas costs millions of steps.
std::string RemoveAll(std::string_view text, std::string_view what) {
  std::string out;
  out.reserve(text.size());
  // Removing "," from "1,234,500" gives "1234500". The text to remove must not be empty, or the
  // position would never advance.
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, what.size()) == what) {
      at += what.size();
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Empty pieces are dropped, so "a||b|" gives just "a" and "b". An empty cell therefore moves
  // every later field of its line down by one index.
  while (start <= line.size()) {
    std::size_t end = line.find('|', start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// year "年" month "月" day "日"; day 0 when a marker is missing, which no merge accepts.
OleDateTime ParseDrawDate(std::string_view text) {
  // For "2008年10月2日" the three pieces are "2008", "10" and "2". Each marker is searched for after
  // the previous one, so they must come in this order.
  const std::size_t year_end = text.find("年");
  if (year_end == std::string_view::npos) return OleDateTime(0.0);
  const std::size_t month_start = year_end + std::string_view("年").size();
  const std::size_t month_end = text.find("月", month_start);
  if (month_end == std::string_view::npos) return OleDateTime(0.0);
  const std::size_t day_start = month_end + std::string_view("月").size();
  const std::size_t day_end = text.find("日", day_start);
  if (day_end == std::string_view::npos) return OleDateTime(0.0);
  return DrawDateOf(LeadingInt(text.substr(0, year_end)),
                    LeadingInt(text.substr(month_start, month_end - month_start)),
                    LeadingInt(text.substr(day_start, day_end - day_start)));
}

double Amount(std::string_view text) {
  return LeadingNumber(RemoveAll(text, ","));
}

// A number cell holds digits (after blanks and an optional sign) or says "該当なし" (none).
bool ReadsAsNumber(std::string_view text, bool none_allowed) {
  const std::string_view t = Trim(text);
  if (none_allowed && t == "該当なし") return true;
  // Skips one sign, so "-5" passes on its digit while a lone "-" fails. Only the first digit is
  // checked; what follows it is not.
  const std::size_t at = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  return at < t.size() && t[at] >= '0' && t[at] <= '9';
}

}  // namespace

DrawResult ParseCellLine(std::string_view line) {
  const std::vector<std::string_view> f = Fields(line);
  // A short line gives empty text for the fields it lacks, which the checks below then report as
  // unreadable.
  auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string_view(); };
  DrawResult r;
  // Drawn numbers must be there; units and amounts may say 該当なし; amounts lose their commas.
  enum Cell { kDrawn, kUnits, kAmount };
  auto check = [&](std::size_t i, const std::string& what, Cell cell) {
    // Only the first bad cell is kept, so the order of the calls decides which one the user is
    // told about.
    if (!r.unreadable.empty()) return;
    const std::string text = cell == kAmount ? RemoveAll(field(i), ",") : std::string(field(i));
    if (ReadsAsNumber(text, cell != kDrawn)) return;
    r.unreadable = Format("%s \"%s\"", what.c_str(), TruncateCp932(field(i), 40).c_str());
  };
  // "第432回" is reduced to "432" before it is read.
  r.draw_number = LeadingInt(RemoveAll(RemoveAll(field(1), "第"), "回"));
  if (f.size() > 3) r.draw_date = ParseDrawDate(field(3));
  for (int i = 0; i < 6; ++i) {
    r.main_numbers[i] = LeadingInt(field(5 + i));
    check(5 + i, "本数字", kDrawn);
  }
  r.bonus_number = LeadingInt(field(12));
  check(12, "ボーナス数字", kDrawn);
  for (int g = 0; g < 5; ++g) {
    // Each grade starts three fields after the one before: grade 1 has its units in field 14 and
    // its amount in 15, grade 5 has them in 26 and 27. The third field of each group is not read.
    r.grades[g].units = LeadingInt(field(14 + 3 * g));
    r.grades[g].amount = Amount(field(15 + 3 * g));
    const std::string grade = Format("%d等", g + 1);
    check(14 + 3 * g, grade + "の口数", kUnits);
    check(15 + 3 * g, grade + "の賞金", kAmount);
  }
  r.carryover = Amount(field(31));
  check(31, "キャリーオーバー", kAmount);
  return r;
}

ResultsPageParser::~ResultsPageParser() {
  if (cell_lines_) std::fclose(cell_lines_);
}

bool ResultsPageParser::OpenCellLines(const std::string& path) {
  if (cell_lines_) std::fclose(cell_lines_);
  cell_lines_ = CreateFreshFile(path, "w+b");
  return cell_lines_ != nullptr;
}

void ResultsPageParser::SetSource(const std::string& path) {
  source_ = path;
}

void ResultsPageParser::ParsePage() {
  const auto document = XmlDocument::LoadFile(source_);
  // Without an open cell-lines file there is nowhere to write, so the page is skipped just like
  // one that does not load.
  if (!document || !cell_lines_) return;
  Visit(*document->document_element());
  std::fflush(cell_lines_);
}

void ResultsPageParser::Append(std::string_view utf8) {
  const std::string bytes = Utf8ToCp932(utf8);
  std::fwrite(bytes.data(), 1, bytes.size(), cell_lines_);
}

// Goes depth first through the tree, so cells are written in document order, which gives the
// fields their indexes.
void ResultsPageParser::Visit(const XmlNode& node) {
  if (node.name() == "td" || node.name() == "th") {
    for (const XmlAttribute& attribute : node.attributes()) {
      if (attribute.base_name != "class") continue;
      if (attribute.text != kLabelClass && attribute.text != kValueClass) continue;
      std::string text = node.text();
      // A line break inside a cell would split the draw's line; it reads as a blank.
      std::replace(text.begin(), text.end(), '\r', ' ');
      std::replace(text.begin(), text.end(), '\n', ' ');
      if (attribute.text == kLabelClass) {
        // A label such as "第432回" opens a new draw, so the values after it are again joined with
        // "|".
        if (text.find("第") != std::string::npos && text.find("回") != std::string::npos) {
          line_end_flag_ = 0;
        }
        // The carry-over amount is the last field of a draw. The flag makes the value cell after
        // this label end the line, and it stays set until the next draw label, even across pages.
        if (text == kCarryOverLabel) line_end_flag_ = 1;
        Append(text);
        Append("|");
      } else {
        Append(text);
        Append(line_end_flag_ == 1 ? kLineEnd : "|");
      }
    }
  }
  for (const auto& child : node.children()) Visit(*child);
}

void ResultsPageParser::BuildRecords() {
  newest_draw_number_ = -1;
  if (!cell_lines_) return;
  std::string all;
  // A stream open for update must be repositioned between writing and reading; this also goes back
  // to the first line.
  std::rewind(cell_lines_);
  char buffer[8192];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, cell_lines_)) > 0;) {
    all.append(buffer, n);
  }
  std::fclose(cell_lines_);
  cell_lines_ = nullptr;

  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    const std::size_t next = end == std::string::npos ? all.size() : end + 1;
    if (end == std::string::npos) end = all.size();
    std::string_view line(all.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Converted before ParseCellLine splits it, because the byte of "|" can also be the second
    // byte of a CP932 character.
    auto record = std::make_unique<DrawResult>(ParseCellLine(Cp932ToUtf8(line)));
    newest_draw_number_ = std::max(newest_draw_number_, record->draw_number);
    records_.push_back(std::move(record));
    start = next;
  }
  // Stable, so records of the same draw keep the order in which their pages were parsed.
  std::stable_sort(records_.begin(), records_.end(),
                   [](const auto& a, const auto& b) { return a->draw_number < b->draw_number; });
}

const DrawResult* ResultsPageParser::Find(int draw_number) const {
  // Gives the first record not below the number, so of a draw found on two pages the one parsed
  // first is returned.
  auto it = std::lower_bound(
      records_.begin(), records_.end(), draw_number,
      [](const std::unique_ptr<DrawResult>& r, int number) { return r->draw_number < number; });
  return it != records_.end() && (*it)->draw_number == draw_number ? it->get() : nullptr;
}

void ResultsPageParser::Destroy(const std::function<void()>& per_record) {
  for (auto& record : records_) {
    // Called before the record is freed; an empty function is skipped.
    if (per_record) per_record();
    record.reset();
  }
  records_.clear();
  records_.shrink_to_fit();
  if (cell_lines_) {
    std::fclose(cell_lines_);
    cell_lines_ = nullptr;
  }
  source_.clear();
}

}  // namespace tallyroll
