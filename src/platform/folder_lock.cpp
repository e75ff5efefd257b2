#include "platform/folder_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/fileio.h"
#include "platform/paths.h"

namespace tallyroll {
namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// "." + name + "." + at least six more characters: the temporary file of an atomic rewrite.
bool IsTemporaryOf(const std::string& entry, const char* name) {
  const std::string prefix = std::string(".") + name + ".";
  return entry.size() >= prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

int RemoveIn(const std::string& folder, std::time_t before, bool any_name) {
  static const char* const kProgramFiles[] = {"loto6.arc", "Tallyroll.ini", "app.txt",
                                              "rowvalue.bin"};
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    bool ours = false;
    if (any_name) {
      // In the work folder every file is the program's: any "." + name + ".XXXXXX".
      const std::size_t dot = name.rfind('.');
      ours = name.size() > 8 && name[0] == '.' && dot != std::string::npos && dot > 1 &&
             name.size() - dot - 1 >= 6;
    } else {
      for (const char* file : kProgramFiles) ours = ours || IsTemporaryOf(name, file);
      // The downloads of a fetch: "loto6.arc.fetch." and mkstemp's six characters.
      static const std::string kFetchFile = "loto6.arc.fetch.";
      ours = ours || (name.size() == kFetchFile.size() + 6 && name.starts_with(kFetchFile));
    }
    if (!ours) continue;
    const std::string path = folder + name;
    struct stat st {};
    // Only regular files, never through a link, and only those older than the lock.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_mtime >= before) {
      continue;
    }
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

bool FolderLock::Take(const std::string& folder, Mode mode) {
  Release();
  message_.clear();
  const std::string path = WithSlash(folder) + kLockFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  int error = errno;
  if (fd < 0 && (error == EACCES || error == EROFS || error == EPERM)) {
    // flock does not care how the file is open: a lock file this user may only read is
    // locked through a read-only descriptor.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    error = errno;
    // A folder this program cannot write and that has no lock file it can open: it cannot
    // write here either, so there is nothing to keep apart. In a folder it can write, a lock
    // it cannot take would leave it running beside the lock's holder: refused below.
    if (fd < 0 && (error == ENOENT || error == EACCES) && !FolderWritable(folder)) {
      taken_at_ = std::time(nullptr);
      unlocked_ = true;
      return true;
    }
  }
  if (fd < 0) {
    message_ = "ロックファイル " + path + " を開けません: " + std::strerror(error);
    if (error == EACCES || error == EPERM) {
      message_ +=
          "\n他のユーザーが残したファイルです。そのユーザーのTallyrollが動いていなければ、"
          "このファイルを削除してください (rm " +
          path + ")。";
    }
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    message_ = "ロックファイル " + path + " が通常のファイルではありません";
    return false;
  }
  if (::flock(fd, (mode == Mode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    message_ = error == EWOULDBLOCK
                   ? FolderInUseMessage(WithSlash(folder))
                   : "ロックファイル " + path + " をロックできません: " + std::strerror(error);
    return false;
  }
  fd_ = fd;
  taken_at_ = std::time(nullptr);
  return true;
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
  unlocked_ = false;
}

std::string FolderInUseMessage(const std::string& folder) {
  return "プログラムフォルダ " + folder + " は、他のTallyrollが使用中です。";
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::time_t before) {
  const std::string base = WithSlash(folder);
  return RemoveIn(base, before, false) + RemoveIn(base + "Data/", before, true);
}

bool TakeProgramFolder(FolderLock& lock, FolderLock::Mode mode) {
  if (!lock.Take(ProgramFolder(), mode)) return false;
  if (mode == FolderLock::Mode::kExclusive && lock.held()) {
    RemoveStaleTemporaryFiles(ProgramFolder(), lock.taken_at());
  }
  if (ProgramFolderIsDefault()) SeedShippedArchive(ProgramFolder());
  return true;
}

}  // namespace tallyroll
