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

int RemoveIn(const std::string& folder, std::time_t before, bool any_name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsLeftoverName(name, any_name)) continue;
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

int RemoveStaleTemporaryFiles(const std::string& folder, std::time_t before) {
  const std::string base = WithSlash(folder);
  return RemoveIn(base, before, false) + RemoveIn(base + "Data/", before, true);
}

}  // namespace tallyroll
