#include "platform/profile.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// Sections and keys compare byte by byte with ASCII letters folded, as they always have (the
// bytes are CP932, so a trail byte in 'A'..'Z' folds too).
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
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

// A profile file parsed once into its sections, with an index of every section name and of
// every key in each section, so that a read or a write costs one look-up, not a pass over the
// file. Keys added by writes are kept apart and written after the section's last entry.
class ProfileText {
 public:
  static ProfileText Parse(std::string_view text) {
    ProfileText profile;
    profile.sections_.emplace_back();  // the lines before the first section
    for (std::string_view line : SplitLines(text)) {
      if (auto name = SectionName(line)) {
        profile.by_name_[Folded(*name)].push_back(profile.sections_.size());
        Section& section = profile.sections_.emplace_back();
        section.header = std::string(line);
        section.named = true;
        continue;
      }
      Section& section = profile.sections_.back();
      section.body.emplace_back(line);
      if (!Trim(line).empty()) section.insert_at = section.body.size();
      std::string_view k, v;
      if (section.named && KeyValue(line, k, v)) {
        section.keys.emplace(Folded(k), LineRef{false, section.body.size() - 1});
      }
    }
    return profile;
  }

  // CP932 section, key; the value as stored.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const {
    auto named = by_name_.find(Folded(section));
    if (named == by_name_.end()) return std::nullopt;
    const std::string folded_key = Folded(key);
    for (std::size_t index : named->second) {
      const Section& s = sections_[index];
      auto found = s.keys.find(folded_key);
      if (found == s.keys.end()) continue;
      std::string_view k, v;
      KeyValue(s.Line(found->second), k, v);
      return std::string(v);
    }
    return std::nullopt;
  }

  // Replaced in place in the first section of the name (keeping the stored spelling of the
  // key), else added after that section's last entry, else a new section at the end.
  void Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string folded_section = Folded(section);
    auto named = by_name_.find(folded_section);
    if (named == by_name_.end()) {
      named = by_name_.emplace(folded_section, std::vector<std::size_t>{sections_.size()}).first;
      Section& created = sections_.emplace_back();
      created.header = "[" + std::string(section) + "]";
      created.named = true;
    }
    Section& s = sections_[named->second.front()];
    const std::string folded_key = Folded(key);
    if (auto found = s.keys.find(folded_key); found != s.keys.end()) {
      std::string& line = s.Line(found->second);
      std::string_view k, v;
      KeyValue(line, k, v);
      line = std::string(k) + "=" + std::string(value);
      return;
    }
    s.added.push_back(std::string(key) + "=" + std::string(value));
    s.keys.emplace(folded_key, LineRef{true, s.added.size() - 1});
  }

  std::string Serialize() const {
    std::string out;
    auto put = [&out](const std::string& line) {
      out += line;
      out += "\r\n";
    };
    for (const Section& s : sections_) {
      if (s.named) put(s.header);
      for (std::size_t i = 0; i < s.insert_at; ++i) put(s.body[i]);
      for (const std::string& line : s.added) put(line);
      for (std::size_t i = s.insert_at; i < s.body.size(); ++i) put(s.body[i]);
    }
    return out;
  }

 private:
  struct LineRef {
    bool added = false;
    std::size_t index = 0;
  };
  struct Section {
    std::string header;  // the "[name]" line as written
    bool named = false;  // false for the lines before the first section
    std::vector<std::string> body;
    std::size_t insert_at = 0;                      // after the last line that is not blank
    std::vector<std::string> added;                 // written at insert_at
    std::unordered_map<std::string, LineRef> keys;  // folded key -> its first line
    const std::string& Line(LineRef ref) const {
      return ref.added ? added[ref.index] : body[ref.index];
    }
    std::string& Line(LineRef ref) { return ref.added ? added[ref.index] : body[ref.index]; }
  };
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_name_;  // in file order
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct LoadedProfile {
  ReadStatus status = ReadStatus::kMissing;
  ProfileText text;
  // A file saved as UTF-8 (valid UTF-8 with other than ASCII in it, or a BOM) stays UTF-8,
  // with its BOM when it had one; every other file is CP932.
  bool utf8 = false;
  bool bom = false;
  // A file that is there but cannot be read must never be written over.
  bool writable() const { return status == ReadStatus::kOk || status == ReadStatus::kMissing; }
  // The program's UTF-8 text in the file's encoding, and back.
  std::string ToFile(std::string_view text) const {
    return utf8 ? std::string(text) : Utf8ToCp932(text);
  }
  std::string FromFile(std::string_view bytes) const {
    return utf8 ? std::string(bytes) : Cp932ToUtf8(bytes);
  }
};

std::string BytesOf(const LoadedProfile& profile) {
  std::string bytes = profile.text.Serialize();
  if (profile.bom) bytes.insert(0, kUtf8Bom);
  return bytes;
}

// A file written is always one that can be read back.
bool Save(const std::string& path, const LoadedProfile& profile) {
  const std::string bytes = BytesOf(profile);
  if (bytes.size() > kMaxProfileBytes) return false;
  // A new file is made writable by its owner only, whatever the umask, so that the program
  // never refuses the settings it wrote itself; the rewrite keeps the mode of the file.
  const bool created = !NameTaken(path) && CreateOwnFile(path);
  if (WriteFileAtomically(path, bytes)) return true;
  if (created) RemoveFile(path);
  return false;
}

LoadedProfile Parse(std::string_view file_bytes);

LoadedProfile Load(const std::string& path) {
  FileRead read = ReadRegularFile(path, kMaxProfileBytes);
  if (!read.ok()) {
    LoadedProfile failed;
    failed.status = read.status;
    return failed;
  }
  return Parse(read.bytes);
}

LoadedProfile Parse(std::string_view file_bytes) {
  LoadedProfile loaded;
  loaded.status = ReadStatus::kOk;
  std::string_view bytes = file_bytes;
  const bool bom = bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  if (bom) bytes.remove_prefix(kUtf8Bom.size());
  if (IsValidUtf8(bytes) &&
      (bom || std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }))) {
    loaded.utf8 = true;
    loaded.bom = bom;
  } else {
    bytes = file_bytes;  // a BOM before text that is no UTF-8 is the CP932 file's own bytes
  }
  loaded.text = ProfileText::Parse(bytes);
  return loaded;
}

std::optional<std::string> Find(const LoadedProfile& profile, std::string_view section,
                                std::string_view key) {
  auto value = profile.text.Find(profile.ToFile(section), profile.ToFile(key));
  if (!value) return std::nullopt;
  return profile.FromFile(*value);
}

// Writes the value unless the file already holds it: a value the program read and writes back
// unchanged keeps its bytes, even those that do not decode. True when the text changed.
bool Set(LoadedProfile& profile, std::string_view section, std::string_view key,
         std::string_view value) {
  if (auto stored = Find(profile, section, key); stored && *stored == value) return false;
  profile.text.Set(profile.ToFile(section), profile.ToFile(key), profile.ToFile(value));
  return true;
}

// The file being written in one batch, if `path` is that file.
struct Batch {
  std::string path;
  LoadedProfile profile;
  bool dirty = false;
};
std::unique_ptr<Batch>& TheBatch() {
  static std::unique_ptr<Batch> batch;
  return batch;
}
// The batches a MemoryProfile stands in for while it lives, innermost last.
std::vector<std::unique_ptr<Batch>>& SuspendedBatches() {
  static std::vector<std::unique_ptr<Batch>> suspended;
  return suspended;
}
Batch* BatchFor(const std::string& path) {
  Batch* batch = TheBatch().get();
  return batch && batch->path == path ? batch : nullptr;
}

std::optional<std::string> Lookup(const std::string& path, std::string_view section,
                                  std::string_view key) {
  if (Batch* batch = BatchFor(path)) return Find(batch->profile, section, key);
  return Find(Load(path), section, key);
}

}  // namespace

ReadStatus ProfileFileStatus(const std::string& path) {
  if (Batch* batch = BatchFor(path)) return batch->profile.status;
  return ReadRegularFile(path, kMaxProfileBytes).status;
}

std::string GetProfileText(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view fallback, std::size_t max_bytes) {
  std::string value = Lookup(path, section, key).value_or(std::string(fallback));
  if (max_bytes == kWholeProfileValue) return value;
  return max_bytes == 0 ? std::string() : TruncateCp932(value, max_bytes - 1);
}

int GetProfileInteger(const std::string& path, std::string_view section, std::string_view key,
                      int fallback) {
  auto value = Lookup(path, section, key);
  return value ? LeadingInt(*value) : fallback;
}

bool WriteProfileText(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view value) {
  if (Batch* batch = BatchFor(path)) {
    if (Set(batch->profile, section, key, value)) batch->dirty = true;
    return true;
  }
  LoadedProfile profile = Load(path);
  if (!profile.writable()) return false;
  if (!Set(profile, section, key, value) && profile.status == ReadStatus::kOk) return true;
  return Save(path, profile);
}

ProfileBatch::ProfileBatch(const std::string& path) {
  if (TheBatch()) return;  // an outer batch already collects the writes
  TheBatch() = std::make_unique<Batch>(Batch{path, Load(path), false});
  owner_ = true;
}

ProfileBatch::~ProfileBatch() {
  Commit();
}

bool ProfileBatch::Commit() {
  if (!owner_) return true;
  owner_ = false;
  std::unique_ptr<Batch> batch = std::move(TheBatch());
  if (!batch->dirty) return true;
  return batch->profile.writable() && Save(batch->path, batch->profile);
}

MemoryProfile::MemoryProfile(std::string_view bytes) {
  // A name no path can be: reads and writes of it never reach a file.
  name_ = std::string("\0memory-profile", 15);
  SuspendedBatches().push_back(std::move(TheBatch()));
  TheBatch() = std::make_unique<Batch>(Batch{name_, Parse(bytes), false});
}

MemoryProfile::~MemoryProfile() {
  TheBatch() = std::move(SuspendedBatches().back());
  SuspendedBatches().pop_back();
}

std::string MemoryProfile::Bytes() const {
  const Batch* batch = TheBatch().get();
  return batch && batch->path == name_ ? BytesOf(batch->profile) : std::string();
}

}  // namespace tallyroll
