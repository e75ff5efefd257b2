// Writes loto6.arc in the layout the reader expects. A rewrite is built in memory and replaces
// the old file atomically, so a failed write leaves the old archive as it was.
#pragma once

#include <string>

#include "store/loaded_archive.h"

namespace tallyroll {

// The archive's bytes. False with a reason when the values do not fit the layout (reserved
// text longer than the cells, records not matching min(R, N), a cell without a stream form).
bool SerializeArchive(const LoadedArchive& archive, std::string& bytes, std::string& error);

// Empty on success; else the message for the user.
std::string WriteArchiveFile(const std::string& path, const LoadedArchive& archive);

// Shared by the writer and the merge.
void AppendInt32(std::string& out, std::int32_t value);

}  // namespace tallyroll
