// Importing history files of every layout into a whole archive or onto a stored history.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <chrono>

#include "importer/history_import.h"
#include "importer/history_layouts.h"
#include "importer/import_text.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "store/archive_reader.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"
#include "store/scratch_dir.h"
#include "support/cpu_time.h"
#include "support/official_files.h"

namespace tallyroll {
namespace {

const std::string kOwnHeader = std::string(kHistoryCsvHeader) + "\n";
// Twenty fields: draw number, date, six main numbers, bonus, then prize and units in pairs for
// grades 1 to 5, and the carryover last. Here grade 1 paid 45513600 to 2 units and nothing was
// carried over. AsThirdParty picks fields by these positions.
const std::string kRow1 =
    "1,2000-10-05,2,8,10,13,27,30,39,45513600,2,40961900,2,375200,262,6900,12413,1000,174452,0\n";
// Nobody won grade 1 here, so its prize and units are both 0 and the carryover is filled. The
// StoredDrawWithOtherNumbers case repeats this draw with 42 in place of 43.
const std::string kRow2 =
    "2,2000-10-12,1,9,16,20,21,43,5,0,0,13188800,7,568100,195,11500,8426,1000,144860,102580607\n";
// The last stored draw of the fixture. Its date, 2000-10-19, is the earliest that the
// DateGoingBack case is measured against: draw 4 dated 2000-10-18 must be refused.
const std::string kRow3 =
    "3,2000-10-19,1,5,15,31,36,38,13,121348100,2,15762800,8,922700,164,14100,9450,1000,181437,0\n";
// The reference record: the test compares draw 4 from each accepted file with this row. kThird4
// and ResultFile spell the same figures in their own layouts, so a change here has to be made
// there too.
const std::string kRow4 =
    "4,2000-10-26,16,18,26,27,34,40,13,0,0,38645500,3,1038200,134,14100,8675,1000,160892,"
    "128819603\n";
const std::string kRow5 =
    "5,2000-11-02,9,15,21,23,27,28,43,0,0,13516100,9,565700,258,7800,16473,1000,239987,263982587\n";

// Unlike the project's own layout, this one lists the five unit counts first and the five prizes
// after them. A parser that took the columns in the own order would mix up counts and amounts.
// Lines end in CR LF.
const std::string kThirdHeader =
    "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字,1等口数,2等口数,3等口数,"
    "4等口数,5等口数,1等賞金,2等賞金,3等賞金,4等賞金,5等賞金,キャリーオーバー\r\n";
// kRow4 in the other order: units 0, 3, 134, 8675, 160892, then prizes 0, 38645500, 1038200,
// 14100, 1000, then the carryover. The literal is split inside the date, which is still 2000/10/26
// in the file.
const std::string kThird4 =
    "4,2000/10/"
    "26,16,18,26,27,34,40,13,0,3,134,8675,160892,0,38645500,1038200,14100,1000,128819603\r\n";

std::string Cp932(const std::string& utf8) {
  return Utf8ToCp932(utf8);
}

// The official result file of draw 4, written the way the bank writes it.
std::string ResultFile(int draw, const std::string& date, const std::string& numbers) {
  return Cp932("A52\r\n第" + std::to_string(draw) + "回ロト６,数字選択式全国自治宝くじ," + date +
               ",東京 宝くじドリーム館\r\n支払期間,平成12年10月27日から平成13年10月26日まで\r\n"
               "本数字," +
               numbers +
               "\r\n"
               "１等,該当なし,該当なし\r\n２等,3口,38645500円\r\n３等,134口,1038200円\r\n"
               "４等,8675口,14100円\r\n５等,160892口,1000円\r\n"
               "キャリーオーバー,128819603円\r\n販売実績額,1260775000円\r\n");
}
// The era year counts from 1 in 1989, so 平成12年 is 1988 + 12 = 2000, the year of kRow4.
const std::string kResult4 = ResultFile(4, "平成12年10月26日", "16,18,26,27,34,40,ボーナス数字,13");

// Builds a record through the project's own CSV parser, so the expected values come from the same
// text that the cases import.
DrawRecord Row(const std::string& own_row) {
  HistoryCsvRows rows = ParseHistoryCsv(kOwnHeader + own_row, "row");
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void. If parsing yields
  // no record, at(0) below throws, so the test still fails instead of reading past the end.
  EXPECT_TRUE(rows.ok) << rows.message;
  return rows.records.at(0);
}

struct File {
  std::string name;
  std::string bytes;
};

// One import onto stored draws 1 to 3: the files to write, and either the draws that must be added
// or the message that must explain the refusal.
struct ImportCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  std::vector<File> files;
  // In ascending order, whatever the order in the files: OwnLayoutNewestFirst lists draw 5 before
  // draw 4 and still expects 4, 5.
  std::vector<int> new_draws;  // empty: refused
  // Looked for in the message and the notes together. The test also reads it as a switch: text
  // holding "0 として" means the payouts of draw 4 are expected to be zero.
  std::string expect;          // a piece of the message
  bool folder = false;         // the files are given as their folder
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failing case would be printed
// as a dump of the struct's raw bytes.
void PrintTo(const ImportCase& c, std::ostream* os) {
  *os << c.name;
}

// Starts each case with an archive of draws 1 to 3 on disk, the same archive in memory, and a copy
// of the file's bytes to tell whether an import touched it.
class ImportOntoStoredTest : public ::testing::TestWithParam<ImportCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    stored_ = BuildArchive({Row(kRow1), Row(kRow2), Row(kRow3)});
    // The reserved fields get recognisable values so that an import which rebuilt the archive from
    // its draws alone, losing them, would be noticed. The record count of 1 matches the single
    // entry in reserved_records.
    stored_.reserved_block = "blk";
    stored_.reserved_text = "t";
    stored_.reserved_record_count = 1;
    stored_.reserved_records = {std::string(24, 'r')};
    stored_.reserved_words = {4, 5, 6};
    ASSERT_EQ(WriteArchiveFile(dir_.File("loto6.arc"), stored_), "");
    // Read back from disk rather than serialized again, so the later comparison is between two
    // states of the same file.
    old_bytes_ = dir_.Read("loto6.arc");
    // The inputs get a folder of their own; the folder cases pass it whole, and loto6.arc stays
    // outside it.
    MakeDirectories(dir_.File("in"));
  }
  ScratchDir dir_;
  LoadedArchive stored_;
  std::string old_bytes_;
};

// Writes the case's files, runs the import, then follows one of two paths: a refusal must leave
// the archive byte for byte as it was, while an accepted import is checked by reading the archive
// again from disk.
TEST_P(ImportOntoStoredTest, ImportsTheNewerDrawsOrRefusesWithTheReason) {
  const ImportCase& c = GetParam();
  std::vector<std::string> paths;
  // Write gives back the path of the file, which is what the import takes. The order of the files
  // is kept, so a.csv is read as the earlier file in the cases that compare two.
  for (const File& f : c.files) paths.push_back(dir_.Write("in/" + f.name, f.bytes));
  // Replaces the single paths, so the import has to find the files itself and pass over
  // readme.txt.
  if (c.folder) paths = {dir_.File("in")};

  ImportResult result = ImportHistoryIntoArchive(paths, dir_.File("loto6.arc"), stored_);
  // What the user is shown: the message, then the notes.
  std::string shown = result.message;
  // The note about missing payout columns is not part of the message, so both are searched as one
  // text.
  for (const std::string& note : result.notes) shown += "\n" + note;
  EXPECT_NE(shown.find(c.expect), std::string::npos) << shown;
  // No expected draws means a refusal. The return at the end of this branch is needed because the
  // checks after it assume a successful import.
  if (c.new_draws.empty()) {
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.written);
    // Compared inside EXPECT_TRUE so that a failure prints the sentence rather than two binary
    // archives.
    EXPECT_TRUE(dir_.Read("loto6.arc") == old_bytes_) << "a refused import changed the archive";
    return;
  }
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.written);
  std::vector<int> numbers;
  // Only the draws beyond the stored ones belong here: kOwn5 holds draws 1 to 5, of which 1 to 3
  // are stored, so the list is 4, 5.
  for (const auto& d : result.new_draws) numbers.push_back(d.number);
  EXPECT_EQ(numbers, c.new_draws);

  // The result object could be right while the file is wrong, so the remaining checks use what a
  // fresh read finds on disk.
  ArchiveReadResult read = ReadArchiveFile(dir_.File("loto6.arc"));
  ASSERT_TRUE(read.ok()) << read.message;
  // Three stored draws plus the new ones: with 4 and 5 added, the table must hold 5. A stored draw
  // added a second time would make it larger.
  const int m = 3 + static_cast<int>(c.new_draws.size());
  ASSERT_EQ(read.archive.table.draw_count(), m);
  // Two of the reserved fields set in SetUp, which must come through the rewrite unchanged.
  EXPECT_EQ(read.archive.reserved_words, stored_.reserved_words);
  EXPECT_EQ(read.archive.reserved_records, stored_.reserved_records);
  // Rows count from 1 and here equal the draw numbers. Overlapping files repeat stored draws, and
  // those rows must keep their stored content.
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(RecordFromRow(read.archive.table, row), RecordFromRow(stored_.table, row));
  }
  // Every layout yields draw 4 exactly as the project's own file holds it, except where a
  // file lacks the payout columns.
  DrawRecord four = RecordFromRow(read.archive.table, 4);
  DrawRecord expected = Row(kRow4);
  // True for the file without payout columns. Number, date, main numbers and bonus are still
  // compared with kRow4; prizes, units and carryover must be zero.
  if (c.expect.find("0 として") != std::string::npos) {
    expected.prize = {};
    expected.units = {};
    expected.carryover = 0;
  }
  EXPECT_EQ(four, expected);
}

// Overlaps the stored draws 1 to 3 with identical rows, which the import must accept silently
// while adding 4 and 5.
const std::string kOwn5 = kOwnHeader + kRow1 + kRow2 + kRow3 + kRow4 + kRow5;

// The accepted cases come first, then the refused ones, whose expected text names the file, the
// line and the reason. Some rows are built to break a single rule: "Gap" is a valid draw 5 with
// draw 4 absent, and "BonusAmongMainNumbers" repeats 40 as the bonus. "BinaryFile" gives its
// length of 16 explicitly, since the literal holds NUL bytes that would otherwise cut it short.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImportOntoStoredTest,
    ::testing::Values(
        ImportCase{"OwnLayoutOverlappingTheStoredDraws",
                   {{"own.csv", kOwn5}},
                   {4, 5},
                   "第4回から第5回までの 2 回分を追加しました"},
        ImportCase{"OwnLayoutNewestFirst", {{"own.csv", kOwnHeader + kRow5 + kRow4}}, {4, 5}, ""},
        ImportCase{"ThirdPartyCp932", {{"t.csv", Cp932(kThirdHeader + kThird4)}}, {4}, "第4回"},
        ImportCase{"ThirdPartyUtf8BomQuotedAmounts",
                   {{"t.csv", "\xEF\xBB\xBF" + kThirdHeader +
                                  "\"4\",\"2000/10/26\",16,18,26,27,34,40,13,該当なし,3口,134,"
                                  "\"8,675\",160892,0,\"38,645,500円\",1038200,14100,1000,"
                                  "\"128,819,603\"\r\n"}},
                   {4},
                   ""},
        // Columns found by their names, in any order, with full-width digits.
        ImportCase{"ThirdPartyColumnsReordered",
                   {{"t.csv", Cp932("日付,開催回,BONUS数字,第6数字,第5数字,第4数字,第3数字,第2数字,"
                                    "第1数字,キャリーオーバー,1等賞金,1等口数,2等賞金,2等口数,"
                                    "3等賞金,3等口数,4等賞金,4等口数,5等賞金,5等口数\n"
                                    "２０００/１０/２６,第４回,１３,40,34,27,26,18,16,128819603,0,"
                                    "0,38645500,3,1038200,134,14100,8675,1000,160892\n")}},
                   {4},
                   ""},
        ImportCase{
            "ThirdPartyWithoutPrizeColumns",
            {{"t.csv",
              "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,"
              "BONUS数字\n4,2000/10/26,16,18,26,27,34,40,13\n"}},
            {4},
            "t.csv には「賞金・口数・キャリーオーバー」の列がないため、0 として取り込みます"},
        ImportCase{"ResultFileEraDateFullWidthNoWinner",
                   {{"A520004.CSV", kResult4}},
                   {4},
                   "第4回の 1 回分を追加しました"},
        ImportCase{
            "ResultFileWithoutPayoutLines",
            {{"A520004.CSV", Cp932("第4回ロト６,数字選択式全国自治宝くじ,平成12年10月26日\r\n"
                                   "本数字,16,18,26,27,34,40,ボーナス数字,13\r\n")}},
            {},
            "A520004.CSV の 2 行目: 第4回の 1等, 2等, 3等, 4等, 5等, キャリーオーバー の行が"
            "ありません"},
        ImportCase{"ResultFilesInAFolder",
                   {{"A520005.CSV", ResultFile(5, "平成12年11月2日",
                                               "０９,１５,２１,２３,２７,２８,ボーナス数字,４３")},
                    {"A520004.csv", kResult4},
                    {"readme.txt", "not a result"}},
                   {4, 5},
                   "第4回から第5回まで",
                   true},
        ImportCase{"SameDrawInTwoFilesThatAgree",
                   {{"own.csv", kOwnHeader + kRow3 + kRow4}, {"A520004.CSV", kResult4}},
                   {4},
                   ""},
        // Refused.
        ImportCase{"DuplicateDraw",
                   {{"own.csv", kOwnHeader + kRow4 + kRow4}},
                   {},
                   "own.csv の 3 行目: 第4回が重複しています (2 行目にもあります)"},
        ImportCase{"Gap",
                   {{"t.csv", kThirdHeader + "5,2000/11/"
                                             "2,9,15,21,23,27,28,43,0,9,258,16473,239987,0,"
                                             "13516100,565700,7800,1000,263982587\r\n"}},
                   {},
                   "t.csv の 2 行目: 第4回のデータがありません (第5回の前)"},
        ImportCase{"RepeatedNumber",
                   {{"t.csv", kThirdHeader + "4,2000/10/"
                                             "26,16,16,26,27,34,40,13,0,3,134,8675,160892,0,"
                                             "38645500,1038200,14100,1000,0\r\n"}},
                   {},
                   "t.csv の 2 行目: 本数字 16 が重複しています"},
        ImportCase{"NumberOutOfRange",
                   {{"A520004.CSV",
                     ResultFile(4, "平成12年10月26日", "16,18,26,27,34,44,ボーナス数字,13")}},
                   {},
                   "A520004.CSV の 4 行目: 本数字 44 が 1〜43 の範囲外です"},
        ImportCase{
            "BonusAmongMainNumbers",
            {{"own.csv", kOwnHeader + "4,2000-10-26,16,18,26,27,34,40,40,0,0,0,0,0,0,0,0,0,0,0\n"}},
            {},
            "own.csv の 2 行目: ボーナス数字 40 が本数字と重複しています"},
        ImportCase{
            "FiveMainNumbers",
            {{"A520004.CSV", ResultFile(4, "平成12年10月26日", "16,18,26,27,34,ボーナス数字,13")}},
            {},
            "A520004.CSV の 4 行目: 本数字が 5 個あります"},
        ImportCase{
            "ResultFileWithoutNumbers",
            {{"A520004.CSV", Cp932("第4回ロト６,数字選択式全国自治宝くじ,平成12年10月26日\r\n")}},
            {},
            "A520004.CSV の 1 行目: 本数字の行がありません"},
        ImportCase{
            "UnreadableEraDate",
            {{"A520004.CSV", ResultFile(4, "平成十二年十月", "16,18,26,27,34,40,ボーナス数字,13")}},
            {},
            "A520004.CSV の 2 行目: 抽選日がありません"},
        ImportCase{
            "StoredDrawWithOtherNumbers",
            {{"own.csv",
              kOwnHeader + "2,2000-10-12,1,9,16,20,21,42,5,0,0,0,0,0,0,0,0,0,0,0\n" + kRow4}},
            {},
            "own.csv の 2 行目: 第2回は保存済みのデータと数字が違います (保存済み 1 9 16 20 21 43 "
            "+ 5"},
        ImportCase{
            "DateGoingBack",
            {{"own.csv", kOwnHeader + "4,2000-10-18,16,18,26,27,34,40,13,0,0,0,0,0,0,0,0,0,0,0\n"}},
            {},
            "own.csv の 2 行目: 第4回の日付 2000-10-18 が保存済みの第3回の日付 2000-10-19 "
            "より前です"},
        ImportCase{
            "SameDrawInTwoFilesThatDisagree",
            {{"a.csv", kOwnHeader + kRow4},
             {"b.csv", kOwnHeader + "4,2000-10-26,16,18,26,27,34,41,13,0,0,0,0,0,0,0,0,0,0,0\n"}},
            {},
            "b.csv の 2 行目: 第4回が a.csv の 2 行目と食い違っています"},
        ImportCase{"ThirdPartyWithoutAColumn",
                   {{"t.csv",
                     "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,BONUS数字\n4,2000/10/"
                     "26,16,18,26,27,34,13\n"}},
                   {},
                   "t.csv の 1 行目: 見出しから読めた列は 開催回, 日付, 第1数字, 第2数字, 第3数字, "
                   "第4数字, "
                   "第5数字, BONUS数字。足りない列: 第6数字"},
        ImportCase{"BinaryFile",
                   {{"picture.csv", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)}},
                   {},
                   "picture.csv はテキストの CSV ファイルではありません"},
        ImportCase{"TextThatIsNoHistory",
                   {{"notes.csv", "hello,world\n1,2,3\n"}},
                   {},
                   "notes.csv は抽選結果の CSV として読めません"},
        ImportCase{"EmptyFolder", {{"readme.txt", "x"}}, {}, "に CSV ファイルがありません", true},
        // A good file does not carry a bad one through.
        ImportCase{"GoodFileThenBadFile",
                   {{"a.csv", kOwnHeader + kRow4}, {"b.csv", kOwnHeader + "5,2000-11-02,9,15\n"}},
                   {},
                   "b.csv の 2 行目: 項目が 4 個あります"}),
    [](const auto& info) { return std::string(info.param.name); });

// Finding nothing new is a success without a write, as opposed to a refusal: ok is true, written
// is false, and the message tells how far the stored data reaches.
TEST(ImportOntoStored, NothingNewerLeavesTheArchiveAlone) {
  ScratchDir dir;
  LoadedArchive stored = BuildArchive({Row(kRow1), Row(kRow2)});
  ASSERT_EQ(WriteArchiveFile(dir.File("loto6.arc"), stored), "");
  const std::string before = dir.Read("loto6.arc");
  // The file repeats draw 2, the newest one stored, with the same numbers, so there is neither a
  // conflict nor anything to add.
  ImportResult result = ImportHistoryIntoArchive({dir.Write("own.csv", kOwnHeader + kRow2)},
                                                 dir.File("loto6.arc"), stored);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.message, "新しい抽選データはありませんでした (保存済みは第2回まで)");
  EXPECT_TRUE(dir.Read("loto6.arc") == before);
}

// The shipped history, rewritten in the third-party layout as such files spell it.
std::string AsThirdParty(const std::string& own) {
  std::string out = kThirdHeader;
  std::vector<std::string_view> lines = SplitLines(own);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = SplitCsvFields(lines[i]);
    // Passes over whatever is not a full row, such as an empty piece after the last line end. A
    // row dropped here would show up as a difference between the two archives.
    if (f.size() != 20) continue;
    int y = 0, m = 0, d = 0;
    // Reading the date as numbers and printing it with %d drops the leading zeros: 2000-10-05
    // becomes 2000/10/5.
    std::sscanf(f[1].c_str(), "%d-%d-%d", &y, &m, &d);
    out += f[0] + Format(",%d/%d/%d", y, m, d);
    // Fields 2 to 7 are the main numbers and 8 is the bonus; both layouts keep them in this order.
    for (int k = 2; k <= 8; ++k) out += "," + f[k];
    // The own layout has prize and units side by side from field 9 on, so the units are at 10, 12,
    // 14, 16, 18 and the prizes at 9, 11, 13, 15, 17. Two loops put all the units before all the
    // prizes. For kRow1 the units become 2, 2, 262, 12413, 174452.
    for (int g = 0; g < 5; ++g) out += "," + f[10 + 2 * g];  // units
    for (int g = 0; g < 5; ++g) out += "," + f[9 + 2 * g];   // prizes
    out += "," + f[19] + "\r\n";
  }
  return Cp932(out);
}

// Imports the shipped file twice, once as it stands and once rewritten by AsThirdParty, and
// expects identical archives. Then the rewritten file is imported onto three stored draws.
TEST(ImportWholeArchive, ShippedHistoryInTheThirdPartyLayoutGivesTheSameArchive) {
  ScratchDir dir;
  const std::string shipped = std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";
  ImportResult own = ImportHistoryToNewArchive({shipped}, dir.File("own.arc"));
  ASSERT_TRUE(own.ok) << own.message;
  // Tied to the shipped file: when draws are added to it, this count, the message below and the
  // 2127 at the end must change together.
  EXPECT_EQ(own.draw_count, 2130);
  EXPECT_EQ(own.message, "第1回から第2130回までの 2130 回分を取り込みました");

  // ReadFileBytes is dereferenced without a check; the import of the same path has already
  // succeeded at this point.
  const std::string third = dir.Write("third.csv", AsThirdParty(*ReadFileBytes(shipped)));
  // Makes sure that the rewritten file goes through the third-party parser; otherwise the equality
  // below would say nothing about that layout.
  ASSERT_EQ(DetectHistoryLayout(Cp932ToUtf8(*ReadFileBytes(third))), HistoryLayout::kThirdParty);
  ImportResult converted = ImportHistoryToNewArchive({third}, dir.File("third.arc"));
  ASSERT_TRUE(converted.ok) << converted.message;
  // Bytes, not records: two imports of the same draws must write the same file, with no trace of
  // the layout they came from.
  EXPECT_TRUE(dir.Read("third.arc") == dir.Read("own.arc"));
  // The same history in the window's import onto a stored prefix adds exactly the rest.
  ArchiveReadResult prefix = ParseArchive(
      [&] {
        std::string bytes;
        std::string error;
        // The prefix is serialized and parsed again, so the import receives an archive as a reader
        // would deliver it. A failure to serialize surfaces in the check of prefix.ok().
        SerializeArchive(BuildArchive({Row(kRow1), Row(kRow2), Row(kRow3)}), bytes, error);
        return bytes;
      }(),
      "loto6.arc");
  ASSERT_TRUE(prefix.ok());
  // Takes the stored archive by pointer and no output path, so the outcome is judged from
  // new_draws.
  ImportResult rest = ImportHistoryFiles({third}, &prefix.archive);
  ASSERT_TRUE(rest.ok) << rest.message;
  // 2130 draws in the file less the 3 already stored.
  EXPECT_EQ(rest.new_draws.size(), 2127u);
}

// A new archive has no stored draws to continue from, so its first draw must be number 1; the same
// rows that could extend an archive are refused here.
TEST(ImportWholeArchive, MustStartAtTheFirstDrawAndWritesNothingWhenRefused) {
  ScratchDir dir;
  // The text "old" stands where the archive would be written, so any write, even a partial one, is
  // noticed.
  const std::string archive = dir.Write("loto6.arc", "old");
  ImportResult result =
      ImportHistoryToNewArchive({dir.Write("own.csv", kOwnHeader + kRow2 + kRow3)}, archive);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "own.csv の 2 行目: 第1回のデータがありません (第2回の前)");
  EXPECT_EQ(dir.Read("loto6.arc"), "old");

  // A file that cannot be read is refused by its bare name, and the existing target again stays as
  // it was.
  result = ImportHistoryToNewArchive({dir.File("missing.csv")}, archive);
  EXPECT_EQ(result.message, "missing.csv を読めません");
  EXPECT_EQ(dir.Read("loto6.arc"), "old");
}

// A FIFO (or a device) given as a history file is refused at once with the reason; a plain read
// would wait for a writer for ever. Windows has no FIFOs in the file system: its devices are
// names such as NUL and CON, which a read of the console would wait on.
TEST(ImportWholeArchive, AFifoOrDeviceIsRefusedAtOnce) {
  ScratchDir dir;
  const std::string archive = dir.Write("loto6.arc", "old");
#ifdef _WIN32
  // The last entry puts a device name behind an ordinary folder, so that a check of the bare name
  // alone is not enough to pass.
  const std::vector<std::string> devices = {"NUL", "CON", dir.File("NUL")};
#else
  // No process opens the pipe for writing, so a plain open for reading would block. /dev/zero is
  // the opposite trap: it always has data and never ends.
  ASSERT_EQ(::mkfifo(dir.File("pipe.csv").c_str(), 0644), 0);
  const std::vector<std::string> devices = {dir.File("pipe.csv"), "/dev/zero"};
#endif
  for (const std::string& path : devices) {
    // Wall-clock time, because a thread blocked on a pipe uses almost no CPU time. kTimeScale
    // stretches the limit.
    const auto started = std::chrono::steady_clock::now();
    ImportResult result = ImportHistoryToNewArchive({path}, archive);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1) * kTimeScale);
    EXPECT_FALSE(result.ok);
    // The message names the file without its folder: /dev/zero is reported as "zero".
    EXPECT_EQ(result.message, std::filesystem::path(path).filename().string() +
                                  " を読めません (通常のファイルではありません)");
    EXPECT_EQ(dir.Read("loto6.arc"), "old");
  }
}

// Parses one result file without any archive, to check the fields taken from it: the era date 令和8年
// is 2018 + 8 = 2026, "06" is read as 6, and 該当なし gives 0 for both units and prize.
TEST(ResultFile, ReadsTheBanksFileOfADraw) {
  const std::string file = Cp932(
      "A52\r\n第2124回ロト６,数字選択式全国自治宝くじ,令和8年7月30日,東京 宝くじドリーム館\r\n"
      "支払期間,令和8年7月31日から令和9年7月30日まで\r\n"
      "本数字,06,20,29,36,37,41,ボーナス数字,19\r\n１等,該当なし,該当なし\r\n"
      "２等,8口,8247000円\r\n３等,165口,431800円\r\n４等,8005口,9400円\r\n"
      "５等,134914口,1000円\r\nキャリーオーバー,219914692円\r\n販売実績額,1260775000円\r\n");
  ParsedHistoryFile parsed = ParseHistoryFile(file, "A522124.CSV");
  ASSERT_TRUE(parsed.ok) << parsed.message;
  EXPECT_EQ(parsed.layout, HistoryLayout::kResultFile);
  // Tells a file that states zero winners from one that has no payout lines at all.
  EXPECT_FALSE(parsed.payouts_missing);
  ASSERT_EQ(parsed.records.size(), 1u);
  const DrawRecord& r = parsed.records[0];
  EXPECT_EQ(r.number, 2124);
  EXPECT_EQ(r.date.days(), DrawDateOf(2026, 7, 30).days());
  // The outer parentheses keep the commas inside the braces from being taken as separate macro
  // arguments.
  EXPECT_EQ(r.main, (std::array<int, 6>{6, 20, 29, 36, 37, 41}));
  EXPECT_EQ(r.bonus, 19);
  EXPECT_EQ(r.units, (std::array<double, 5>{0, 8, 165, 8005, 134914}));
  EXPECT_EQ(r.prize, (std::array<double, 5>{0, 8247000, 431800, 9400, 1000}));
  EXPECT_EQ(r.carryover, 219914692.0);
}

TEST(ImportText, ReadsDrawDaysInEveryForm) {
  struct Case {
    const char* text;
    // Year 0 is the marker for a text that must be rejected. The accepted years are Western ones,
    // so 令和元年, the first year of its era, is expected as 2019.
    int year, month, day;  // 0: not a date
  } cases[] = {
      {"2000/10/5", 2000, 10, 5},
      {"2000-10-05", 2000, 10, 5},
      {"２０００/１０/５", 2000, 10, 5},
      {"2009年12月3日", 2009, 12, 3},
      {"令和8年7月30日", 2026, 7, 30},
      {"令和元年5月1日", 2019, 5, 1},
      {"平成元年1月8日", 1989, 1, 8},
      {"平成31年4月30日", 2019, 4, 30},
      {"平成１２年１０月２６日", 2000, 10, 26},
      {"2001/2/29", 0, 0, 0},
      {"令和8年13月1日", 0, 0, 0},
      {"令和8年7月", 0, 0, 0},
      {"0年1月1日", 0, 0, 0},
      {"10/5", 0, 0, 0},
      {"東京", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Dates are compared by day count, so slashes, dashes, full-width digits and era names must
    // all lead to the same day. 2001/2/29 has to fail because 2001 is no leap year.
    OleDateTime d = ParseDrawDay(c.text);
    if (c.year == 0) {
      EXPECT_FALSE(d.valid()) << c.text;
      continue;
    }
    ASSERT_TRUE(d.valid()) << c.text;
    EXPECT_EQ(d.days(), DrawDateOf(c.year, c.month, c.day).days()) << c.text;
  }
}

TEST(ImportText, ReadsPayoutsAndDecodesBothEncodings) {
  struct Case {
    const char* text;
    double value;
    bool ok;
  } cases[] = {{"該当なし", 0, true},   {"8口", 8, true}, {"8,247,000円", 8247000, true},
               {"１２３円", 123, true}, {"", 0, true},    {"12x", 0, false},
               {"-5", 0, false},        {"円", 0, false}};
  for (const auto& c : cases) {
    // Starts at -1 so that an expected 0, as for 該当なし, proves that the parser set the value.
    double v = -1;
    EXPECT_EQ(ParsePayout(c.text, v), c.ok) << c.text;
    // After a rejection the value is not looked at; the test promises nothing about it.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  std::string text;
  // The same text variable is reused below, so each successful decoding must replace the former
  // content. The second input checks that the byte order mark is removed.
  ASSERT_TRUE(DecodeImportText(Cp932("開催回,日付"), text));
  EXPECT_EQ(text, "開催回,日付");
  ASSERT_TRUE(DecodeImportText("\xEF\xBB\xBF開催回", text));
  EXPECT_EQ(text, "開催回");
  // The length is given because the literal contains a NUL, which marks the bytes as something
  // other than text.
  EXPECT_FALSE(DecodeImportText(std::string("a\0b", 3), text));
  // Valid in neither encoding: 0x81 cannot start a UTF-8 character, and in code page 932 it is a
  // lead byte that 0x20 cannot follow.
  EXPECT_FALSE(DecodeImportText("\x81\x20\xFF", text));
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// Draws 1 to 5 without a gap, as an import into a new archive needs.
std::vector<DrawRecord> FirstFive() {
  return {Row(kRow1), Row(kRow2), Row(kRow3), Row(kRow4), Row(kRow5)};
}

// A folder may hold the list of draws next to the files of the single draws. The list must be
// passed over there without a note, yet be refused with its own reason when it is given alone.
TEST(OfficialFiles, TheRealPerDrawFileAndTheListBesideItImportAsAFolder) {
  ScratchDir dir;
  MakeDirectories(dir.File("csv"));
  const std::vector<DrawRecord> draws = FirstFive();
  for (const DrawRecord& d : draws)
    dir.Write("csv/" + OfficialDrawFileName(d.number), OfficialDrawFile(d));
  dir.Write("csv/loto6.csv", OfficialListFile(draws));

  const ImportResult result = ImportHistoryToNewArchive({dir.File("csv")}, dir.File("loto6.arc"));
  ASSERT_TRUE(result.ok) << result.message;
  // front() is evaluated only when the expectation fails, and then there is a note to show.
  EXPECT_TRUE(result.notes.empty()) << result.notes.front();
  ASSERT_EQ(result.new_draws.size(), 5u);
  for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(result.new_draws[i], draws[i]) << i;

  // The list by itself names draws but holds none.
  const ImportResult list = ImportHistoryFiles({dir.File("csv/loto6.csv")}, nullptr);
  EXPECT_FALSE(list.ok);
  EXPECT_EQ(list.message, "loto6.csv は抽選回の一覧で、抽選データを含みません");
  EXPECT_EQ(NewestListedDraw(OfficialListFile(draws)), 5);
  EXPECT_EQ(NewestListedDraw("no list"), std::nullopt);
}

TEST(OfficialFiles, ADescriptionLineStillRefusesAGradeWithoutFigures) {
  // Descriptions follow the figures; a description in place of the figures is no payout.
  const std::string file = Cp932(
      "A52\r\n第2158回ロト６,数字選択式全国自治宝くじ,令和8年11月26日,東京 宝くじドリーム館\r\n"
      "本数字,05,13,15,23,27,42,ボーナス数字,16\r\n１等,申込数字が本数字６個と全て一致\r\n");
  const ParsedHistoryFile parsed = ParseHistoryFile(file, "A1022158.CSV");
  EXPECT_FALSE(parsed.ok);
  // rfind from position 0 equals 0 only when the message begins with this text. The １等 line is the
  // fourth of the file, and the full-width digit is reported as a plain 1.
  EXPECT_EQ(parsed.message.rfind("A1022158.CSV の 4 行目: 1等", 0), 0u) << parsed.message;
}

TEST(NumbersOnlyHistory, TheUtf8LayoutImportsWithZeroPayoutsAndSaysSo) {
  ScratchDir dir;
  const std::vector<DrawRecord> draws = FirstFive();
  const ImportResult result =
      ImportHistoryFiles({dir.Write("loto6-all.csv", NumbersOnlyHistoryCsv(draws))}, nullptr);
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_EQ(result.new_draws.size(), 5u);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // Numbers and date are compared apart from the payouts, since the source rows have real
    // amounts and the imported ones must have zeros.
    EXPECT_TRUE(SameNumbers(result.new_draws[i], draws[i]));
    EXPECT_EQ(result.new_draws[i].date.days(), draws[i].date.days());
    EXPECT_EQ(result.new_draws[i].prize, (std::array<double, 5>{}));
    EXPECT_EQ(result.new_draws[i].carryover, 0.0);
  }
  // One note for the whole file, not one for each of its five draws.
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_NE(result.notes[0].find("loto6-all.csv"), std::string::npos);
  EXPECT_NE(result.notes[0].find("0 として取り込みます"), std::string::npos);
}

// Inputs near the download cap, each built to make a quadratic clean-up or parse crawl.
TEST(HostileInput, SixteenMebibytesOfAnyContentAreReadInWellUnderASecond) {
  // 16 << 20 is 16,777,216 bytes. The runs of commas are 200 shorter, leaving room for most of the
  // text around them.
  const std::size_t size = 16u << 20;
  const std::string commas(size - 200, ',');
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"commas in a quoted amount", Cp932(kThirdHeader) +
                                        "1,2000/10/5,2,8,10,13,27,30,39,2,2,262,12413,174452,\"4" +
                                        commas + "5\",40961900,375200,6900,1000,0\r\n"},
      {"commas in a result file's payout", Cp932("第1回ロト６,平成12年10月5日\r\n本数字,2,8,10,13,"
                                                 "27,30,ボーナス数字,39\r\n１等,2口,\"4") +
                                               commas + "5円\"\r\n"},
      {"one endless line", std::string(size, 'x')},
      {"empty lines", std::string(size, '\n')},
      {"full-width digits",
       [&] {
         // A single date-less tail of over eight million two-byte digits in code page 932, so both
         // the decoding and the conversion of full-width digits work on the full length.
         std::string s = Cp932(kThirdHeader) + "1,2000/10/5,";
         while (s.size() < size) s += "\x82\x4f";  // ０
         return s;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // CPU time of this thread rather than elapsed time, so that other work on the machine does not
    // count against the limit.
    const auto start = ThreadCpuTime();
    // Whether the content is accepted is not checked here; only the time matters, and a refusal is
    // as good as a result.
    const ParsedHistoryFile parsed = ParseHistoryFile(c.bytes, "big.csv");
    const auto took = ThreadCpuTime() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1000) * kTimeScale)
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
  }
  double value = 0.0;
  const auto start = ThreadCpuTime();
  // The separators are dropped however many there are: "4", some 16 million commas and "5円" must
  // give 45. A clean-up that moved the rest of the text for each comma would run far past the
  // limit.
  EXPECT_TRUE(ParsePayout("4" + commas + "5円", value));
  EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(500) * kTimeScale);
  EXPECT_EQ(value, 45.0);
}

}  // namespace
}  // namespace tallyroll
