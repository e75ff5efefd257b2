// Whole-history files in the layouts people keep, read by the columns their headings name:
// every draw they hold equals the shipped history.
#include <gtest/gtest.h>

#include "importer/history_import.h"
#include "importer/history_layouts.h"
#include "platform/text.h"
#include "store/draw_rows.h"
#include "store/scratch_dir.h"
#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

// One history file to import, with what the test expects of it. `what` labels a failure, `bytes`
// goes to disk exactly as it stands, encoding and line ends included, and `payouts` decides
// whether notes are expected and which fields are compared.
struct LayoutCase {
  const char* what;
  std::string bytes;
  bool payouts;  // the layout has the units, prizes and carry-over
};

// Draws 1..3 in each layout, with each layout's own encoding, line ends, order and forms.
std::vector<LayoutCase> Layouts() {
  // Every case holds the same three draws, so one loop can check them all against the same rows.
  // Draw 2 is the telling one: no first-grade winner, a prize of 0 and a carry-over of 102580607.
  // The second case puts each prize beside its count (2,45513600,2,40961900) where the first lists
  // five counts and then five prizes, so reading by position would mix them up.
  return {
      {"No,抽選日,数字１,… (CP932, LF, a trailing empty column)",
       Utf8ToCp932("No,抽選日,数字１,数字２,数字３,数字４,数字５,数字６,数字B,１等口数,２等口数,"
                   "３等口数,４等口数,５等口数,１等金額,２等金額,３等金額,４等金額,５等金額,"
                   "キャリーオーバー,\n"
                   "1,2000/10/5,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,"
                   "6900,1000,0,0\n"
                   "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,"
                   "1000,102580607,0\n"
                   "3,2000/10/19,1,5,15,31,36,38,13,2,8,164,9450,181437,121348100,15762800,"
                   "922700,14100,1000,0,0\n"),
       true},
      {"抽せん回,抽せん日,曜日,本数字1,… (CP932, units and prizes by grade)",
       Utf8ToCp932("抽せん回,抽せん日,曜日,本数字1,本数字2,本数字3,本数字4,本数字5,本数字6,"
                   "ボーナス数字,1等口数,1等賞金,2等口数,2等賞金,3等口数,3等賞金,4等口数,4等賞金,"
                   "5等口数,5等賞金,キャリーオーバー\n"
                   "1,2000/10/5,木,2,8,10,13,27,30,39,2,45513600,2,40961900,262,375200,12413,"
                   "6900,174452,1000,0\n"
                   "2,2000/10/12,木,1,9,16,20,21,43,5,0,0,7,13188800,195,568100,8426,11500,"
                   "144860,1000,102580607\n"
                   "3,2000/10/19,木,1,5,15,31,36,38,13,2,121348100,8,15762800,164,922700,9450,"
                   "14100,181437,1000,0\n"),
       true},
      {"回号,抽選日,n1,…,carry (UTF-8, newest first, zero-padded dates)",
       "回号,抽選日,n1,n2,n3,n4,n5,n6,bonus,p1_cnt,p2_cnt,p3_cnt,p4_cnt,p5_cnt,p1_yen,p2_yen,"
       "p3_yen,p4_yen,p5_yen,carry\n"
       "3,2000/10/19,1,5,15,31,36,38,13,2,8,164,9450,181437,121348100,15762800,922700,14100,"
       "1000,0\n"
       "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,1000,"
       "102580607\n"
       "1,2000/10/05,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,6900,"
       "1000,0\n",
       true},
      {",main1,…,bonus,times,date (UTF-8 with BOM, 第1回, 2000年10月5日)",
       "\xEF\xBB\xBF,main1,main2,main3,main4,main5,main6,bonus,times,date\n"
       "1,2,8,10,13,27,30,39,第1回,2000年10月5日\n"
       "2,1,9,16,20,21,43,5,第2回,2000年10月12日\n"
       "3,1,5,15,31,36,38,13,第3回,2000年10月19日\n",
       false},
      {"draw_no,date,n1,…,bonus (CR LF, zero padding, full-width digits)",
       "draw_no,date,n1,n2,n3,n4,n5,n6,bonus\r\n"
       "0001,2000-10-05,02,08,10,13,27,30,39\r\n"
       "0002,2000-10-12,01,09,16,20,21,43,05\r\n"
       "０００３,２０００-１０-１９,０１,０５,１５,３１,３６,３８,１３\r\n",
       false},
      {"開催回,日付,… with extra columns (UTF-8)",
       "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字,1等口数,2等口数,"
       "3等口数,4等口数,5等口数,1等賞金,2等賞金,3等賞金,4等賞金,5等賞金,キャリーオーバー,,"
       "セット玉\n"
       "1,2000/10/5,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,6900,"
       "1000,0,,A\n"
       "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,1000,"
       "102580607,,G\n"
       "3,2000/10/19,1,5,15,31,36,38,13,2,8,164,9450,181437,121348100,15762800,922700,14100,"
       "1000,0,,C\n",
       true},
  };
}

TEST(HeadingLayouts, EachLayoutImportsTheDrawsOfTheShippedHistory) {
  ScratchDir dir;
  for (const LayoutCase& c : Layouts()) {
    SCOPED_TRACE(c.what);
    const ImportResult result = ImportHistoryFiles({dir.Write("kept.csv", c.bytes)}, nullptr);
    // The asserts end the whole test, not just this layout, because the loop below reads the
    // draws.
    ASSERT_TRUE(result.ok) << result.message;
    // Without the count, an import that returned no draws would pass, since the loop below would
    // compare nothing.
    ASSERT_EQ(result.new_draws.size(), 3u);
    // Notes must be absent when the payouts are there and present when they are not: a file of
    // numbers alone still imports, but not silently.
    EXPECT_EQ(result.notes.empty(), c.payouts);
    for (const DrawRecord& got : result.new_draws) {
      // Looked up by draw number, not by place, so the file listed newest first (3, 2, 1) passes
      // too. This is a copy the test may blank.
      DrawRecord shipped = RecordFromRow(ShippedHistory(), got.number);
      // A layout without payouts must leave these fields at zero; the shipped values are cleared
      // so that the whole record can still be compared.
      if (!c.payouts) {
        shipped.units = {};
        shipped.prize = {};
        shipped.carryover = 0.0;
      }
      EXPECT_EQ(got, shipped) << got.number;
    }
  }
}

TEST(HeadingLayouts, AHeadingThatLacksAColumnIsRefusedWithWhatWasFoundAndWhatIsMissing) {
  // Heading and row both have nine fields, so only the absent sixth number can be the reason for
  // the refusal.
  const ParsedHistoryFile parsed = ParseHistoryFile(
      "draw_no,date,n1,n2,n3,n4,n5,bonus,曜日\n1,2000-10-05,2,8,10,13,27,39,木\n", "kept.csv");
  EXPECT_FALSE(parsed.ok);
  // Columns found are quoted as the file spells them, the missing one by a fixed Japanese name,
  // and 曜日 is not listed because it is no column the import reads.
  EXPECT_EQ(parsed.message,
            "kept.csv の 1 行目: 見出しから読めた列は draw_no, date, n1, n2, n3, n4, n5, bonus。"
            "足りない列: 第6数字");
}

TEST(HeadingLayouts, ARowThatNamesPayoutColumnsMustFillThem) {
  // Naming only the first grade's count and prize is enough of a heading; the filled row at the
  // end is accepted with it.
  const std::string header = "回号,抽選日,n1,n2,n3,n4,n5,n6,bonus,p1_cnt,p1_yen,carry\n";
  struct Case {
    const char* row;
    // Only the first gap is reported, in column order: the row ending after the count 2 lacks
    // prize and carry-over, yet the message names the prize alone.
    const char* reason;
  } cases[] = {
      {"1,2000/10/05,2,8,10,13,27,30,39,2,45513600,\n", "第1回のキャリーオーバーがありません"},
      {"1,2000/10/05,2,8,10,13,27,30,39,2\n", "第1回の1等賞金がありません"},
      {"1,2000/10/05,2,8,10,13,27,30,39\n", "第1回の1等口数がありません"},
  };
  for (const Case& c : cases) {
    const ParsedHistoryFile parsed = ParseHistoryFile(header + c.row, "kept.csv");
    EXPECT_FALSE(parsed.ok) << c.row;
    EXPECT_EQ(parsed.message, std::string("kept.csv の 2 行目: ") + c.reason);
  }
  // 該当なし and "-" fill a column: nobody won.
  const ParsedHistoryFile filled =
      ParseHistoryFile(header + "1,2000/10/05,2,8,10,13,27,30,39,該当なし,-,0\n", "kept.csv");
  // Must hold before `records[0]` is read.
  ASSERT_TRUE(filled.ok) << filled.message;
  EXPECT_EQ(filled.records[0].units[0], 0.0);
}

}  // namespace
}  // namespace tallyroll
