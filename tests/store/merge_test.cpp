// Appending newer draws to an archive, and the draw table that a load yields.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/fileio.h"
#include "store/archive_merge.h"
#include "store/archive_reader.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"
#include "store/scratch_dir.h"

namespace tallyroll {
namespace {

// Builds a record dated in December 2009, so day must lie in 1..31. main is kept in the order
// given, which lets tests pass unsorted or invalid numbers. The carry-over, 4000 for draw 4,
// differs from row to row.
DrawRecord Draw(int number, int day, std::array<int, 6> main, int bonus) {
  DrawRecord r;
  r.number = number;
  r.date = DrawDateOf(2009, 12, day);
  r.main = main;
  r.bonus = bonus;
  r.prize = {200000000.5, 1e7, 500000, 9000, 1000};
  r.units = {1, 5, 150, 8000, 130000};
  r.carryover = number * 1000.0;
  return r;
}

// Three stored draws with every kind of reserved value; R = 2 so that row 3 has no record.
LoadedArchive Stored() {
  LoadedArchive a =
      BuildArchive({Draw(1, 3, {1, 2, 3, 4, 5, 6}, 7), Draw(2, 10, {8, 9, 10, 11, 12, 13}, 14),
                    Draw(3, 17, {15, 16, 17, 18, 19, 20}, 21)});
  a.reserved_block = std::string("blk\0\xFF", 5);
  a.reserved_text = "\x01\x02\x03";
  a.reserved_record_count = 2;
  a.reserved_records = {std::string(24, 'a'), std::string(24, 'b')};
  a.reserved_words = {1, -2, 3};
  return a;
}

// Starts every test with the same archive on disk and in memory. loaded_ stands for the archive as
// read earlier, so a test may change it apart from the file; old_bytes_ is the file content that a
// refused or failed merge must leave in place.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    loaded_ = Stored();
    ASSERT_EQ(WriteArchiveFile(path(), loaded_), "");
    old_bytes_ = dir_.Read("loto6.arc");
  }
  std::string path() const { return dir_.File("loto6.arc"); }

  ScratchDir dir_;
  LoadedArchive loaded_;
  std::string old_bytes_;
};

TEST_F(MergeTest, AppendsRowsAndKeepsStoredRowsAndReservedValues) {
  // Draw 4 comes unsorted and must be read back as 1, 2, 9, 22, 30, 43.
  std::vector<DrawRecord> newer = {Draw(4, 24, {43, 30, 22, 1, 9, 2}, 5),
                                   Draw(5, 31, {2, 4, 6, 8, 10, 12}, 43)};
  MergeResult merged = MergeDrawsIntoArchive(path(), loaded_, newer);
  ASSERT_TRUE(merged.ok) << merged.message;
  EXPECT_TRUE(merged.written);
  EXPECT_EQ(merged.draw_count, 5);

  const std::string bytes = dir_.Read("loto6.arc");
  // Everything before the reserved words is kept, with the row count raised from 3 to 5;
  // two rows of twenty 10-byte cells follow.
  std::string expected_head = old_bytes_.substr(0, old_bytes_.size() - 12);
  // The row count follows four leading bytes and the reserved block, here at offset 4 + 5 = 9.
  // Changing one byte is enough because 3 and 5 both fit in it.
  const std::size_t n_at = 4 + loaded_.reserved_block.size();
  expected_head[n_at] = 5;
  ASSERT_EQ(bytes.size(), old_bytes_.size() + 2 * 20 * 10);
  EXPECT_EQ(bytes.substr(0, expected_head.size()), expected_head);
  EXPECT_EQ(bytes.substr(bytes.size() - 12), old_bytes_.substr(old_bytes_.size() - 12));

  ArchiveReadResult read = ReadArchiveFile(path());
  ASSERT_TRUE(read.ok()) << read.message;
  const LoadedArchive& a = read.archive;
  EXPECT_EQ(a.reserved_text, loaded_.reserved_text);
  EXPECT_EQ(a.reserved_record_count, 2);
  EXPECT_EQ(a.reserved_records, loaded_.reserved_records);
  EXPECT_EQ(a.reserved_words, loaded_.reserved_words);
  // Main numbers go into the table in ascending order.
  DrawRecord expected4 = WithSortedNumbers(newer[0]);
  EXPECT_EQ(RecordFromRow(a.table, 4), expected4);
  EXPECT_EQ(RecordFromRow(a.table, 5), newer[1]);
  EXPECT_EQ(a.table.Cell(4, 2).type(), kVtDate);
  EXPECT_EQ(a.table.Cell(4, 11).type(), kVtR8);
  EXPECT_EQ(a.table.latest_draw_date().days(), newer[1].date.days());
}

TEST_F(MergeTest, CopiesTheReservedBlockFromTheFileItReplaces) {
  // The file and the loaded archive now differ in the reserved block alone, so the merged file
  // shows which of the two it was taken from.
  LoadedArchive on_disk = loaded_;
  on_disk.reserved_block = "from the file";
  ASSERT_EQ(WriteArchiveFile(path(), on_disk), "");
  ASSERT_TRUE(MergeDrawsIntoArchive(path(), loaded_, {Draw(4, 24, {1, 2, 3, 4, 5, 6}, 7)}).ok);
  EXPECT_EQ(ReadArchiveFile(path()).archive.reserved_block, "from the file");

  // With the file gone, the block kept at load time is used.
  RemoveFile(path());
  ASSERT_TRUE(MergeDrawsIntoArchive(path(), loaded_, {Draw(4, 24, {1, 2, 3, 4, 5, 6}, 7)}).ok);
  EXPECT_EQ(ReadArchiveFile(path()).archive.reserved_block, loaded_.reserved_block);
}

TEST_F(MergeTest, RecordCountAboveRowsIsWrittenAsTheRowCount) {
  loaded_.reserved_record_count = 7;  // as read: records after rows 1..3, surplus count 4
  loaded_.reserved_records.push_back(std::string(24, 'c'));
  ASSERT_EQ(WriteArchiveFile(path(), loaded_), "");
  ASSERT_TRUE(ReadArchiveFile(path()).ok());

  MergeResult merged = MergeDrawsIntoArchive(path(), loaded_, {Draw(4, 24, {1, 2, 3, 4, 5, 6}, 7)});
  ASSERT_TRUE(merged.ok) << merged.message;
  ArchiveReadResult read = ReadArchiveFile(path());
  ASSERT_TRUE(read.ok()) << read.message;
  // The count 7 is cut to the three rows that were stored, not to the four after the merge, so the
  // new row 4 carries no record.
  EXPECT_EQ(read.archive.reserved_record_count, 3);
  EXPECT_EQ(read.archive.reserved_records, loaded_.reserved_records);
  EXPECT_EQ(RecordFromRow(read.archive.table, 4).number, 4);
}

TEST_F(MergeTest, RefusedDrawsLeaveTheArchiveUntouched) {
  DrawRecord zeros;  // what an unreadable result line turns into
  // Number and date are valid for the next draw, which leaves the zero numbers as the reason for
  // the refusal.
  zeros.number = 4;
  zeros.date = DrawDateOf(2009, 12, 24);
  // Draws 1 to 3 are stored, so draw 4 is expected: 5 leaves a gap, and 3 gets the same message.
  // The last case has a valid draw 4 followed by draw 6, and still nothing is written, because a
  // batch is accepted or refused as a whole.
  struct Case {
    const char* name;
    std::vector<DrawRecord> newer;
    const char* reason;
  } cases[] = {
      {"gap", {Draw(5, 24, {1, 2, 3, 4, 5, 6}, 7)}, "第4回のデータがありません"},
      {"stored number", {Draw(3, 24, {1, 2, 3, 4, 5, 6}, 7)}, "第4回のデータがありません"},
      {"repeated number", {Draw(4, 24, {1, 2, 3, 4, 5, 5}, 7)}, "本数字 5 が重複"},
      {"out of range", {Draw(4, 24, {1, 2, 3, 4, 5, 44}, 7)}, "本数字 44"},
      {"bonus among main", {Draw(4, 24, {1, 2, 3, 4, 5, 6}, 6)}, "ボーナス数字 6 が本数字"},
      {"all zero", {zeros}, "本数字 0"},
      {"date going back", {Draw(4, 16, {1, 2, 3, 4, 5, 6}, 7)}, "日付が前の回より前"},
      {"second bad",
       {Draw(4, 24, {1, 2, 3, 4, 5, 6}, 7), Draw(6, 31, {1, 2, 3, 4, 5, 6}, 7)},
       "第5回のデータがありません"},
  };
  for (const auto& c : cases) {
    MergeResult merged = MergeDrawsIntoArchive(path(), loaded_, c.newer);
    EXPECT_FALSE(merged.ok) << c.name;
    EXPECT_FALSE(merged.written) << c.name;
    EXPECT_NE(merged.message.find(c.reason), std::string::npos) << c.name << ": " << merged.message;
    EXPECT_EQ(dir_.Read("loto6.arc"), old_bytes_) << c.name;
  }
  MergeResult nothing = MergeDrawsIntoArchive(path(), loaded_, {});
  EXPECT_TRUE(nothing.ok);
  EXPECT_FALSE(nothing.written);
  EXPECT_EQ(dir_.Read("loto6.arc"), old_bytes_);
}

TEST_F(MergeTest, FailedWriteLeavesTheOldArchive) {
  // The write breaks off at the start, early, further in and beyond the old length. One new row
  // adds 20 * 10 = 200 bytes, so stopping 50 bytes past the old size still cuts the new file
  // short.
  for (long long after : {0LL, 4LL, 300LL, static_cast<long long>(old_bytes_.size() + 50)}) {
    SetWriteFailureAfter(after);
    MergeResult merged =
        MergeDrawsIntoArchive(path(), loaded_, {Draw(4, 24, {1, 2, 3, 4, 5, 6}, 7)});
    // Switched off before the checks, so that the simulated failure cannot reach later writes.
    SetWriteFailureAfter(-1);
    EXPECT_FALSE(merged.ok) << after;
    EXPECT_EQ(merged.message, "データファイルを書き込めません (loto6.arc)");
    EXPECT_EQ(dir_.Read("loto6.arc"), old_bytes_) << after;
  }
}

TEST(ConsecutiveNewerDraws, TakesTheRunAfterTheStoredDrawsUpToAGap) {
  std::vector<DrawRecord> records = {
      Draw(7, 3, {1, 2, 3, 4, 5, 6}, 7), Draw(4, 3, {1, 2, 3, 4, 5, 6}, 8),
      Draw(2, 3, {1, 2, 3, 4, 5, 6}, 9), Draw(5, 3, {1, 2, 3, 4, 5, 6}, 10),
      Draw(4, 3, {1, 2, 3, 4, 5, 6}, 11)};
  int missing = -1;
  // Starting after draw 3, the unordered input yields 4 and 5; 6 is absent while 7 exists, so 6 is
  // reported as missing.
  std::vector<DrawRecord> run = ConsecutiveNewerDraws(records, 3, &missing);
  ASSERT_EQ(run.size(), 2u);
  EXPECT_EQ(run[0].number, 4);
  EXPECT_EQ(run[0].bonus, 8);  // the first of the two records for draw 4
  EXPECT_EQ(run[1].number, 5);
  EXPECT_EQ(missing, 6);

  // Nothing lies beyond draw 7, so there is no gap and missing goes back to 0. After draw 5 the
  // run is empty as well, but draw 7 shows that 6 is missing.
  EXPECT_TRUE(ConsecutiveNewerDraws(records, 7, &missing).empty());
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(ConsecutiveNewerDraws(records, 5, &missing).empty());
  EXPECT_EQ(missing, 6);
}

TEST(DrawTable, ReadsTruncatedNumbersDatesAndAnEmptyComingDraw) {
  std::vector<Variant> row(20, Variant::Double(0));
  row[0] = Variant::Double(1);
  row[1] = Variant::Date(DrawDateOf(2009, 12, 3).days());
  // 6.9 is read as 6 and -0.5 as 0, so whole numbers come from cutting toward zero, not from
  // rounding.
  row[2] = Variant::Double(6.9);
  row[3] = Variant::Double(-0.5);
  row[19] = Variant::Double(5e9);  // a carry-over above the int range
  std::vector<Variant> later = row;
  later[0] = Variant::Double(2);
  later[1] = Variant::Date(DrawDateOf(2001, 1, 1).days());
  DrawTable table;
  table.Assign({row, later}, 20);

  EXPECT_EQ(table.draw_count(), 2);
  EXPECT_EQ(table.Number(1, 3), 6);
  EXPECT_EQ(table.Number(1, 4), 0);
  // Number limits 5e9 to the largest int, while Value returns the stored double in full.
  EXPECT_EQ(table.Number(1, 20), 2147483647);
  EXPECT_EQ(table.Value(1, 20), 5e9);
  EXPECT_NEAR(table.Date(1).days(), 40150.0 + 19.0 / 24, 1e-9);
  CivilTime t = table.Date(1).ToCivil();
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute}),
            std::vector<int>({2009, 12, 3, 19, 0}));
  // The latest date is that of the last row, whatever the other rows hold.
  EXPECT_EQ(table.latest_draw_date().days(), DrawDateOf(2001, 1, 1).days());
  // Row 3 is one past the two stored draws and stands for the coming draw: its cells can be read,
  // but are empty and count as 0.
  for (int col = 1; col <= 20; ++col) {
    EXPECT_EQ(table.Number(3, col), 0);
    EXPECT_EQ(table.Cell(3, col).type(), kVtEmpty);
  }
  EXPECT_EQ(table.Cell(4, 1).type(), kVtEmpty);  // outside the table
  EXPECT_EQ(table.Number(0, 1), 0);
}

}  // namespace
}  // namespace tallyroll
