/*
 * Appends bytes to a log once the path has proved to be a regular file or absent. A log at the
 * size limit is renamed first, so the open below then creates a fresh one.
 */
#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace tallyroll {

bool AppendToLog(const std::string& path, std::string_view bytes, std::size_t rotate_at) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    if (static_cast<std::size_t>(st.st_size) >= rotate_at) {
      const std::string old = path + ".1";
      struct stat old_st {};
      if (lstat(old.c_str(), &old_st) == 0 && !S_ISREG(old_st.st_mode)) return false;
      if (std::rename(path.c_str(), old.c_str()) != 0) return false;
    }
  }
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Checked again on the descriptor, since the path may have changed hands after lstat.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // write may accept only part of the bytes, so the rest is offered again.
  while (ok && !bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) {
      ok = false;
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return close(fd) == 0 && ok;
}

}  // namespace tallyroll
