// The 削除数字 page: its state on a fresh start, the quick choices, the condition, and the
// section "delete" of the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <set>

#include "platform/profile.h"
#include "support/temp_home.h"
#include "views/line_parsing.h"
#include "views/views_fixture.h"

namespace tallyroll::test {
namespace {

// Reports which number buttons are down, whether or not the condition lets them take part. Shown()
// gives the effect on the sequences.
std::set<int> Pressed(const DeletionPageDialog& page) {
  std::set<int> out;
  for (int n = 1; n <= 43; ++n) {
    if (page.Check(DeletionPageDialog::NumberButtonId(n)).check()) out.insert(n);
  }
  return out;
}

// Reads sequence 1 as last calculated, so a changed button shows up here only after another
// ShowWindowEnding.
std::set<int> Shown(MainWindow& w) {
  std::set<int> out;
  for (const std::string& line : w.SequenceList(1).items()) out.insert(SequenceLineNumber(line));
  return out;
}

// Returns the bytes unchanged, CR LF included. A file that cannot be opened gives an empty string,
// and the searches in it then fail.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DeletionPage, FreshSettings) {
  TempHome home;
  MainWindow w(ShippedHistory(), {"10", "50", "0"}, home.File("tallyroll.ini"));
  EXPECT_TRUE(Pressed(w.deletion).empty());
  EXPECT_EQ(w.deletion.Check(1113).check(), 1);  // 全有効
  EXPECT_EQ(w.deletion.Check(1201).check(), 1);  // 適応
  EXPECT_EQ(w.deletion.Check(1201).text(), "適応");
  // Condition 1 is 適応, where pressed numbers are struck out; 2 is なし, where they are ignored.
  EXPECT_EQ(w.deletion.ConditionIndex(), 1);
  // These controls exist in the dialog but stay hidden, among them the rank and derived buttons,
  // while the number buttons remain visible.
  for (int id : {1200, 1001, 1054, 1000, 1015, 1018, 1114, 1204,
                 DeletionPageDialog::RankButtonId(1), DeletionPageDialog::DerivedButtonId(43)}) {
    EXPECT_FALSE(w.deletion.Find(id)->visible()) << id;
  }
  EXPECT_TRUE(w.deletion.Find(DeletionPageDialog::NumberButtonId(3))->visible());
  EXPECT_EQ(w.deletion.DeletedNumbers().count(), 0);
  EXPECT_EQ(w.SequenceList(1).count(), 43);
}

TEST(DeletionPage, QuickChoicesAndCondition) {
  MainWindow w(ShippedHistory(), {"10", "50", "0"});
  // Pressing the even numbers and then inverting leaves the odd ones, so one comparison covers
  // both buttons. Of the 43 numbers 22 are odd, which leaves 21 in the sequences.
  w.deletion.UserClick(1111);  // 全偶数削除
  w.deletion.UserClick(1017);  // 反転
  std::set<int> odd;
  for (int n = 1; n <= 43; n += 2) odd.insert(n);
  EXPECT_EQ(Pressed(w.deletion), odd);
  w.ShowWindowEnding(2000);
  std::set<int> even;
  for (int n = 2; n <= 42; n += 2) even.insert(n);
  EXPECT_EQ(Shown(w), even);  // exactly the even numbers are left

  w.deletion.UserClick(1202);  // なし: the pressed numbers take no part
  // The list of deleted numbers empties at once, while the sequences get their 43 rows back with
  // the next calculation. The buttons themselves stay pressed.
  EXPECT_EQ(w.deletion.DeletedNumbers().count(), 0);
  w.ShowWindowEnding(2000);
  EXPECT_EQ(w.SequenceList(1).count(), 43);

  w.deletion.UserClick(1112);  // 全奇数削除
  EXPECT_EQ(Pressed(w.deletion), odd);
  w.deletion.UserClick(1016);  // クリア
  EXPECT_TRUE(Pressed(w.deletion).empty());
  // Presses the even numbers again so that 全有効 has something to release.
  w.deletion.UserClick(1111);
  w.deletion.UserClick(1113);  // 全有効
  EXPECT_TRUE(Pressed(w.deletion).empty());
}

TEST(DeletionPage, RankFlagsStrikeTheLeastDrawnNumbers) {
  TempHome home;
  const std::string ini = home.File("tallyroll.ini");
  // Rank flags strike by place in the appearance list, not by number: flags 1 and 2 hit whichever
  // numbers stand in its first two rows. They are stored before the window opens, so they arrive
  // through loading.
  WriteProfileText(ini, "delete", "NumberIndex1", "1");
  WriteProfileText(ini, "delete", "NumberIndex2", "1");
  MainWindow w(ShippedHistory(), {"10", "50", "0"}, ini);
  w.ShowWindowEnding(2000);
  // The appearance list of the window is ordered by count, then number; its first two rows
  // name the numbers that are struck out.
  const ListBoxControl& appearance = w.deletion.List(ids::kAppearanceList);
  ASSERT_EQ(appearance.count(), 43);
  // Compares whole lines as text, so the leading count decides and the number settles ties.
  EXPECT_TRUE(std::is_sorted(appearance.items().begin(), appearance.items().end()));
  std::set<int> expected;
  // Rank r + 1 is row r, and the number is the last field of the line.
  for (int r = 0; r < 2; ++r) expected.insert(LastFieldNumber(appearance.item(r)));
  EXPECT_EQ(w.views.deleted_count(), 2);
  for (int n : expected) EXPECT_EQ(Shown(w).count(n), 0u) << n;
  // Two struck numbers leave 43 - 2 = 41 rows.
  EXPECT_EQ(w.SequenceList(1).count(), 41);
}

TEST(DeletionPage, SettingsRoundTrip) {
  TempHome home;
  const std::string ini = home.File("tallyroll.ini");
  {
    MainWindow w(ShippedHistory(), {"10", "50", "0"}, ini);
    w.deletion.Check(DeletionPageDialog::NumberButtonId(2)).SetCheck(1);
    w.deletion.Check(DeletionPageDialog::NumberButtonId(40)).SetCheck(1);
    // なし is chosen with two numbers pressed, so the file has to carry the buttons and the
    // condition independently of each other.
    w.deletion.UserClick(1202);
    w.deletion.CopyControlsToMembers();
    w.deletion.SaveSettings(ini);
  }
  const std::string text = ReadFile(ini);
  // Buttons that are up are written as 0, as Number3 and NumberIndex43 show, so a save records the
  // full state and not only what is pressed.
  for (const char* line :
       {"[delete]\r\n", "Number2=1\r\n", "Number3=0\r\n", "Number40=1\r\n", "NumberIndex43=0\r\n",
        "Yuukou=2\r\n", "YuukouIndex=2\r\n", "IfCondition=2\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // A second window on the same file shows that the state comes back from the settings alone.
  MainWindow again(ShippedHistory(), {"10", "50", "0"}, ini);
  EXPECT_EQ(Pressed(again.deletion), (std::set<int>{2, 40}));
  EXPECT_EQ(again.deletion.ConditionIndex(), 2);
  EXPECT_EQ(again.deletion.Check(1113).check(), 1);
}

}  // namespace
}  // namespace tallyroll::test
