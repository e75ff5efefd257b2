// Whole-file reads and writes. Reads open regular files only (a FIFO or a device in place of a
// file is refused at once, never waited on). Every file the program writes is created afresh
// at its own name and never through a link found there: finished files go to a temporary file
// beside the target, are flushed to disk and then renamed over it, so a failure never leaves a
// half-written file behind; working files are created exclusively after removing whatever
// stood at their name. A finished file replaces only a regular file or a link: a device, a FIFO,
// a socket or a folder at its name is refused and left as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

enum class ReadStatus { kOk, kMissing, kNotRegular, kTooLarge, kUnreadable };

struct FileRead {
  ReadStatus status = ReadStatus::kOk;
  std::string bytes;  // the content when status is kOk
  bool ok() const { return status == ReadStatus::kOk; }
};

inline constexpr std::size_t kNoSizeLimit = static_cast<std::size_t>(-1);

// Reads a regular file (following links to it) of at most `max_bytes` bytes.
FileRead ReadRegularFile(const std::string& path, std::size_t max_bytes = kNoSizeLimit);
// The same, handing the bytes to `piece` as they are read (at most 64 KiB at a time) instead of
// holding them; `piece` returns false to stop early (still kOk). `file_size`, when given, gets
// the file's size before the first piece.
ReadStatus ReadRegularFileInPieces(const std::string& path,
                                   const std::function<bool(std::string_view)>& piece,
                                   std::size_t max_bytes = kNoSizeLimit,
                                   std::uint64_t* file_size = nullptr);
// Why a read failed, for the user: "通常のファイルではありません" and the like.
std::string ReadFailureText(ReadStatus status);
// " (通常のファイルではありません)" and the like, to follow "X を読めません"; empty for a missing
// file, whose name says enough.
std::string ReadFailureNote(ReadStatus status);

std::optional<std::string> ReadFileBytes(const std::string& path);

// Whether the regular file at `path` (following links) can be read, without waiting on what
// stands there: kOk, or why not (a FIFO or a device is kNotRegular).
ReadStatus CheckRegularFile(const std::string& path);

// Whether a finished file may be put at `path`: nothing stands there yet, a regular file, or a
// link (which is replaced, never followed). False for a device, FIFO, socket or folder.
bool ReplaceableName(const std::string& path);
// " (通常のファイルではありません)" when a write to `path` is refused for what stands there, to
// follow "X を保存できません" and the like; empty otherwise.
std::string WriteRefusalNote(const std::string& path);

// A file written in pieces and put in place whole: Open creates a temporary file beside the
// target (never following a link), Commit flushes it and renames it over the target, and
// anything not committed is removed (Discard, the destructor, or SIGINT and SIGTERM once
// RemoveTemporaryFilesOnSignals is installed). Open first removes the temporaries of the
// target that a killed program left (temporary_files.h).
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False when the temporary file cannot be created (the folder is missing or read-only) or
  // `path` is not a ReplaceableName.
  bool Open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // False once any write has failed; later writes are ignored.
  bool Write(std::string_view bytes);
  // Puts the file in place; false (and the target untouched) when anything failed or what
  // stands at the name is no longer replaceable.
  bool Commit();
  void Discard();

 private:
  int fd_ = -1;
  bool failed_ = false;
  long long written_ = 0;  // for the test hook below
  long long started_writeback_ = 0;
  std::string path_;
  std::string temp_;
  int temp_slot_ = -1;  // where the signal handler finds temp_
};

// Returns false (and leaves any old file untouched) when the file cannot be written completely.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Creates an empty file at `path` that only its owner may write, whatever the umask (a rewrite
// keeps the mode of the file it replaces). False when anything stands there or it cannot be
// made; no link is followed.
bool CreateOwnFile(const std::string& path);

// Creates an empty file of this user named `prefix` and six letters or digits (as mkstemp
// names them, so a killed program's leftovers are recognised), exclusively; its path, or empty
// when none could be made.
std::string CreateUniqueFile(const std::string& prefix);

// A working file created new at exactly `path`: whatever stood there (a file, a link) is
// removed first, and the new file is created exclusively, so no link is ever followed. `mode`
// is "wb" or "w+b". nullptr when it cannot be created.
std::FILE* CreateFreshFile(const std::string& path, const char* mode = "wb");

bool FileExists(const std::string& path);  // a file or a folder
bool NameTaken(const std::string& path);   // anything at all, a dangling link too
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);  // following links
// A regular file at this very name (a link there does not count).
bool IsRegularFileNoFollow(const std::string& path);
bool RemoveFile(const std::string& path);  // true when it is gone afterwards
bool CopyFileBytes(const std::string& from, const std::string& to);
// True when both names exist and are the same file.
bool SameFile(const std::string& a, const std::string& b);
bool MakeDirectories(const std::string& path);
// True when files can be created in the folder.
bool FolderWritable(const std::string& folder);

// Test hook: makes WriteFileAtomically fail after this many bytes of the temporary file
// (negative: never). Lets tests prove that an interrupted rewrite keeps the old file.
void SetWriteFailureAfter(long long bytes);

}  // namespace tallyroll
