/*
 * Turns an archive held in memory into the byte layout that ParseArchive reads back, then replaces
 * the file with those bytes. The counts are checked against each other before a byte is produced,
 * and the file write starts only once the whole image exists.
 */
#include "store/archive_writer.h"

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace tallyroll {

// Low byte first, as Cursor::Int32 reads it: 20 goes out as 14 00 00 00. The unsigned copy keeps
// the shifts well defined for negative values.
void AppendInt32(std::string& out, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>(bits & 0xFF));
    bits >>= 8;
  }
}

bool SerializeArchive(const LoadedArchive& archive, std::string& bytes, std::string& error) {
  const DrawTable& table = archive.table;
  const int n = table.draw_count();
  const int c = table.column_count();
  const std::int32_t r = archive.reserved_record_count;
  // min(R, N): R = 5 with 3 rows asks for 3 records. A negative R counts as 0 here and is refused
  // below.
  const std::size_t records = static_cast<std::size_t>(r < 0 ? 0 : (r < n ? r : n));
  const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(c);
  if (archive.reserved_block.size() > 0x7FFFFFFFu) {
    error = "予約領域が大きすぎます";
    return false;
  }
  // Each text byte is stored behind a cell, so bytes beyond the cell count would have no place in
  // the file.
  if (archive.reserved_text.size() > cells) {
    error = Format("予約テキスト (%zu バイト) がセル数 %zu を超えています",
                   archive.reserved_text.size(), cells);
    return false;
  }
  if (r < 0 || archive.reserved_records.size() != records) {
    error = Format("予約レコードが %zu 件ありますが、%zu 件のはずです",
                   archive.reserved_records.size(), records);
    return false;
  }
  for (const auto& record : archive.reserved_records) {
    if (record.size() != kReservedRecordSize) {
      error = "予約レコードの長さが正しくありません";
      return false;
    }
  }

  std::string out;
  out.reserve(4 + archive.reserved_block.size() + 16 + cells * 10 + archive.reserved_text.size() +
              records * kReservedRecordSize + 12);
  AppendInt32(out, static_cast<std::int32_t>(archive.reserved_block.size()));
  out += archive.reserved_block;
  AppendInt32(out, n);
  AppendInt32(out, c);
  AppendInt32(out, static_cast<std::int32_t>(archive.reserved_text.size()));
  AppendInt32(out, r);
  std::size_t k = 0;
  for (int row = 1; row <= n; ++row) {
    for (int col = 1; col <= c; ++col) {
      if (!AppendVariant(out, table.Cell(row, col))) {
        error = Format("%d 行 %d 列のセルは保存できない型です", row, col);
        return false;
      }
      // With 20 columns and 3 text bytes, only the first three cells of row 1 are followed by one.
      if (k < archive.reserved_text.size()) out.push_back(archive.reserved_text[k]);
      ++k;
    }
    if (static_cast<std::size_t>(row) <= records) out += archive.reserved_records[row - 1];
  }
  for (std::int32_t word : archive.reserved_words) AppendInt32(out, word);
  // The caller's string changes only here, so a refusal leaves it as it was.
  bytes = std::move(out);
  return true;
}

std::string WriteArchiveFile(const std::string& path, const LoadedArchive& archive) {
  std::string bytes, error;
  const std::string name = FileNameOf(path);
  if (!SerializeArchive(archive, bytes, error)) {
    return "データファイルを書き込めません (" + name + ": " + error + ")";
  }
  if (!WriteFileAtomically(path, bytes)) {
    return "データファイルを書き込めません (" + name + ")" + WriteRefusalNote(path);
  }
  return {};
}

}  // namespace tallyroll
