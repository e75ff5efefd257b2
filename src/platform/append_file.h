// Appending to a log file: never through a link, and rotated before it grows past a size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallyroll {

// Appends `bytes` to the regular file at `path` (created when missing). When the file already
// holds `rotate_at` bytes or more it is first renamed to `path` + ".1", replacing an older
// one. False when the file cannot be written (or is a link or no regular file).
bool AppendToLog(const std::string& path, std::string_view bytes, std::size_t rotate_at);

}  // namespace tallyroll
