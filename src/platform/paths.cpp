#include "platform/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/fileio.h"
#include "platform/folder_trust.h"

namespace tallyroll {
namespace {
// Empty means not set yet, and ProgramFolder then falls back to the executable's folder.
// SetProgramFolder can't store an empty string, since WithSlash turns one into "/".
std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool Writable(const std::string& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}
}  // namespace

const std::string& ProgramFolder() {
  if (Folder().empty()) Folder() = ExecutableFolder();
  return Folder();
}

void SetProgramFolder(std::string folder) {
  Folder() = WithSlash(std::move(folder));
}

std::string ExecutablePath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

namespace {
bool& ChosenByDefault() {
  static bool chosen = false;
  return chosen;
}
}  // namespace

std::string UserDataFolder() {
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    data = std::string(home) + "/.local/share";
  } else {
    // Never a shared folder that another user could have made first: the home the password
    // database gives, or none at all.
    const passwd* user = ::getpwuid(::geteuid());
    if (!user || !user->pw_dir || user->pw_dir[0] != '/') return {};
    data = std::string(user->pw_dir) + "/.local/share";
  }
  return WithSlash(data) + "tallyroll/";
}

namespace {
// Creates the folder and its parents; the folder itself is never made writable for others,
// whatever the umask, so that it is never refused for what this program did.
bool CreateProgramFolder(const std::string& folder, std::string& problem) {
  if (IsDirectory(folder)) return true;
  std::error_code ec;
  std::filesystem::path path(folder);
  if (path.filename().empty()) path = path.parent_path();
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  const int error = errno;
  if (IsDirectory(folder)) return true;  // made by another program meanwhile
  problem =
      "プログラムフォルダ " + WithSlash(folder) + " を作成できません: " + std::strerror(error);
  return false;
}
}  // namespace

std::string ResolveProgramFolder(const std::string& explicit_home, std::string* problem) {
  std::string chosen;
  std::string failure;
  ChosenByDefault() = false;
  if (!explicit_home.empty()) {
    chosen = explicit_home;
  } else if (const char* env = std::getenv("TALLYROLL_HOME"); env && *env) {
    chosen = env;
  } else {
    chosen = RunFromBuildFolder() && Writable(ExecutableFolder()) ? ExecutableFolder()
                                                                  : UserDataFolder();
    ChosenByDefault() = true;
    if (chosen.empty()) {
      failure =
          "ホームフォルダが分かりません (HOME が設定されておらず、ユーザー情報にもありません)。"
          "--home DIR でプログラムフォルダを指定してください。";
    }
  }
  if (failure.empty() && CreateProgramFolder(chosen, failure)) {
    // Absolute once, so that nothing started later (the update program) depends on the
    // working folder.
    // The folder exists now, so its real path can be taken ("..", links and all).
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(chosen, ec);
    if (ec) absolute = std::filesystem::absolute(chosen, ec);
    if (!ec) chosen = absolute.string();
    failure = UntrustedFolderReason(WithSlash(chosen));
    if (failure.empty())
      failure = UntrustedSettingsReason(WithSlash(chosen) + ProgramName() + ".ini");
  }
  if (problem) *problem = failure;
  if (!failure.empty()) return {};
  SetProgramFolder(chosen);
  return ProgramFolder();
}

bool ProgramFolderIsDefault() {
  return ChosenByDefault();
}

bool SeedShippedArchive(const std::string& folder) {
  const std::string archive = WithSlash(folder) + "loto6.arc";
  if (FileExists(archive)) return false;
  const auto bytes = ReadFileBytes(ShippedDataFolder() + "loto6.arc");
  if (!bytes) return false;
  // The temporary file has the atomic rewrite's name, so a killed copy is removed at a later
  // start like any other.
  std::string tmp = WithSlash(folder) + ".loto6.arc.XXXXXX";
  // mkstemp writes the real name into tmp and creates the file there, in the archive's own folder,
  // because link() can't cross file systems.
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  // The umask can only be read by setting it, so it is put back at once. mkstemp gives mode 0600;
  // with a mask of 022 the fchmod below makes it 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A short write counts as failure. The fsync comes before link(), so the archive name appears
  // only once its contents have been flushed.
  bool ok = ::write(fd, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size()) &&
            ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  // close() stands first so that it runs even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  // link() fails when the name exists, so an archive that appeared meanwhile stays.
  ok = ok && ::link(tmp.c_str(), archive.c_str()) == 0;
  ::unlink(tmp.c_str());
  return ok;
}

const char* ProgramExtension() {
  return "";
}

std::optional<std::vector<std::string>> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(WithSlash(folder).c_str());
  if (!dir) return std::nullopt;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return names;
}

}  // namespace tallyroll
