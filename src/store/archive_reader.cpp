#include "store/archive_reader.h"

#include <cstdint>

#include "platform/fileio.h"
#include "platform/oledate.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// More columns than any archive of ours could sensibly hold.
constexpr std::int32_t kMaxArchiveColumns = 4096;

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }

  bool Int32(std::int32_t& value) {
    if (left() < 4) return false;
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
      bits = (bits << 8) | static_cast<unsigned char>(bytes_[pos_ + static_cast<std::size_t>(i)]);
    }
    value = static_cast<std::int32_t>(bits);
    pos_ += 4;
    return true;
  }
  bool Bytes(std::size_t count, std::string_view& out) {
    if (left() < count) return false;
    out = bytes_.substr(pos_, count);
    pos_ += count;
    return true;
  }
  bool Variant(tallyroll::Variant& value, std::string& error) {
    return ReadVariant(bytes_, pos_, value, error);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

ArchiveReadResult Damaged(const std::string& name, const std::string& detail) {
  ArchiveReadResult result;
  result.status = ArchiveStatus::kDamaged;
  result.message = "データファイルが壊れています (" + name + ": " + detail + ")";
  return result;
}

std::string EndsEarly(const Cursor& in, const char* what) {
  return Format("%s の途中でファイルが終わっています (オフセット %zu)", what, in.pos());
}

}  // namespace

ArchiveReadResult ReadArchiveFile(const std::string& path, CellCheck check) {
  const std::string name = FileNameOf(path);
  if (!FileExists(path)) {
    ArchiveReadResult result;
    result.status = ArchiveStatus::kMissing;
    result.message = kArchiveMissingMessage;
    return result;
  }
  // A folder, a FIFO or a device at the archive's name is refused at once, never waited on.
  const FileRead read = ReadRegularFile(path);
  if (!read.ok()) return Damaged(name, ReadFailureText(read.status));
  return ParseArchive(read.bytes, name, check);
}

ArchiveReadResult ParseArchive(std::string_view bytes, const std::string& name, CellCheck check) {
  Cursor in(bytes);
  std::int32_t block_length = 0;
  if (!in.Int32(block_length)) return Damaged(name, EndsEarly(in, "予約領域の長さ"));
  if (block_length < 0) return Damaged(name, Format("予約領域の長さが負です (%d)", block_length));
  std::string_view block;
  if (!in.Bytes(static_cast<std::size_t>(block_length), block)) {
    return Damaged(name, EndsEarly(in, "予約領域"));
  }

  std::int32_t n = 0, c = 0, t = 0, r = 0;
  if (!in.Int32(n) || !in.Int32(c) || !in.Int32(t) || !in.Int32(r)) {
    return Damaged(name, EndsEarly(in, "行数・列数"));
  }
  if (n < 0 || c < 0 || t < 0 || r < 0) {
    return Damaged(name, Format("負の件数があります (行数 %d, 列数 %d, 予約テキスト %d, "
                                "予約レコード %d)",
                                n, c, t, r));
  }
  // The table keeps an empty row N + 1 of C cells even when N is 0, so C needs a bound of its
  // own that the file size cannot give.
  if (c > kMaxArchiveColumns) {
    return Damaged(name, Format("列数 %d が多すぎます", c));
  }
  if (check == CellCheck::kDrawTable && c != kDrawColumns) {
    return Damaged(name, Format("列数が %d です (%d のはずです)", c, kDrawColumns));
  }
  const std::uint64_t cell_count = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(c);
  if (static_cast<std::uint64_t>(t) > cell_count) {
    return Damaged(name, Format("予約テキストの長さ %d がセル数 %llu を超えています", t,
                                static_cast<unsigned long long>(cell_count)));
  }
  // Every cell takes at least its 2-byte type; compare with what the file still holds before
  // making room for the rows.
  const std::uint64_t records = static_cast<std::uint64_t>(r < n ? r : n);
  const std::uint64_t least =
      cell_count * 2 + static_cast<std::uint64_t>(t) + records * kReservedRecordSize + 12;
  if (cell_count > in.left() || least > in.left()) {
    return Damaged(
        name, Format("%d 行 %d 列にはファイルが短すぎます (残り %zu バイト)", n, c, in.left()));
  }

  ArchiveReadResult result;
  LoadedArchive& archive = result.archive;
  archive.reserved_block.assign(block);
  archive.reserved_record_count = r;
  archive.reserved_text.reserve(static_cast<std::size_t>(t));
  archive.reserved_records.reserve(static_cast<std::size_t>(records));
  std::vector<Variant> cells(static_cast<std::size_t>(cell_count));

  std::uint64_t k = 0;  // cells read so far, in file order
  std::string error;
  for (std::int32_t row = 1; row <= n; ++row) {
    for (std::int32_t col = 1; col <= c; ++col) {
      Variant& cell = cells[k];
      if (!in.Variant(cell, error)) {
        return Damaged(
            name, Format("%d 行 %d 列: %s (オフセット %zu)", row, col, error.c_str(), in.pos()));
      }
      // A date no calendar can show (NaN, infinite, beyond the year 9999) is damage, not a
      // value to carry on with.
      if (cell.type() == kVtDate && !OleDaysInRange(cell.real())) {
        return Damaged(
            name, Format("%d 行 %d 列の日付が範囲外です (オフセット %zu)", row, col, in.pos()));
      }
      if (check == CellCheck::kDrawTable) {
        const std::uint16_t expected = col == 2 ? kVtDate : kVtR8;
        if (cell.type() != expected) {
          return Damaged(
              name, Format("%d 行 %d 列のセルの型が %u です (%u のはずです)", row, col,
                           static_cast<unsigned>(cell.type()), static_cast<unsigned>(expected)));
        }
      }
      ++k;
      if (k <= static_cast<std::uint64_t>(t)) {
        std::string_view byte;
        if (!in.Bytes(1, byte)) return Damaged(name, EndsEarly(in, "予約テキスト"));
        archive.reserved_text.append(byte);
      }
    }
    if (row <= r) {
      std::string_view record;
      if (!in.Bytes(kReservedRecordSize, record)) {
        return Damaged(name, EndsEarly(in, "予約レコード"));
      }
      archive.reserved_records.emplace_back(record);
    }
  }
  for (auto& word : archive.reserved_words) {
    if (!in.Int32(word)) return Damaged(name, EndsEarly(in, "末尾の予約値"));
  }
  // Bytes after the last reserved word are not part of the layout; the loader stops before them.
  archive.table.AssignCells(std::move(cells), n, c);
  return result;
}

}  // namespace tallyroll
