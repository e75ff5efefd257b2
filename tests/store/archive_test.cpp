// The archive layout: read, write back byte for byte, and refuse what is damaged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/fileio.h"
#include "store/archive_reader.h"
#include "store/archive_writer.h"
#include "store/draw_record.h"
#include "store/scratch_dir.h"
#include "support/cpu_time.h"

namespace tallyroll {
namespace {

// Archive bytes built by hand from the layout, independent of the writer under test.
std::string I32(std::int32_t v) {
  std::string out(4, '\0');
  std::memcpy(out.data(), &v, 4);
  return out;
}
std::string Typed(int type, const void* payload, std::size_t size) {
  std::string out{static_cast<char>(type), 0};
  out.append(static_cast<const char*>(payload), size);
  return out;
}
std::string R8(double v) {
  return Typed(kVtR8, &v, 8);
}
std::string DateCell(double v) {
  return Typed(kVtDate, &v, 8);
}
std::string Bstr(const std::string& s) {
  return Typed(kVtBstr, nullptr, 0) + I32(static_cast<int>(s.size())) + s;
}

struct Layout {
  const char* name;
  std::string block;
  int n;
  int t;
  int r;
  int c = kDrawColumns;
  bool odd_cells = false;  // a mix of other variant types, read without the draw-table check
  std::array<std::int32_t, 3> words{{7, -1, 0x12345678}};
};

double CellValue(int row, int col) {
  return col == 2 ? 36800.0 + 7 * row + 19.0 / 24 : row * 100 + col;
}

std::string CellStream(const Layout& l, int row, int col) {
  if (!l.odd_cells) return col == 2 ? DateCell(CellValue(row, col)) : R8(CellValue(row, col));
  switch ((row * l.c + col) % 7) {
    case 0:
      return Bstr("第" + std::to_string(row) + "回");
    case 1: {
      std::int16_t v = -5;
      return Typed(kVtI2, &v, 2);
    }
    case 2: {
      std::int16_t v = -1;
      return Typed(kVtBool, &v, 2);
    }
    case 3:
      return Typed(kVtEmpty, nullptr, 0);
    case 4: {
      std::int64_t v = 123456789;
      return Typed(kVtCy, &v, 8);
    }
    case 5:
      return std::string{static_cast<char>(kVtR8), 0x20};  // array flag, no payload
    default: {
      float v = 0.25f;
      return Typed(kVtR4, &v, 4);
    }
  }
}

char TextByte(int k) {
  return static_cast<char>(0x80 + k % 100);
}
std::string Record(int row) {
  return std::string(24, static_cast<char>('A' + row % 26));
}

std::string Build(const Layout& l) {
  std::string out =
      I32(static_cast<int>(l.block.size())) + l.block + I32(l.n) + I32(l.c) + I32(l.t) + I32(l.r);
  int k = 0;
  for (int row = 1; row <= l.n; ++row) {
    for (int col = 1; col <= l.c; ++col) {
      out += CellStream(l, row, col);
      if (++k <= l.t) out += TextByte(k);
    }
    if (row <= l.r) out += Record(row);
  }
  for (auto w : l.words) out += I32(w);
  return out;
}

void PrintTo(const Layout& l, std::ostream* os) {
  *os << l.name;
}

class ArchiveLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(ArchiveLayoutTest, ReadsEveryFieldAndWritesTheSameBytes) {
  const Layout& l = GetParam();
  const std::string bytes = Build(l);
  const CellCheck check = l.odd_cells ? CellCheck::kAnyCells : CellCheck::kDrawTable;
  ArchiveReadResult read = ParseArchive(bytes, "loto6.arc", check);
  ASSERT_TRUE(read.ok()) << read.message;
  const LoadedArchive& a = read.archive;
  EXPECT_EQ(a.reserved_block, l.block);
  EXPECT_EQ(a.table.draw_count(), l.n);
  EXPECT_EQ(a.table.column_count(), l.c);
  ASSERT_EQ(a.reserved_text.size(), static_cast<std::size_t>(l.t));
  for (int k = 1; k <= l.t; ++k) EXPECT_EQ(a.reserved_text[k - 1], TextByte(k));
  EXPECT_EQ(a.reserved_record_count, l.r);
  ASSERT_EQ(a.reserved_records.size(), static_cast<std::size_t>(std::min(l.r, l.n)));
  for (std::size_t j = 0; j < a.reserved_records.size(); ++j) {
    EXPECT_EQ(a.reserved_records[j], Record(static_cast<int>(j) + 1));
  }
  EXPECT_EQ(a.reserved_words, l.words);
  if (!l.odd_cells && l.n > 0) {
    EXPECT_EQ(a.table.Value(l.n, 20), CellValue(l.n, 20));
    EXPECT_EQ(a.table.latest_draw_date().days(), CellValue(l.n, 2));
  }

  std::string written, error;
  ASSERT_TRUE(SerializeArchive(a, written, error)) << error;
  EXPECT_EQ(written, bytes);

  // The same through real files.
  ScratchDir dir;
  ArchiveReadResult from_file = ReadArchiveFile(dir.Write("in.arc", bytes), check);
  ASSERT_TRUE(from_file.ok()) << from_file.message;
  EXPECT_EQ(WriteArchiveFile(dir.File("loto6.arc"), from_file.archive), "");
  EXPECT_EQ(dir.Read("loto6.arc"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ArchiveLayoutTest,
                         ::testing::Values(Layout{"NoBlockNoText", "", 3, 0, 0},
                                           Layout{"Block", std::string("\0\xFF\x01z\0\0q", 7), 2, 0,
                                                  0},
                                           Layout{"TextOnFirstThreeCells", "", 2, 3, 0},
                                           Layout{"TextOnEveryCell", "bk", 2, 40, 0},
                                           Layout{"RecordsAfterTwoOfFiveRows", "", 5, 0, 2},
                                           Layout{"RecordCountBeyondRows", "", 3, 5, 9},
                                           Layout{"NoRows", "blk", 0, 0, 4},
                                           Layout{"OddTypesWithStrings", "x", 3, 2, 1, 4, true},
                                           Layout{"OddTypesTwentyColumns", "", 2, 40, 2, 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveLayout, CellsTextBytesAndRecordsSitWhereTheLayoutPutsThem) {
  // One row: L = 0, so the counts start at 4 and the first cell at 20; a double cell is 10
  // bytes, a date cell 10, and a text byte follows each of the first T cells.
  Layout l{"", "", 1, 3, 1};
  std::string bytes = Build(l);
  EXPECT_EQ(bytes.size(), 4u + 16 + 20 * 10 + 3 + 24 + 12);
  EXPECT_EQ(bytes.substr(4, 4), I32(1));
  EXPECT_EQ(bytes[20 + 10], TextByte(1));
  EXPECT_EQ(bytes[20 + 10 + 1 + 10], TextByte(2));
  EXPECT_EQ(bytes[20 + 3 * 11 - 1], TextByte(3));
  EXPECT_EQ(bytes.substr(20 + 3 * 11, 2), std::string("\x05\x00", 2));  // no byte after cell 4
  ArchiveReadResult read = ParseArchive(bytes, "loto6.arc");
  ASSERT_TRUE(read.ok()) << read.message;
  EXPECT_EQ(read.archive.reserved_text, std::string() + TextByte(1) + TextByte(2) + TextByte(3));
  EXPECT_EQ(read.archive.reserved_records, std::vector<std::string>{Record(1)});
}

TEST(ArchiveLayout, EmptyHistoryKeepsDayZeroAsLatestDate) {
  ArchiveReadResult read = ParseArchive(Build(Layout{"", "", 0, 0, 0}), "loto6.arc");
  ASSERT_TRUE(read.ok()) << read.message;
  EXPECT_EQ(read.archive.table.draw_count(), 0);
  EXPECT_EQ(read.archive.table.latest_draw_date().days(), 0.0);
  EXPECT_EQ(read.archive.table.Number(1, 3), 0);  // the coming draw
}

TEST(ArchiveReader, MissingFileIsReportedApartFromDamage) {
  ScratchDir dir;
  ArchiveReadResult read = ReadArchiveFile(dir.File("loto6.arc"));
  EXPECT_EQ(read.status, ArchiveStatus::kMissing);
  EXPECT_EQ(read.message, "データがありません");

  MakeDirectories(dir.File("folder.arc"));
  read = ReadArchiveFile(dir.File("folder.arc"));
  EXPECT_EQ(read.status, ArchiveStatus::kDamaged);
  EXPECT_EQ(read.message.rfind("データファイルが壊れています (folder.arc: ", 0), 0u)
      << read.message;
}

TEST(ArchiveReader, EveryTruncationIsRefusedWithAMessage) {
  const std::string bytes = Build(Layout{"", "blk", 3, 5, 2});
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    ArchiveReadResult read = ParseArchive(std::string_view(bytes).substr(0, cut), "loto6.arc");
    ASSERT_EQ(read.status, ArchiveStatus::kDamaged) << "cut at " << cut;
    ASSERT_EQ(read.message.rfind("データファイルが壊れています (loto6.arc: ", 0), 0u)
        << read.message;
  }
}

TEST(ArchiveReader, AnyCorruptByteIsReadOrRefusedNeverMisread) {
  // Each byte of a small archive overwritten in turn: the reader either still finds a whole
  // layout (an accepted archive writes back to the very bytes it came from) or refuses it.
  const std::string bytes = Build(Layout{"", "bk", 2, 3, 1, 4, true});
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (char value : {'\x00', '\x08', '\x7F', '\xFF'}) {
      std::string damaged = bytes;
      damaged[at] = value;
      ArchiveReadResult read = ParseArchive(damaged, "loto6.arc", CellCheck::kAnyCells);
      if (!read.ok()) {
        ASSERT_FALSE(read.message.empty());
        continue;
      }
      std::string written, error;
      if (SerializeArchive(read.archive, written, error)) {
        ASSERT_EQ(written, damaged.substr(0, written.size())) << "byte " << at;
      }
    }
  }
}

std::string Payload(double v) {
  std::string out(8, '\0');
  std::memcpy(out.data(), &v, 8);
  return out;
}

std::string Patched(std::string bytes, std::size_t at, const std::string& with) {
  return bytes.replace(at, with.size(), with);
}

struct DamageCase {
  const char* name;
  std::string bytes;
  std::string detail;  // a piece of the message
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class ArchiveDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ArchiveDamageTest, IsRefusedWithItsReason) {
  ArchiveReadResult read = ParseArchive(GetParam().bytes, "loto6.arc");
  EXPECT_EQ(read.status, ArchiveStatus::kDamaged);
  EXPECT_NE(read.message.find(GetParam().detail), std::string::npos) << read.message;
  EXPECT_EQ(read.archive.table.draw_count(), 0);
}

const std::string kGood = Build(Layout{"", "", 2, 0, 0});
// Offsets in kGood: L at 0, N at 4, C at 8, T at 12, R at 16, row 1 cell 1 at 20, cell 2 at 30.
INSTANTIATE_TEST_SUITE_P(
    Damage, ArchiveDamageTest,
    ::testing::Values(
        DamageCase{"Empty", "", "予約領域の長さ"},
        DamageCase{"NegativeBlock", Patched(kGood, 0, I32(-1)), "負です"},
        DamageCase{"BlockPastEnd", Patched(kGood, 0, I32(0x7FFFFFFF)), "予約領域"},
        DamageCase{"NegativeRows", Patched(kGood, 4, I32(-2)), "負の件数"},
        DamageCase{"NegativeRecords", Patched(kGood, 16, I32(-1)), "負の件数"},
        DamageCase{"NineteenColumns", Patched(kGood, 8, I32(19)), "列数が 19"},
        DamageCase{"TextLongerThanCells", Patched(kGood, 12, I32(41)), "セル数 40"},
        // Bogus counts are caught against the file size before anything is allocated.
        DamageCase{"HugeRowCount", Patched(kGood, 4, I32(0x7FFFFFFF)), "短すぎます"},
        // Records the file does not hold: row 2 is then read from the wrong offset.
        DamageCase{"RecordsNotInFile", Patched(kGood, 16, I32(2)), "2 行 1 列のセルの型が 0"},
        DamageCase{"DateColumnHoldsDouble", Patched(kGood, 30, std::string("\x05", 1)),
                   "1 行 2 列のセルの型が 5"},
        DamageCase{"NumberColumnHoldsString", Patched(kGood, 40, Bstr("12345678").substr(0, 10)),
                   "1 行 3 列のセルの型が 8"},
        DamageCase{"ObjectCell", Patched(kGood, 20, std::string("\x09", 1)), "object"},
        // Dates no calendar holds; the draw date of row 1 is the payload at 32.
        DamageCase{"NaNDate", Patched(kGood, 32, Payload(std::nan(""))), "1 行 2 列の日付が範囲外"},
        DamageCase{"InfiniteDate", Patched(kGood, 32, Payload(HUGE_VAL)), "日付が範囲外"},
        DamageCase{"MinusInfiniteDate", Patched(kGood, 32, Payload(-HUGE_VAL)), "日付が範囲外"},
        DamageCase{"HugeDate", Patched(kGood, 32, Payload(1e300)), "日付が範囲外"},
        DamageCase{"HugeNegativeDate", Patched(kGood, 32, Payload(-1e300)), "日付が範囲外"},
        DamageCase{"YearTenThousand", Patched(kGood, 32, Payload(2958466.0)), "日付が範囲外"},
        DamageCase{"BeforeYearHundred", Patched(kGood, 32, Payload(-657435.0)), "日付が範囲外"}),
    [](const auto& info) { return std::string(info.param.name); });

// Something other than a regular file at the archive's name is refused at once with the
// reason, never waited on (a FIFO without a writer would block a plain read for ever).
TEST(ArchiveReader, AFifoOrDeviceIsRefusedAtOnce) {
  ScratchDir dir;
#ifdef _WIN32
  // Windows has no FIFOs in the file system; its devices are reserved names in every folder.
  const std::vector<std::string> devices = {dir.File("NUL"), "CON"};
#else
  ASSERT_EQ(::mkfifo(dir.File("loto6.arc").c_str(), 0644), 0);
  const std::vector<std::string> devices = {dir.File("loto6.arc"), "/dev/zero"};
#endif
  for (const std::string& path : devices) {
    const auto started = std::chrono::steady_clock::now();
    ArchiveReadResult read = ReadArchiveFile(path);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1) * kTimeScale);
    EXPECT_EQ(read.status, ArchiveStatus::kDamaged);
    EXPECT_NE(read.message.find("通常のファイルではありません"), std::string::npos) << read.message;
  }
  // The last valid second of the calendar is still a date.
  const std::string last = Patched(kGood, 32, Payload(2958465.99998));
  EXPECT_TRUE(ParseArchive(last, "loto6.arc").ok());
}

TEST(ArchiveWriter, RefusesValuesThatDoNotFitTheLayoutAndWritesNothing) {
  ArchiveReadResult read = ParseArchive(Build(Layout{"", "", 3, 0, 2}), "loto6.arc");
  ASSERT_TRUE(read.ok());
  ScratchDir dir;
  const std::string path = dir.File("loto6.arc");

  LoadedArchive missing_record = read.archive;
  missing_record.reserved_records.pop_back();
  EXPECT_NE(WriteArchiveFile(path, missing_record).find("予約レコード"), std::string::npos);

  LoadedArchive long_text = read.archive;
  long_text.reserved_text.assign(61, 'x');
  EXPECT_NE(WriteArchiveFile(path, long_text).find("予約テキスト"), std::string::npos);
  EXPECT_FALSE(FileExists(path));
}

TEST(ArchiveWriter, InterruptedWriteKeepsTheOldFile) {
  ScratchDir dir;
  const std::string old_bytes = Build(Layout{"", "", 1, 0, 0});
  const std::string path = dir.Write("loto6.arc", old_bytes);
  ArchiveReadResult read = ParseArchive(Build(Layout{"", "", 4, 2, 1}), "loto6.arc");
  ASSERT_TRUE(read.ok());
  SetWriteFailureAfter(100);
  std::string error = WriteArchiveFile(path, read.archive);
  SetWriteFailureAfter(-1);
  EXPECT_EQ(error, "データファイルを書き込めません (loto6.arc)");
  EXPECT_EQ(dir.Read("loto6.arc"), old_bytes);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// Found by the archive fuzzer: no rows but a column count of two billion made the empty row
// N + 1 alone ask for gigabytes.
TEST(ArchiveDamageTest, AHugeColumnCountWithoutRowsIsRefused) {
  std::string bytes;
  for (std::int32_t value : {0, 0, 0x7fffffff, 0, 0, 0, 0, 0}) AppendInt32(bytes, value);
  for (CellCheck check : {CellCheck::kDrawTable, CellCheck::kAnyCells}) {
    ArchiveReadResult read = ParseArchive(bytes, "loto6.arc", check);
    EXPECT_EQ(read.status, ArchiveStatus::kDamaged);
    EXPECT_NE(read.message.find("loto6.arc"), std::string::npos);
  }
}

}  // namespace
}  // namespace tallyroll
