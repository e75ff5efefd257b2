#include "platform/profile.h"

#include <memory>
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

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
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

// The lines of a file being written in one batch, if `path` is that file.
struct Batch {
  std::string path;
  std::vector<std::string> lines;
  bool dirty = false;
};
std::unique_ptr<Batch>& TheBatch() {
  static std::unique_ptr<Batch> batch;
  return batch;
}
Batch* ActiveBatch() {
  return TheBatch().get();
}

std::vector<std::string> LoadLines(const std::string& path) {
  if (Batch* batch = ActiveBatch(); batch && batch->path == path) return batch->lines;
  auto bytes = ReadFileBytes(path);
  return bytes ? Lines(*bytes) : std::vector<std::string>{};
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return WriteFileAtomically(path, out);
}

std::optional<std::string> Lookup(const std::string& path, std::string_view section,
                                  std::string_view key) {
  if (!ActiveBatch() || ActiveBatch()->path != path) {
    if (!FileExists(path)) return std::nullopt;
  }
  const std::vector<std::string> lines = LoadLines(path);
  std::string wanted_section = Utf8ToCp932(section);
  std::string wanted_key = Utf8ToCp932(key);
  bool in_section = false;
  for (const std::string& line : lines) {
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

// Sets the key in the lines: replaced in place (keeping the stored spelling of the key), else
// added after the section's last entry, else a new section at the end.
void SetKey(std::vector<std::string>& lines, std::string_view section, std::string_view key,
            std::string_view value) {
  const std::string s = Utf8ToCp932(section);
  const std::string k = Utf8ToCp932(key);
  const std::string v = Utf8ToCp932(value);
  std::optional<std::size_t> insert_at;
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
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
      return;
    }
    if (!Trim(lines[i]).empty()) insert_at = i + 1;
  }
  if (insert_at) {
    lines.insert(lines.begin() + static_cast<long>(*insert_at), k + "=" + v);
  } else {
    lines.push_back("[" + s + "]");
    lines.push_back(k + "=" + v);
  }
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
  if (Batch* batch = ActiveBatch(); batch && batch->path == path) {
    SetKey(batch->lines, section, key, value);
    batch->dirty = true;
    return true;
  }
  std::vector<std::string> lines = LoadLines(path);
  SetKey(lines, section, key, value);
  return SaveLines(path, lines);
}

ProfileBatch::ProfileBatch(const std::string& path) {
  if (ActiveBatch()) return;  // an outer batch already collects the writes
  auto batch = std::make_unique<Batch>(Batch{path, LoadLines(path), false});
  TheBatch() = std::move(batch);
  owner_ = true;
}

ProfileBatch::~ProfileBatch() {
  Commit();
}

bool ProfileBatch::Commit() {
  if (!owner_) return true;
  owner_ = false;
  std::unique_ptr<Batch> batch = std::move(TheBatch());
  return !batch->dirty || SaveLines(batch->path, batch->lines);
}

}  // namespace tallyroll
