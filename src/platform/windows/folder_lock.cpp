/*
 * Keeps users of a folder apart with a lock on a file inside it, and clears out leftover temporary
 * files. Take opens or creates the lock file, locks it without waiting and passes the handle to
 * fd_, which Release closes; a refusal leaves its reason in message_. In a folder the user cannot
 * write, Take can succeed with no lock held, marked by unlocked_. RemoveStaleTemporaryFiles takes
 * no lock itself and relies on the cut-off time its caller gives.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <utility>

#include "platform/paths.h"
#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

using windows::Widen;

std::string WithSlash(std::string path) {
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  return path;
}

// A count of 116444736010000000 is 10000000 steps past the 1970 mark, which gives 1; fractions of
// a second are dropped.
std::time_t ToTime(const FILETIME& when) {
  ULARGE_INTEGER t;
  t.LowPart = when.dwLowDateTime;
  t.HighPart = when.dwHighDateTime;
  // 100 ns steps since 1601 to seconds since 1970.
  return static_cast<std::time_t>((t.QuadPart - 116444736000000000ull) / 10000000ull);
}

// The folder must end in a slash, since names are appended to it directly. A folder that cannot be
// listed counts as 0 removed, and a file that cannot be deleted is passed over.
int RemoveIn(const std::string& folder, std::time_t before, bool any_name) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(Widen(folder + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::string name = windows::Narrow(entry.cFileName);
    if (!IsLeftoverName(name, any_name)) continue;
    // Only plain files, never through a link, and only those older than the lock.
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    // Whole seconds are compared: with a cut-off of 1000, a file written at 1000.9 stays and one
    // written at 999.9 goes.
    if (ToTime(entry.ftLastWriteTime) >= before) continue;
    if (DeleteFileW(Widen(folder + name).c_str())) ++removed;
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return removed;
}

}  // namespace

// An earlier lock is dropped first, so a failed call leaves none held.
bool FolderLock::Take(const std::string& folder, Mode mode) {
  Release();
  message_.clear();
  const std::string path = WithSlash(folder) + kLockFileName;
  const std::wstring name = Widen(path);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // A folder this user cannot write: lock an existing lock file opened for reading (the lock
    // does not care); without one, this program cannot write here either, so there is nothing
    // to keep apart.
    file = CreateFileW(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD error = GetLastError();
    if (file == INVALID_HANDLE_VALUE &&
        (error == ERROR_FILE_NOT_FOUND || error == ERROR_ACCESS_DENIED)) {
      taken_at_ = std::time(nullptr);
      unlocked_ = true;
      return true;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    message_ = "ロックファイル " + path + " を開けません: " + windows::ErrorText(GetLastError());
    return false;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    message_ = "ロックファイル " + path + " が通常のファイルではありません";
    return false;
  }
  OVERLAPPED at{};
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (mode == Mode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  // Locks the single byte at offset 0, which works on an empty file too. Every taker must use the
  // same range, or the locks would not conflict.
  if (!LockFileEx(file, flags, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    message_ = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING
                   ? FolderInUseMessage(WithSlash(folder))
                   : "ロックファイル " + path + " をロックできません: " + windows::ErrorText(error);
    return false;
  }
  // From here the descriptor owns the handle: _close ends both, and CloseHandle is right only when
  // this call fails.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    message_ = "ロックファイル " + path + " をロックできません";
    return false;
  }
  fd_ = fd;
  taken_at_ = std::time(nullptr);
  return true;
}

void FolderLock::Release() {
  if (fd_ >= 0) _close(fd_);  // closing the only handle drops the lock
  fd_ = -1;
  unlocked_ = false;
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::time_t before) {
  const std::string base = WithSlash(folder);
  return RemoveIn(base, before, false) + RemoveIn(base + "Data/", before, true);
}

}  // namespace tallyroll
