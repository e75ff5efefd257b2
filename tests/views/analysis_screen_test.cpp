// The controls the analyses read and write through AnalysisScreen, on the real main dialog and
// pages.
#include "views/analysis_screen.h"

#include <gtest/gtest.h>

#include "res/dlg_144_batch_page.h"
#include "views_fixture.h"

namespace tallyroll::test {
namespace {

// Checks AnalysisScreen from both sides: a test sets dialog controls or flags directly and reads
// them back through the screen, or calls the screen and inspects the controls. ScreenWindow
// supplies the dialogs for this. Its MainWindow base is constructed before the screen member, so
// main, views and flags already exist when the screen is given them. The three strings are the
// starting count, range and base, which the first test reads back as 3, 40 and 2. Each test builds
// its own window, so no control state carries over between tests.
struct ScreenWindow : MainWindow {
  ScreenWindow() : MainWindow(ShippedHistory(), {"3", "40", "2"}), screen(main, views, flags) {}
  AnalysisScreen screen;
};

TEST(AnalysisScreen, ReadsTheParametersAndSwitchesTheConditionsOff) {
  ScreenWindow w;
  w.ChoosePositions({2, 5, 43});
  w.main.Check(ids::kOrderCheck).SetCheck(1);
  w.main.Check(ids::kConsecutiveRowCheck).SetCheck(1);
  w.deletion.Check(deletion_ids::kNoneRadio).SetCheck(0);
  w.deletion.Check(deletion_ids::kApplyRadio).SetCheck(1);
  w.deletion.Check(deletion_ids::NumberButtonId(7)).SetCheck(1);
  w.deletion.Check(deletion_ids::RankButtonId(11)).SetCheck(1);
  // This one is set in the shared flags, not on a control, yet it arrives in the same parameter
  // struct.
  w.flags.ExcludeOriginHit = 1;

  const AnalysisParams params = w.screen.ReadAnalysisParams();
  EXPECT_EQ(params.count, 3);
  EXPECT_EQ(params.range, 40);
  EXPECT_EQ(params.base, 2);
  EXPECT_TRUE(params.order);
  EXPECT_EQ(params.positions, PositionBit(2) | PositionBit(5) | PositionBit(43));
  // Only the consecutive-row box was checked, so this catches a mix-up of the two row filters.
  EXPECT_FALSE(params.same_row_filter);
  EXPECT_TRUE(params.consecutive_row_filter);
  EXPECT_TRUE(params.exclude_origin);
  EXPECT_EQ(params.deletion.condition, DeletionRule::kApply);
  EXPECT_TRUE(params.deletion.numbers[7]);
  // Number 8 was left alone: an index shifted by one would show here.
  EXPECT_FALSE(params.deletion.numbers[8]);
  EXPECT_TRUE(params.deletion.ranks[11]);
  EXPECT_EQ(w.screen.SelectedPositionCount(), 3);

  w.screen.SwitchDeletionConditionOff();
  w.screen.SwitchRowFiltersOff();
  const AnalysisParams reset = w.screen.ReadAnalysisParams();
  EXPECT_EQ(reset.deletion.condition, DeletionRule::kNone);
  EXPECT_FALSE(reset.consecutive_row_filter);
  // The struck-out numbers stay; only the condition that applies them is off.
  EXPECT_TRUE(reset.deletion.numbers[7]);
}

TEST(AnalysisScreen, TheSelectionListComesBackWithItsCaret) {
  ScreenWindow w;
  ListBoxControl& list = w.main.List(ids::kPositionList);
  w.ChoosePositions({4, 9});
  // Row 20 stands for position 21, which is not selected, so the caret cannot be recovered from
  // the selection and the snapshot has to hold it separately. It is set after ChoosePositions so
  // that choosing cannot move it.
  list.SetCurSel(20);
  const AnalysisScreen::PositionListSnapshot shown = w.screen.SnapshotPositionList();

  w.screen.ShowSelectedPositions(PositionBit(1) | PositionBit(30));
  EXPECT_EQ(w.screen.SelectedPositions(), PositionBit(1) | PositionBit(30));
  EXPECT_EQ(list.cur_sel(), 42);         // one pass over every row leaves the caret on the last
  // Rows count from 0, so the 43 positions end at row 42. Both 43 and -1 must leave the two
  // selected rows as they are.
  w.screen.SelectPositionRow(43, true);  // no such row
  w.screen.SelectPositionRow(-1, true);
  EXPECT_EQ(list.SelCount(), 2);

  w.screen.RestorePositionList(shown);
  EXPECT_EQ(w.screen.SelectedPositions(), PositionBit(4) | PositionBit(9));
  EXPECT_EQ(list.cur_sel(), 20);
}

TEST(AnalysisScreen, ListsHitRowsAndProgressLine) {
  ScreenWindow w;
  // A row in a second list shows that clearing kMain leaves the other result list untouched.
  w.main.List(ids::kCombinationResultList).AddString("kept");
  w.screen.AddResultRows(AnalysisScreen::ResultList::kMain, {"a", "b"});
  EXPECT_EQ(w.main.List(ids::kResultList).items(), (std::vector<std::string>{"a", "b"}));
  w.screen.ClearResultList(AnalysisScreen::ResultList::kMain);
  EXPECT_TRUE(w.main.List(ids::kResultList).items().empty());
  EXPECT_EQ(w.main.List(ids::kCombinationResultList).items(), (std::vector<std::string>{"kept"}));

  ListBoxControl& hits = w.main.List(ids::kHitList);
  hits.SetItems({"first", "second"});
  EXPECT_EQ(w.screen.HitRowCount(), 2);
  EXPECT_EQ(w.screen.SelectedHitRow(0), std::nullopt);  // not selected
  w.screen.SelectAllHitRows();
  EXPECT_EQ(w.screen.SelectedHitRow(1), "second");
  EXPECT_EQ(w.screen.SelectedHitRow(2), std::nullopt);  // past the end

  w.screen.SetBatchProgressText("12/40");
  EXPECT_EQ(w.batch.Edit(batch_ids::kProgressEdit).text(), "12/40");
  w.screen.ShowDrawOnTargetButton(1234);
  EXPECT_EQ(w.target(), 1234);
}

}  // namespace
}  // namespace tallyroll::test
