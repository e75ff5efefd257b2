/*
 * Appends newer draws to an archive by writing the whole file again. ConsecutiveNewerDraws picks
 * the gapless run that follows the stored draws, and MergeDrawsIntoArchive checks such a run
 * against the loaded table before it builds the new contents. WriteArchiveFile is reached only
 * when every record has passed, so one bad record rejects the whole batch.
 */
#include "store/archive_merge.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/fileio.h"
#include "platform/text.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"

namespace tallyroll {
namespace {

// The reserved block of the file on disk, read without loading the rest of it.
bool ReadReservedBlock(const std::string& path, std::string& block) {
  // The length and the block come first: the pieces are read only as far as they reach.
  std::string head;
  // Stays -1 until the first four bytes have arrived, which may take more than one piece.
  std::int64_t length = -1;
  const ReadStatus status = ReadRegularFileInPieces(path, [&](std::string_view piece) {
    head.append(piece);
    if (length < 0 && head.size() >= 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(head.data());
      // The length is little-endian and signed: bytes 2C 01 00 00 give 300, so 304 bytes of the
      // file are enough. A negative length ends the read as a failure.
      const std::uint32_t bits =
          b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
      length = static_cast<std::int32_t>(bits);
      if (length < 0) return false;
    }
    return length < 0 || static_cast<std::int64_t>(head.size()) < 4 + length;
  });
  if (status != ReadStatus::kOk || length < 0) return false;
  if (static_cast<std::int64_t>(head.size()) < 4 + length) return false;
  block = head.substr(4, static_cast<std::size_t>(length));
  return true;
}

}  // namespace

std::vector<DrawRecord> ConsecutiveNewerDraws(const std::vector<DrawRecord>& records,
                                              int stored_count, int* first_missing) {
  // The map sorts the records by number, and emplace keeps the first of any duplicates. Its
  // pointers refer into `records`.
  std::map<int, const DrawRecord*> by_number;
  for (const auto& record : records) {
    if (record.number > stored_count) by_number.emplace(record.number, &record);
  }
  std::vector<DrawRecord> run;
  int next = stored_count + 1;
  for (const auto& [number, record] : by_number) {
    if (number != next) break;
    run.push_back(*record);
    ++next;
  }
  // With 10 draws stored and records 11, 12 and 14, the run is 11 and 12 and the first missing
  // draw is 13. Without a gap the result is 0.
  if (first_missing) *first_missing = run.size() < by_number.size() ? next : 0;
  return run;
}

MergeResult MergeDrawsIntoArchive(const std::string& archive_path, const LoadedArchive& loaded,
                                  const std::vector<DrawRecord>& newer) {
  MergeResult result;
  const DrawTable& table = loaded.table;
  const int n = table.draw_count();
  result.draw_count = n;
  if (newer.empty()) {
    result.ok = true;
    return result;
  }
  if (n > 0 && table.column_count() != kDrawColumns) {
    result.message = Format("データファイルの列数が %d のため追加できません", table.column_count());
    return result;
  }
  // Dates may repeat but not go back; the first new draw is compared with the last stored one.
  double previous_date = n > 0 ? table.Date(n).days() : 0.0;
  for (std::size_t i = 0; i < newer.size(); ++i) {
    const DrawRecord& record = newer[i];
    const int expected = n + 1 + static_cast<int>(i);
    if (record.number != expected) {
      result.message =
          Format("第%d回のデータがありません (第%d回が続いています)", expected, record.number);
      return result;
    }
    std::string problem = CheckDrawRecord(record);
    if (!problem.empty()) {
      result.message = Format("第%d回: %s", record.number, problem.c_str());
      return result;
    }
    if (record.date.days() < previous_date) {
      result.message = Format("第%d回: 日付が前の回より前です", record.number);
      return result;
    }
    previous_date = record.date.days();
  }

  LoadedArchive out;
  // The block on disk takes precedence over the loaded copy, so it has to be read before the file
  // is written below.
  if (!ReadReservedBlock(archive_path, out.reserved_block)) {
    out.reserved_block = loaded.reserved_block;
  }
  const int m = n + static_cast<int>(newer.size());
  std::vector<Variant> cells;
  cells.reserve(static_cast<std::size_t>(m) * kDrawColumns);
  // Cells go in row by row, old draws first, which is the order the appended records continue.
  for (int row = 1; row <= n; ++row) {
    for (int col = 1; col <= kDrawColumns; ++col) cells.push_back(table.Cell(row, col));
  }
  for (const auto& record : newer) AppendDrawCells(cells, record);
  out.table.AssignCells(std::move(cells), m, kDrawColumns);
  out.reserved_text = loaded.reserved_text;
  // Capped at the old draw count, so the appended draws are not included in it.
  out.reserved_record_count = std::min(loaded.reserved_record_count, n);
  out.reserved_records = loaded.reserved_records;
  out.reserved_words = loaded.reserved_words;

  // An empty string means success; on failure the result keeps the old draw count.
  std::string error = WriteArchiveFile(archive_path, out);
  if (!error.empty()) {
    result.message = error;
    return result;
  }
  result.ok = true;
  result.written = true;
  result.draw_count = m;
  return result;
}

}  // namespace tallyroll
