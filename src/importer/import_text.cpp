/*
 * Decodes imported files to UTF-8 and reads the number, payout and date forms found in them.
 * DecodeImportText comes first, as the other helpers compare UTF-8 byte sequences; SplitCsvFields
 * then cuts a line into fields for the parsers. The parsers narrow and trim their input again, so
 * they also work on text that did not come from the splitter. They report failure through their
 * return value, and an output argument may have been changed by then, so use it only after
 * success.
 */
#include "importer/import_text.h"

#include <charconv>
#include <cmath>

#include "platform/text.h"
#include "store/draw_record.h"

namespace tallyroll {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence at `i`, or 0 when it is not well formed.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
  // A sequence cut off by the end of the text counts as malformed, as does a byte that cannot
  // start one.
  if (n == 0 || i + n > s.size()) return 0;
  if (n == 2 && c < 0xC2) return 0;  // overlong
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = Utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// One pass over the text: a cell of a million separators costs a million steps, not their
// square.
void RemoveAll(std::string& s, std::string_view what) {
  // Compacts in place: kept never passes at, so no unread byte is overwritten. `what` must not be
  // empty, or the loop would match without advancing.
  std::size_t kept = 0;
  for (std::size_t at = 0; at < s.size();) {
    if (s.compare(at, what.size(), what) == 0) {
      at += what.size();
    } else {
      s[kept++] = s[at++];
    }
  }
  s.resize(kept);
}

// Leaves s unchanged when it returns false, so callers can try one suffix after another.
bool StripSuffix(std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  s.erase(s.size() - suffix.size());
  return true;
}

bool StripPrefix(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// A year, "元" for the first year of an era.
bool ParseYear(std::string_view text, int& year) {
  if (text == "元") {
    year = 1;
    return true;
  }
  return ParseWholeNumber(text, year);
}

}  // namespace

bool DecodeImportText(std::string_view bytes, std::string& text) {
  // NUL is valid UTF-8 and would pass the checks below, so binary data has to be turned away here.
  if (bytes.find('\0') != std::string_view::npos) return false;
  // A byte-order mark settles the encoding: if the rest is not UTF-8, the file is refused without
  // trying CP932. The mark is removed, or it would stick to the first field and hide the header
  // title.
  if (bytes.substr(0, kBom.size()) == kBom) {
    bytes.remove_prefix(kBom.size());
    if (!IsUtf8(bytes)) return false;
    text.assign(bytes);
    return true;
  }
  // UTF-8 is tried before CP932 because its strict byte patterns make a false match unlikely,
  // while many UTF-8 sequences also decode as CP932. Plain ASCII reads the same either way.
  if (IsUtf8(bytes)) {
    text.assign(bytes);
    return true;
  }
  text = Cp932ToUtf8(bytes);
  // Bytes CP932 cannot decode come back as U+FFFD: then this is no CP932 text either.
  return text.find("\xEF\xBF\xBD") == std::string::npos;
}

std::string ToHalfWidth(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (c0 == 0xEF && i + 2 < s.size()) {
      const auto c1 = static_cast<unsigned char>(s[i + 1]);
      const auto c2 = static_cast<unsigned char>(s[i + 2]);
      // U+FF01..U+FF3F are EF BC 81..BF, U+FF40..U+FF5E are EF BD 80..9E.
      if (c1 == 0xBC && c2 >= 0x81 && c2 <= 0xBF) {
        // For example "１", U+FF11, is EF BC 91: 0x91 - 0x81 + 0x21 = 0x31, which is '1'.
        out.push_back(static_cast<char>(c2 - 0x81 + 0x21));
        i += 3;
        continue;
      }
      if (c1 == 0xBD && c2 >= 0x80 && c2 <= 0x9E) {
        out.push_back(static_cast<char>(c2 - 0x80 + 0x60));
        i += 3;
        continue;
      }
    }
    if (c0 == 0xE3 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        static_cast<unsigned char>(s[i + 2]) == 0x80) {
      out.push_back(' ');  // U+3000
      i += 3;
      continue;
    }
    // Other characters are copied byte by byte. That cannot go out of step, because 0xEF and 0xE3
    // never occur as continuation bytes in UTF-8.
    out.push_back(s[i]);
    ++i;
  }
  return out;
}

// Narrowing happens after the split, so a full-width comma or quote is content and does not divide
// fields. "9,400円" in quotes stays one field. A blank line gives one empty field, never an empty
// list, and an unclosed quote runs to the end of the line.
std::vector<std::string> SplitCsvFields(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          field.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field.push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::string(Trim(ToHalfWidth(field))));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  fields.push_back(std::string(Trim(ToHalfWidth(field))));
  return fields;
}

bool ParseWholeNumber(std::string_view text, int& value) {
  std::string s = ToHalfWidth(text);
  std::string_view t = Trim(s);
  // from_chars would accept a minus sign, hence the test for a leading digit. The end test below
  // refuses "12a", and a number too large for int fails through ec.
  if (t.empty() || t.front() < '0' || t.front() > '9') return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size();
}

bool ParseDrawNumber(std::string_view text, int& value) {
  std::string s(Trim(ToHalfWidth(text)));
  std::string_view t = s;
  StripPrefix(t, "第");
  // 第 and 回 are each optional, so "第415回", "415回" and "415" all give 415.
  std::string rest(t);
  StripSuffix(rest, "回");
  return ParseWholeNumber(rest, value);
}

bool ParsePayout(std::string_view text, double& value) {
  std::string s(Trim(ToHalfWidth(text)));
  if (s.empty() || s == "該当なし" || s == "-") {
    value = 0.0;
    return true;
  }
  // "9,400円" loses its comma, then the 円, and leaves 9400. At most one unit is removed, so "8口円"
  // is refused.
  RemoveAll(s, ",");
  if (!StripSuffix(s, "口")) StripSuffix(s, "円");
  s = std::string(Trim(s));
  if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  // The fixed format knows no exponent: "1e5" stops at the e and fails the end test.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

OleDateTime ParseDrawDay(std::string_view text) {
  std::string s(Trim(ToHalfWidth(text)));
  std::string_view t = s;
  // Zero also stands for "no era" in the checks below. 令和8年 gives 2018 + 8 = 2026, and 平成元年 gives
  // 1988 + 1 = 1989.
  int era_start = 0;  // the calendar year before the era's first year
  if (StripPrefix(t, "令和")) {
    era_start = 2018;
  } else if (StripPrefix(t, "平成")) {
    era_start = 1988;
  } else if (StripPrefix(t, "昭和")) {
    era_start = 1925;
  }
  int year = 0, month = 0, day = 0;
  const std::size_t nen = t.find("年");
  if (nen != std::string_view::npos) {
    const std::size_t gatsu = t.find("月", nen);
    const std::size_t nichi = gatsu == std::string_view::npos ? gatsu : t.find("日", gatsu);
    // 日 must end the text, so trailing words make the date invalid. The offsets of 3 below are the
    // UTF-8 lengths of 年 and 月.
    if (nichi == std::string_view::npos || nichi + std::string_view("日").size() != t.size() ||
        !ParseYear(t.substr(0, nen), year) ||
        !ParseWholeNumber(t.substr(nen + 3, gatsu - nen - 3), month) ||
        !ParseWholeNumber(t.substr(gatsu + 3, nichi - gatsu - 3), day)) {
      return OleDateTime::Invalid();
    }
    // Western years need four digits, so a short year such as 26年 is not guessed at; era years
    // start at 1.
    if (era_start == 0 ? year < 1000 : year < 1) return OleDateTime::Invalid();
    year += era_start;
  } else {
    if (era_start != 0) return OleDateTime::Invalid();
    // One separator serves both places: "2000/10-5" has no second slash and is invalid.
    const char sep = t.find('/') != std::string_view::npos ? '/' : '-';
    const std::size_t first = t.find(sep);
    const std::size_t second = first == std::string_view::npos ? first : t.find(sep, first + 1);
    if (second == std::string_view::npos || !ParseWholeNumber(t.substr(0, first), year) ||
        !ParseWholeNumber(t.substr(first + 1, second - first - 1), month) ||
        !ParseWholeNumber(t.substr(second + 1), day) || year < 1000) {
      return OleDateTime::Invalid();
    }
  }
  return DrawDateOf(year, month, day);
}

}  // namespace tallyroll
