// The archive reader on arbitrary bytes: it must refuse or read, never crash or over-allocate,
// and what it reads must write back to the same bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/archive_reader.h"
#include "store/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (tallyroll::CellCheck check :
       {tallyroll::CellCheck::kDrawTable, tallyroll::CellCheck::kAnyCells}) {
    tallyroll::ArchiveReadResult result = tallyroll::ParseArchive(bytes, "loto6.arc", check);
    if (!result.ok()) continue;
    std::string written, error;
    if (!tallyroll::SerializeArchive(result.archive, written, error)) std::abort();
    // Bytes after the last reserved word are not part of the archive.
    if (bytes.substr(0, written.size()) != written) std::abort();
  }
  return 0;
}
