#include "platform/fileio.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>

#include "platform/temporary_files.h"
#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

using windows::Widen;

long long& FailAfter() {
  static long long fail_after = -1;
  return fail_after;
}

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Writes everything; `written` counts the bytes of this file so far, for the test hook.
bool WriteAll(HANDLE file, std::string_view bytes, long long& written) {
  std::size_t limit = bytes.size();
  const long long room = FailAfter() - written;
  const bool inject = FailAfter() >= 0 && room < static_cast<long long>(bytes.size());
  if (inject) limit = room > 0 ? static_cast<std::size_t>(room) : 0;
  std::size_t done = 0;
  while (done < limit) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(limit - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(file, bytes.data() + done, piece, &n, nullptr) || n == 0) return false;
    done += n;
  }
  written += static_cast<long long>(done);
  return !inject;
}

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(Widen(path).c_str());
}

constexpr DWORD kNone = INVALID_FILE_ATTRIBUTES;

// CON, NUL, COM1 and the other reserved names stand for devices in every folder; the system
// names them \\.\NAME. Opening one can fail (CON without a console) without making it a file.
bool IsDeviceName(const std::string& path) {
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(Widen(path).c_str(), MAX_PATH, full, nullptr);
  return n > 4 && n < MAX_PATH && std::wstring_view(full, 4) == L"\\\\.\\";
}

}  // namespace

void SetWriteFailureAfter(long long bytes) {
  FailAfter() = bytes;
}

ReadStatus ReadRegularFileInPieces(const std::string& path,
                                   const std::function<bool(std::string_view)>& piece,
                                   std::size_t max_bytes, std::uint64_t* file_size) {
  const DWORD attributes = Attributes(path);
  if (attributes != kNone && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return ReadStatus::kNotRegular;
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsDeviceName(path)) return ReadStatus::kNotRegular;
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_INVALID_NAME
               ? ReadStatus::kMissing
               : ReadStatus::kUnreadable;
  }
  LARGE_INTEGER size{};
  ReadStatus status = ReadStatus::kOk;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    status = ReadStatus::kNotRegular;
  } else if (!GetFileSizeEx(file, &size)) {
    status = ReadStatus::kUnreadable;
  } else if (static_cast<unsigned long long>(size.QuadPart) > max_bytes) {
    status = ReadStatus::kTooLarge;
  } else if (file_size) {
    *file_size = static_cast<std::uint64_t>(size.QuadPart);
  }
  std::size_t total = 0;
  char buffer[65536];
  while (status == ReadStatus::kOk) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      status = ReadStatus::kUnreadable;
      break;
    }
    if (n == 0) break;
    total += n;
    // A file that grows while it is read is still held to the limit.
    if (total > max_bytes) {
      status = ReadStatus::kTooLarge;
      break;
    }
    if (!piece(std::string_view(buffer, n))) break;
  }
  CloseHandle(file);
  return status;
}

ReadStatus CheckRegularFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == kNone) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadStatus::kMissing
                                                                          : ReadStatus::kUnreadable;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ReadStatus::kNotRegular;
  HANDLE file =
      CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return IsDeviceName(path) ? ReadStatus::kNotRegular : ReadStatus::kUnreadable;
  }
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk ? ReadStatus::kOk : ReadStatus::kNotRegular;
}

bool ReplaceableName(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == kNone) return true;  // nothing there (or no folder: Open says so)
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;  // a link: replaced, not followed
  return CheckRegularFile(path) == ReadStatus::kOk;
}

// --- AtomicFile -------------------------------------------------------------------------------

AtomicFile::~AtomicFile() {
  Discard();
}

bool AtomicFile::Open(const std::string& path) {
  Discard();
  // Only a regular file is replaced: a folder or a device at the name is refused.
  if (!ReplaceableName(path)) return false;
  RemoveStaleTemporariesOf(path);
  // ".name.XXXXXX" beside the file, created only where no name stands (CREATE_NEW), so that
  // nothing else is ever opened in its place.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  static std::mt19937_64 rng(std::random_device{}());
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = folder;
    temp.append(1, '.').append(name).append(1, '.');
    for (int i = 0; i < 6; ++i) temp += kChars[rng() % (sizeof kChars - 1)];
    HANDLE file = CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) {
      CloseHandle(file);
      DeleteFileW(Widen(temp).c_str());
      return false;
    }
    fd_ = fd;
    failed_ = false;
    path_ = path;
    temp_ = std::move(temp);
    temp_slot_ = RememberTemporaryFile(temp_);
    written_ = 0;
    started_writeback_ = 0;
    return true;
  }
  return false;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(HandleOf(fd_), bytes, written_)) failed_ = true;
  return !failed_;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && FlushFileBuffers(HandleOf(fd_));
  ok = _close(fd_) == 0 && ok;
  fd_ = -1;
  // What took the name meanwhile, if it is no file, stays.
  ok = ok && ReplaceableName(path_);
  if (ok) {
    const std::wstring target = Widen(path_);
    const std::wstring temp = Widen(temp_);
    // ReplaceFileW keeps what the replaced file carried (its permissions among them); a new
    // file, or a target it cannot replace, is moved into place with write-through, so that
    // the rename is on the disk when this returns.
    const bool replaced = Attributes(path_) != kNone &&
                          ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    ok = replaced || MoveFileExW(temp.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  ForgetTemporaryFile(temp_slot_);
  temp_slot_ = -1;
  if (!ok) {
    DeleteFileW(Widen(temp_).c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    _close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    DeleteFileW(Widen(temp_).c_str());
    temp_.clear();
  }
  ForgetTemporaryFile(temp_slot_);
  temp_slot_ = -1;
}

std::FILE* CreateFreshFile(const std::string& path, const char* mode) {
  const bool read_too = std::string_view(mode).find('+') != std::string_view::npos;
  const std::wstring name = Widen(path);
  if (!DeleteFileW(name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return nullptr;
  HANDLE file = CreateFileW(name.c_str(), read_too ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, mode);
  if (!stream) _close(fd);
  return stream;
}

bool FileExists(const std::string& path) {
  return Attributes(path) != kNone;
}

bool NameTaken(const std::string& path) {
  // The attributes of a link are its own: a dangling one is found too.
  return Attributes(path) != kNone;
}

bool IsDirectory(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != kNone && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(Widen(path)), ec);
}

bool IsRegularFileNoFollow(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != kNone && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool RemoveFile(const std::string& path) {
  // An empty folder goes too, as remove() takes one on POSIX systems.
  const std::wstring name = Widen(path);
  if (DeleteFileW(name.c_str())) return true;
  const DWORD attributes = Attributes(path);
  if (attributes != kNone && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    RemoveDirectoryW(name.c_str());
  return !NameTaken(path);
}

bool CreateOwnFile(const std::string& path) {
  // The folder's access list decides who may write the file; there is no mode to set.
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(Widen(path)), ec);
  return IsDirectory(path);
}

bool FolderWritable(const std::string& folder) {
  // Access lists decide on Windows: the one sure answer is a file created there.
  std::string probe = folder;
  if (!probe.empty() && probe.back() != '/' && probe.back() != '\\') probe += '/';
  probe += ".tallyroll-probe-" + std::to_string(GetCurrentProcessId());
  HANDLE file = CreateFileW(
      Widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  // The volume and the file index name a file or a folder however the path is written.
  const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file =
        CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  return identity(a, ia) && identity(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace tallyroll
