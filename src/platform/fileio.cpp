#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/temporary_files.h"

namespace tallyroll {
namespace {

long long& FailAfter() {
  static long long fail_after = -1;
  return fail_after;
}

// Writes everything; `written` counts the bytes of this file so far, for the test hook.
bool WriteAll(int fd, std::string_view bytes, long long& written) {
  std::size_t limit = bytes.size();
  const long long room = FailAfter() - written;
  const bool inject = FailAfter() >= 0 && room < static_cast<long long>(bytes.size());
  if (inject) limit = room > 0 ? static_cast<std::size_t>(room) : 0;
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  written += static_cast<long long>(done);
  return !inject;
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

void SyncFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

void SetWriteFailureAfter(long long bytes) {
  FailAfter() = bytes;
}

ReadStatus ReadRegularFileInPieces(const std::string& path,
                                   const std::function<bool(std::string_view)>& piece,
                                   std::size_t max_bytes, std::uint64_t* file_size) {
  // Non-blocking, so that a FIFO without a writer cannot hold the open; the type is checked on
  // the open descriptor before a single byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnreadable;
  }
  struct stat st {};
  ReadStatus status = ReadStatus::kOk;
  if (::fstat(fd, &st) != 0) {
    status = ReadStatus::kUnreadable;
  } else if (!S_ISREG(st.st_mode)) {
    status = ReadStatus::kNotRegular;
  } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    status = ReadStatus::kTooLarge;
  } else if (file_size) {
    *file_size = static_cast<std::uint64_t>(st.st_size);
  }
  std::size_t total = 0;
  char buffer[65536];
  while (status == ReadStatus::kOk) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = ReadStatus::kUnreadable;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    // A file that grows while it is read is still held to the limit.
    if (total > max_bytes) {
      status = ReadStatus::kTooLarge;
      break;
    }
    if (!piece(std::string_view(buffer, static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return status;
}

ReadStatus CheckRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnreadable;
  struct stat st {};
  const bool stat_ok = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!stat_ok) return ReadStatus::kUnreadable;
  return S_ISREG(st.st_mode) ? ReadStatus::kOk : ReadStatus::kNotRegular;
}

bool ReplaceableName(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return true;  // nothing there (or no folder: Open says so)
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

// --- AtomicFile -------------------------------------------------------------------------------

AtomicFile::~AtomicFile() {
  Discard();
}

bool AtomicFile::Open(const std::string& path) {
  Discard();
  // A device or FIFO at the name would be replaced by the rename (as root, /dev/full itself).
  if (!ReplaceableName(path)) return false;
  std::filesystem::path target(path);
  // ".name.XXXXXX" beside the file, built by appending (GCC 12 misreads "." + name + "..."
  // in an optimised build as an overlapping copy).
  std::string hidden(1, '.');
  hidden.append(target.filename().string()).append(".XXXXXX");
  std::string temp =
      target.parent_path().empty() ? hidden : (target.parent_path() / hidden).string();
  RemoveStaleTemporariesOf(path);
  // mkstemp creates with O_EXCL: a name that is taken (by a link or anything else) is never
  // opened, and the rename later replaces whatever stands at the target's name itself.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  failed_ = false;
  path_ = path;
  temp_ = std::move(temp);
  temp_slot_ = RememberTemporaryFile(temp_);
  written_ = 0;
  started_writeback_ = 0;
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(fd_, bytes, written_)) failed_ = true;
#ifdef __linux__
  // A large file starts on its way to the disk while the rest is still being computed, so that
  // the fsync of Commit waits only for the last piece. A hint only: errors are Commit's.
  constexpr long long kWritebackPiece = 1 << 20;
  if (!failed_ && written_ - started_writeback_ >= kWritebackPiece) {
    ::sync_file_range(fd_, started_writeback_, written_ - started_writeback_,
                      SYNC_FILE_RANGE_WRITE);
    started_writeback_ = written_;
  }
#endif
  return !failed_;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) {
    // Keep the permissions of the file being replaced; new files get 0666 less umask.
    struct stat st {};
    mode_t mode = 0;
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::chmod(temp_.c_str(), mode);
    // Looked at again at the last moment: something else may have taken the name meanwhile.
    ok = ReplaceableName(path_) && std::rename(temp_.c_str(), path_.c_str()) == 0;
  }
  if (!ok) {
    std::remove(temp_.c_str());
    temp_.clear();
    ForgetTemporaryFile(std::exchange(temp_slot_, -1));
    return false;
  }
  temp_.clear();
  ForgetTemporaryFile(std::exchange(temp_slot_, -1));
  // Make the rename itself durable.
  SyncFolder(FolderOf(path_));
  return true;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    std::remove(temp_.c_str());
    temp_.clear();
  }
  ForgetTemporaryFile(std::exchange(temp_slot_, -1));
}

std::FILE* CreateFreshFile(const std::string& path, const char* mode) {
  const bool read_too = std::string_view(mode).find('+') != std::string_view::npos;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return nullptr;
  const int fd =
      ::open(path.c_str(),
             (read_too ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) ::close(fd);
  return file;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool NameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsRegularFileNoFollow(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) {
  return std::remove(path.c_str()) == 0 || !NameTaken(path);
}

bool CreateOwnFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return IsDirectory(path);
}

bool FolderWritable(const std::string& folder) {
  // As the program's own rights decide (not those of the user who started it).
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) &&
         std::filesystem::equivalent(a, b, ec);
}

}  // namespace tallyroll
