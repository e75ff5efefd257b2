/*
 * Appends bytes to a log that is kept in at most two generations. The name is checked first, a log
 * that has reached `rotate_at` bytes is moved to the name plus ".1" over the earlier one, and only
 * then is the file opened or created, so the new bytes start a fresh log after a move.
 */
#include "platform/append_file.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

// Attributes of the name itself; a link is never taken for the log.
bool PlainFileOrNothing(const std::wstring& path, bool& exists, unsigned long long& size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  size = 0;
  exists = false;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    // A missing file is a good answer, with `exists` left false; other errors stop the append.
    return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
  }
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  exists = true;
  size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

}  // namespace

bool AppendToLog(const std::string& path, std::string_view bytes, std::size_t rotate_at) {
  const std::wstring name = windows::Widen(path);
  bool exists = false;
  unsigned long long size = 0;
  if (!PlainFileOrNothing(name, exists, size)) return false;
  if (exists && size >= rotate_at) {
    const std::wstring old = windows::Widen(path + ".1");
    bool old_exists = false;
    unsigned long long old_size = 0;
    if (!PlainFileOrNothing(old, old_exists, old_size)) return false;
    if (!MoveFileExW(name.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  }
  // Append access alone makes each write land at the end of the file.
  HANDLE file =
      CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  while (ok && !bytes.empty()) {
    DWORD n = 0;
    // WriteFile takes a 32-bit count, so larger input goes out in pieces of at most 1 GiB.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), piece, &n, nullptr) || n == 0) {
      ok = false;
    } else {
      bytes.remove_prefix(n);
    }
  }
  // CloseHandle stands first so that the handle is closed after a failed write too.
  return CloseHandle(file) && ok;
}

}  // namespace tallyroll
