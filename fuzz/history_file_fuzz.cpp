// The history importers on arbitrary files: every layout detection and row check must end in a
// list of draws or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "importer/history_layouts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tallyroll::DetectHistoryLayout(bytes);
  tallyroll::ParseHistoryFile(bytes, "fuzz.csv");
  return 0;
}
