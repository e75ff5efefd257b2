// The path functions that are the same on every system.
#include "platform/paths.h"

#include <random>

#include "platform/fileio.h"

namespace tallyroll {
namespace {

#ifdef _WIN32
constexpr char kSeparators[] = "/\\";
#else
constexpr char kSeparators[] = "/";
#endif

// The folder with a separator at its end, ready for a name.
std::string FolderPrefix(std::string folder) {
  // An empty folder stays empty, so a name put after it is relative to the current folder and not
  // to the root.
  if (!folder.empty() && folder.find_last_of(kSeparators) != folder.size() - 1) folder += '/';
  return folder;
}

}  // namespace

const char* ProgramName() {
  return "Tallyroll";
}

// Walks both strings once and remembers only the latest '*'. On a mismatch that star takes one
// more character and matching resumes after it. "*ab" against "aab": the star first takes nothing,
// 'a' matches, 'b' fails on the second 'a'; the star then takes one character and "ab" matches the
// rest.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so pattern left over other than stars means no match: "a?" fails on "a".
  return p == pattern.size();
}

std::string UniqueTempName(const std::string& folder) {
  static std::mt19937_64 rng(std::random_device{}());
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::string base = FolderPrefix(folder);
  for (;;) {
    std::string name = "tr";
    // The size of kChars counts its closing zero byte; without the - 1 that byte could end up in a
    // name.
    for (int i = 0; i < 8; ++i) name += kChars[rng() % (sizeof kChars - 1)];
    if (!FileExists(base + name)) return name;
  }
}

int DeleteMatching(const std::string& folder, const std::string& pattern) {
  const std::string base = FolderPrefix(folder);
  int deleted = 0;
  // A folder that cannot be read counts as empty and gives 0. The names are collected before the
  // first removal, so deleting does not disturb the loop.
  for (const std::string& name : FolderEntries(folder).value_or(std::vector<std::string>{})) {
    if (!WildcardMatch(pattern, name) || IsDirectory(base + name)) continue;
    // A file that cannot be removed is left out of the count, and the loop goes on.
    if (RemoveFile(base + name)) ++deleted;
  }
  return deleted;
}

bool AnyFileMatching(const std::string& folder, const std::string& pattern) {
  const std::string base = FolderPrefix(folder);
  for (const std::string& name : FolderEntries(folder).value_or(std::vector<std::string>{})) {
    if (WildcardMatch(pattern, name) && IsRegularFile(base + name)) return true;
  }
  return false;
}

std::string ExecutableFolder() {
  const std::string exe = ExecutablePath();
  const std::size_t separator = exe.find_last_of(kSeparators);
  // The separator is cut off and '/' put back, so "/tool" gives "/" and "/opt/bin/tool" gives
  // "/opt/bin/".
  return separator == std::string::npos ? "./" : exe.substr(0, separator) + "/";
}

namespace {
// share/tallyroll as the build lays it out beside the programs.
std::string BuildTreeDataFolder() {
  return ExecutableFolder() + "share/tallyroll/";
}
}  // namespace

bool RunFromBuildFolder() {
  return IsDirectory(BuildTreeDataFolder());
}

std::string ShippedDataFolder() {
  if (RunFromBuildFolder()) return BuildTreeDataFolder();
  return FolderPrefix(ExecutableFolder() + TALLYROLL_DATA_FROM_BIN);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  // A path that ends in a separator gives an empty name: "a/b/" gives "".
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace tallyroll
