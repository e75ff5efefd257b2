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

// "." + name + "." + at least six more characters: the temporary file of an atomic rewrite.
bool IsTemporaryOf(const std::string& entry, const char* name) {
  const std::string prefix = std::string(".") + name + ".";
  return entry.size() >= prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

std::time_t ToTime(const FILETIME& when) {
  ULARGE_INTEGER t;
  t.LowPart = when.dwLowDateTime;
  t.HighPart = when.dwHighDateTime;
  // 100 ns steps since 1601 to seconds since 1970.
  return static_cast<std::time_t>((t.QuadPart - 116444736000000000ull) / 10000000ull);
}

int RemoveIn(const std::string& folder, std::time_t before, bool any_name) {
  static const char* const kProgramFiles[] = {"loto6.arc", "Tallyroll.ini", "app.txt",
                                              "rowvalue.bin"};
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(Widen(folder + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::string name = windows::Narrow(entry.cFileName);
    bool ours = false;
    if (any_name) {
      // In the work folder every file is the program's: any "." + name + ".XXXXXX".
      const std::size_t dot = name.rfind('.');
      ours = name.size() > 8 && name[0] == '.' && dot != std::string::npos && dot > 1 &&
             name.size() - dot - 1 >= 6;
    } else {
      for (const char* file : kProgramFiles) ours = ours || IsTemporaryOf(name, file);
      // The downloads of a fetch: "loto6.arc.fetch." and six characters of CreateUniqueFile.
      static const std::string kFetchFile = "loto6.arc.fetch.";
      ours = ours || (name.size() == kFetchFile.size() + 6 && name.starts_with(kFetchFile));
    }
    if (!ours) continue;
    // Only plain files, never through a link, and only those older than the lock.
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    if (ToTime(entry.ftLastWriteTime) >= before) continue;
    if (DeleteFileW(Widen(folder + name).c_str())) ++removed;
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return removed;
}

}  // namespace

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
  if (!LockFileEx(file, flags, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    message_ = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING
                   ? FolderInUseMessage(WithSlash(folder))
                   : "ロックファイル " + path + " をロックできません: " + windows::ErrorText(error);
    return false;
  }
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
