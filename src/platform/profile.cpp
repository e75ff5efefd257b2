#include "platform/profile.h"

#include <optional>
#include <vector>

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// "[name]" -> name, else nullopt.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// "key=value" -> key, value.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return true;
}

std::optional<std::string> Lookup(const std::string& path, std::string_view section,
                                  std::string_view key) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  std::string wanted_section = Utf8ToCp932(section);
  std::string wanted_key = Utf8ToCp932(key);
  bool in_section = false;
  for (const std::string& line : SplitLines(*bytes)) {
    if (auto name = SectionName(line)) {
      in_section = SameIgnoringCase(*name, wanted_section);
      continue;
    }
    std::string_view k, v;
    if (in_section && KeyValue(line, k, v) && SameIgnoringCase(k, wanted_key)) {
      return Cp932ToUtf8(v);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string GetProfileText(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view fallback, std::size_t max_bytes) {
  std::string value = Lookup(path, section, key).value_or(std::string(fallback));
  return max_bytes == 0 ? std::string() : TruncateCp932(value, max_bytes - 1);
}

int GetProfileInteger(const std::string& path, std::string_view section, std::string_view key,
                      int fallback) {
  auto value = Lookup(path, section, key);
  return value ? LeadingInt(*value) : fallback;
}

bool WriteProfileText(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view value) {
  std::vector<std::string> lines;
  if (auto bytes = ReadFileBytes(path)) lines = SplitLines(*bytes);
  const std::string s = Utf8ToCp932(section);
  const std::string k = Utf8ToCp932(key);
  const std::string v = Utf8ToCp932(value);

  // Find the section and, inside it, the key (kept with its stored spelling) or the place
  // after the section's last entry.
  std::optional<std::size_t> insert_at;
  bool in_section = false;
  bool replaced = false;
  for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
    if (auto name = SectionName(lines[i])) {
      if (in_section) break;
      in_section = SameIgnoringCase(*name, s);
      if (in_section) insert_at = i + 1;
      continue;
    }
    if (!in_section) continue;
    std::string_view lk, lv;
    if (KeyValue(lines[i], lk, lv) && SameIgnoringCase(lk, k)) {
      lines[i] = std::string(lk) + "=" + v;
      replaced = true;
    } else if (!Trim(lines[i]).empty()) {
      insert_at = i + 1;
    }
  }
  if (!replaced) {
    if (insert_at) {
      lines.insert(lines.begin() + static_cast<long>(*insert_at), k + "=" + v);
    } else {
      lines.push_back("[" + s + "]");
      lines.push_back(k + "=" + v);
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return WriteFileAtomically(path, out);
}

}  // namespace tallyroll
