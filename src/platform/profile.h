// Profile files ("[section]" and "key=value" lines) with the Windows semantics the settings
// rely on: case-insensitive sections and keys, a write replaces a key in place or appends it and
// creates file and section as needed. The file is CP932 with CRLF line ends, or UTF-8 when it
// was saved so (valid UTF-8 with other than ASCII in it, or a BOM): it is written back in the
// encoding it was read in. A write of the value the file already holds keeps the stored bytes.
// It is read once per read (once per batch) and indexed, so reads and writes take time linear
// in its size.
//
// A file that is there but cannot be read (not a regular file, no permission, larger than
// kMaxProfileBytes) reads as empty and is never written over: writes to it fail, as do writes
// that would make the file larger than kMaxProfileBytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fileio.h"

namespace tallyroll {

inline constexpr std::size_t kMaxProfileBytes = 1024 * 1024;
// GetProfileText's max_bytes for a value read whole.
inline constexpr std::size_t kWholeProfileValue = static_cast<std::size_t>(-1);

// kOk or kMissing when the file can be used (a missing one is created by the first write),
// else why it cannot be read.
ReadStatus ProfileFileStatus(const std::string& path);

// The value of the key, or `fallback` when file, section or key is missing. With `max_bytes`,
// the result is cut to `max_bytes` - 1 CP932 bytes, as a read into a buffer of that size would
// be; by default it is whole.
std::string GetProfileText(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view fallback, std::size_t max_bytes = kWholeProfileValue);
// The leading integer of the value, or `fallback` when the key is missing.
int GetProfileInteger(const std::string& path, std::string_view section, std::string_view key,
                      int fallback);
// Writes the key; the whole file is rewritten atomically. False when it could not be written
// (or could not be read, and so must not be replaced).
bool WriteProfileText(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view value);

// Collects every write to one file while it lives and writes the file once, atomically, at the
// end: a save of many keys costs one rewrite and never leaves a half-saved file. Reads of that
// file see the collected writes. Batches do not nest (an inner one joins the outer one).
class ProfileBatch {
 public:
  explicit ProfileBatch(const std::string& path);
  ~ProfileBatch();
  ProfileBatch(const ProfileBatch&) = delete;
  ProfileBatch& operator=(const ProfileBatch&) = delete;
  // Writes the file now (when anything was written to it); false when it could not be written
  // or could not be read at the start. Later writes go straight to disk.
  bool Commit();

 private:
  bool owner_ = false;
};

// A profile file held in memory under a name that is no file's: while it lives, every read and
// write of `name` goes to it and nothing reaches the disk. For the settings the program compares
// or carries over without saving them.
class MemoryProfile {
 public:
  // Starts from `bytes` (a file's bytes, in its encoding) or empty. A batch open around it
  // waits until it ends; a batch opened inside it joins it.
  explicit MemoryProfile(std::string_view bytes = {});
  ~MemoryProfile();
  MemoryProfile(const MemoryProfile&) = delete;
  MemoryProfile& operator=(const MemoryProfile&) = delete;

  const std::string& name() const { return name_; }
  // The bytes the file would hold now.
  std::string Bytes() const;

 private:
  std::string name_;
};

}  // namespace tallyroll
