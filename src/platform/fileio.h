// Whole-file reads and writes. Writes go to a temporary file beside the target, are flushed to
// disk and then renamed over it, so a failure never leaves a half-written file behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

std::optional<std::string> ReadFileBytes(const std::string& path);
// Returns false (and leaves any old file untouched) when the file cannot be written completely.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);  // a file or a folder
bool IsDirectory(const std::string& path);
bool RemoveFile(const std::string& path);  // true when it is gone afterwards
bool CopyFileBytes(const std::string& from, const std::string& to);
bool MakeDirectories(const std::string& path);

// Test hook: makes WriteFileAtomically fail after this many bytes of the temporary file
// (negative: never). Lets tests prove that an interrupted rewrite keeps the old file.
void SetWriteFailureAfter(long long bytes);

}  // namespace tallyroll
