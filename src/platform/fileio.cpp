#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tallyroll {
namespace {
long long& FailAfter() {
  static long long fail_after = -1;
  return fail_after;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t limit = bytes.size();
  bool inject = FailAfter() >= 0 && static_cast<unsigned long long>(FailAfter()) < bytes.size();
  if (inject) limit = static_cast<std::size_t>(FailAfter());
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return !inject;
}
}  // namespace

void SetWriteFailureAfter(long long bytes) {
  FailAfter() = bytes;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(buffer).str();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::filesystem::path target(path);
  // ".name.XXXXXX" beside the file, built by appending (GCC 12 misreads "." + name + "..."
  // in an optimised build as an overlapping copy).
  std::string hidden(1, '.');
  hidden.append(target.filename().string()).append(".XXXXXX");
  std::string tmp =
      target.parent_path().empty() ? hidden : (target.parent_path() / hidden).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    // Keep the permissions of the file being replaced; new files get the usual 0644 less umask.
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::chmod(tmp.c_str(), mode);
    ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path) {
  if (std::remove(path.c_str()) == 0) return true;
  return !FileExists(path);
}

bool CopyFileBytes(const std::string& from, const std::string& to) {
  auto bytes = ReadFileBytes(from);
  return bytes && WriteFileAtomically(to, *bytes);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return IsDirectory(path);
}

}  // namespace tallyroll
