// Everything loto6.arc holds: the draw table and the reserved values a rewrite reproduces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/draw_table.h"

namespace tallyroll {

inline constexpr char kArchiveFileName[] = "loto6.arc";
inline constexpr std::size_t kReservedRecordSize = 24;

struct LoadedArchive {
  DrawTable table;
  std::string reserved_block;                 // L bytes after the leading length
  std::string reserved_text;                  // T bytes, one after each of the first T cells
  std::int32_t reserved_record_count = 0;     // R as stored; may exceed the row count
  std::vector<std::string> reserved_records;  // 24 bytes after each of rows 1..min(R, N)
  std::array<std::int32_t, 3> reserved_words{};
};

}  // namespace tallyroll
