// Reads loto6.arc: the whole file at once, parsed from memory, every count checked against the
// bytes that are really there before anything is allocated for it.
#pragma once

#include <string>
#include <string_view>

#include "store/loaded_archive.h"

namespace tallyroll {

enum class ArchiveStatus { kOk, kMissing, kDamaged };

// kDrawTable also requires the draw table's shape: 20 columns, a date in column 2 and doubles
// everywhere else. kAnyCells accepts any column count and any variant with a stream form.
enum class CellCheck { kDrawTable, kAnyCells };

struct ArchiveReadResult {
  ArchiveStatus status = ArchiveStatus::kOk;
  std::string message;  // for the user when status is not kOk
  LoadedArchive archive;
  bool ok() const { return status == ArchiveStatus::kOk; }
};

inline constexpr char kArchiveMissingMessage[] = "データがありません";

// Missing file: kMissing with "データがありません". Unreadable, truncated or damaged file:
// kDamaged with "データファイルが壊れています (<name>: <detail>)".
ArchiveReadResult ReadArchiveFile(const std::string& path, CellCheck check = CellCheck::kDrawTable);

// `name` is the file name the messages show.
ArchiveReadResult ParseArchive(std::string_view bytes, const std::string& name,
                               CellCheck check = CellCheck::kDrawTable);

}  // namespace tallyroll
