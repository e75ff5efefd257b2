// Moving the analysis window: the four buttons at their limits, the jump with and without the
// number input, the spin refusals and the edit checks, all through the main dialog's controls.
#include <gtest/gtest.h>

#include "platform/pump.h"
#include "views_fixture.h"

namespace tallyroll::test {
namespace {

constexpr int kN = 2130;  // draws in the shipped history

class Navigation : public ::testing::Test {
 protected:
  Navigation() : w(ShippedHistory(), {"10", "50", "0"}) {}
  int end() const { return w.views.session().window().end; }
  int start() const { return w.views.session().window().start; }
  MainWindow w;
};

TEST_F(Navigation, NewestWindowAfterTheLoad) {
  EXPECT_EQ(end(), kN);
  EXPECT_EQ(start(), kN - 50);
  EXPECT_EQ(w.target(), kN + 1);
  EXPECT_EQ(w.main.List(ids::kDrawList).count(), kN + 1);
  EXPECT_EQ(w.main.List(ids::kDrawList).cur_sel(), kN);  // the row of the coming draw
  EXPECT_EQ(w.main.List(ids::kDrawList).item(kN), "2131_( 0, 0, 0, 0, 0, 0, 0)");
  EXPECT_EQ(w.main.List(ids::kDrawList).item(0), "   1_( 2, 8,10,13,27,30,39)");
  // No target draw: nothing selected, no bonus mark, every row counted as 0 hits, no prizes.
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(w.SequenceList(k).SelCount(), 0);
    for (const std::string& line : w.SequenceList(k).items()) {
      EXPECT_EQ(line.find('*'), std::string::npos);
    }
  }
  EXPECT_EQ(w.main.List(ids::kHitSummaryList).item(0).rfind("0個当たり 43口|", 0), 0u);
  EXPECT_EQ(w.main.List(ids::kSequencePrizeList).count(), 0);
}

TEST_F(Navigation, ButtonsStopAtTheirLimits) {
  w.Click(ids::kNextButton);  // already the newest window
  EXPECT_EQ(end(), kN);
  EXPECT_EQ(w.target(), kN + 1);

  w.Click(ids::kPreviousButton);
  EXPECT_EQ(end(), kN - 1);
  EXPECT_EQ(w.target(), kN);
  EXPECT_EQ(w.main.List(ids::kDrawList).cur_sel(), kN - 1);
  w.Click(ids::kNextButton);
  EXPECT_EQ(end(), kN);

  w.Click(ids::kFirstButton);  // S = N - W - C, E = N - C
  EXPECT_EQ(start(), kN - 50 - 10);
  EXPECT_EQ(end(), kN - 10);
  EXPECT_EQ(w.target(), kN - 9);
  w.Click(ids::kPreviousButton);  // the first window is the oldest
  EXPECT_EQ(end(), kN - 10);

  w.Click(ids::kLastButton);
  EXPECT_EQ(end(), kN);
  EXPECT_TRUE(w.main.Button(ids::kLastButton).enabled());
}

TEST_F(Navigation, JumpAsksForTheDraw) {
  w.Click(ids::kFirstButton);
  // Confirming N + 1 shows the newest window; the dialog offers N - C + 1 .. N + 1.
  w.prompter.modal_actions.push_back([](Dialog& d) {
    // The prompt says which draws it takes.
    EXPECT_EQ(d.Static(1054).text(), "予想画面の回数を入力してください (" + std::to_string(kN - 9) +
                                         "〜" + std::to_string(kN + 1) + ")");
    EXPECT_EQ(d.Static(1055).text(), "");
    EXPECT_EQ(d.Edit(1062).text(), std::to_string(kN - 9));
    EXPECT_EQ(d.Spin(1063).lower(), kN - 10 + 1);
    EXPECT_EQ(d.Spin(1063).upper(), kN + 1);
    d.Edit(1062).SetText(std::to_string(kN + 1));
    d.UserClick(kIdOk);
  });
  w.Click(ids::kTargetDrawButton);
  EXPECT_EQ(w.prompter.modal_templates, std::vector<int>{134});
  EXPECT_EQ(end(), kN);

  // Cancelling re-shows the window ending before the number on the button.
  w.main.Button(ids::kTargetDrawButton).SetText("2001");
  w.Click(ids::kTargetDrawButton);  // no action queued: cancelled
  EXPECT_EQ(end(), 2000);
  EXPECT_EQ(start(), 1950);
  EXPECT_EQ(w.target(), 2001);
}

TEST_F(Navigation, OptionClickShowsTheWindowAgain) {
  w.ShowWindowEnding(2000);
  w.main.UserClick(ids::kWinningOnlyCheck);
  EXPECT_EQ(end(), 2000);
  EXPECT_TRUE(w.main.Check(ids::kWinningOnlyCheck).enabled());
  // Widened: only the hit lines keep their number in view.
  int narrow = 0;
  for (const std::string& line : w.SequenceList(1).items()) narrow += line.size() <= 9 ? 1 : 0;
  EXPECT_EQ(narrow, 7);  // six main numbers and the bonus
  // On the newest window the option leaves the lines as they are.
  w.Click(ids::kLastButton);
  for (const std::string& line : w.SequenceList(1).items()) EXPECT_EQ(line.size(), 8u) << line;
}

struct SpinCase {
  int spin;
  int delta;
  int count, base, range;  // positions before the step
  int edit;                // the edit that shows the result
  std::string expected;
};

TEST_F(Navigation, SpinSteps) {
  const SpinCase cases[] = {
      // 対象の抽選回数
      {ids::kCountSpin, +1, 10, 50, 50, ids::kCountEdit, std::to_string(kN - 50 - 1)},  // W <= B
      {ids::kCountSpin, +1, kN - 40, 0, 50, ids::kCountEdit, std::to_string(kN - 50 - 1)},  // full
      {ids::kCountSpin, +1, 10, 0, 50, ids::kCountEdit, "11"},
      {ids::kCountSpin, -1, 10, 60, 50, ids::kCountEdit, std::to_string(kN - 60 - 1)},  // W < B
      {ids::kCountSpin, -1, 10, 0, 50, ids::kCountEdit, "9"},
      // 数列の基準値
      {ids::kBaseSpin, +1, 10, 50, 50, ids::kBaseEdit, "50"},  // refused
      {ids::kBaseSpin, +1, 10, 3, 50, ids::kBaseEdit, "4"},
      {ids::kBaseSpin, -1, 10, 60, 50, ids::kBaseEdit, "60"},  // refused
      {ids::kBaseSpin, -1, 10, 3, 50, ids::kBaseEdit, "2"},
      // 個数計算範囲
      {ids::kRangeSpin, +1, 10, 0, kN - 7, ids::kRangeEdit, std::to_string(kN - 10 - 1)},
      {ids::kRangeSpin, +1, 10, 0, 50, ids::kRangeEdit, "51"},
      {ids::kRangeSpin, -1, 10, 60, 50, ids::kRangeEdit, std::to_string(kN - 10 - 1)},
      {ids::kRangeSpin, -1, 10, 0, 50, ids::kRangeEdit, "49"},
  };
  for (const SpinCase& c : cases) {
    w.main.Spin(ids::kCountSpin).SetPos(c.count);
    w.main.Spin(ids::kBaseSpin).SetPos(c.base);
    w.main.Spin(ids::kRangeSpin).SetPos(c.range);
    w.main.UserSpin(c.spin, c.delta);
    EXPECT_EQ(w.main.Edit(c.edit).text(), c.expected)
        << "spin " << c.spin << " delta " << c.delta << " C " << c.count << " B " << c.base << " W "
        << c.range;
  }
}

struct EditCase {
  std::string count, base, range;
  int edit;  // the edit that loses the focus
  std::string count_after, base_after, range_after;
};

TEST_F(Navigation, EditChecksOnLeaving) {
  const EditCase cases[] = {
      // A count beyond N becomes N - 2, and then the width no longer fits.
      {"3000", "0", "50", ids::kCountEdit, "2128", "0", "1"},
      {"100", "0", "50", ids::kCountEdit, "100", "0", "50"},
      {"10", "10", "5", ids::kBaseEdit, "10", "5", "5"},
      {"10", "3", "1", ids::kBaseEdit, "10", "0", "1"},
      {"10", "3000", "50", ids::kBaseEdit, "10", "50", "50"},
      {"10", "49", "50", ids::kBaseEdit, "10", "49", "50"},
      {"10", "0", "2125", ids::kRangeEdit, "10", "0", "2119"},
      {"10", "0", "0", ids::kRangeEdit, "10", "0", "1"},
      {"2133", "0", "3000", ids::kRangeEdit, "2133", "0", "1"},
      {"abc", "0", "abc", ids::kRangeEdit, "abc", "0", "1"},
  };
  for (const EditCase& c : cases) {
    w.main.Edit(ids::kCountEdit).SetText(c.count);
    w.main.Edit(ids::kBaseEdit).SetText(c.base);
    w.main.Edit(ids::kRangeEdit).SetText(c.range);
    w.main.UserSetText(c.edit, w.main.Edit(c.edit).text());
    EXPECT_EQ(w.main.Edit(ids::kCountEdit).text(), c.count_after) << c.count << "/" << c.edit;
    EXPECT_EQ(w.main.Edit(ids::kBaseEdit).text(), c.base_after) << c.base << "/" << c.edit;
    EXPECT_EQ(w.main.Edit(ids::kRangeEdit).text(), c.range_after) << c.range << "/" << c.edit;
  }
}

TEST_F(Navigation, WindowsOutsideTheHistoryDoNotBreakTheViews) {
  for (const char* target : {"-5", "0", "1", "2", "99999", "2147483647"}) {
    w.main.Button(ids::kTargetDrawButton).SetText(target);
    w.Click(ids::kShowAgainButton);
    EXPECT_EQ(w.SequenceList(1).count(), 43) << target;
    // Only a target draw that exists has prizes to show.
    const int t = LeadingInt(target);
    EXPECT_EQ(w.main.List(ids::kSequencePrizeList).count(), t >= 1 && t <= kN ? 11 : 0) << t;
  }
  w.main.Button(ids::kTargetDrawButton).SetText("2");
  w.Click(ids::kShowAgainButton);
  w.Click(ids::kPreviousButton);  // below the first window: nothing happens
  EXPECT_EQ(w.views.session().window().end, 1);
}

TEST_F(Navigation, ClicksArrivingDuringARefreshAreIgnored) {
  w.ShowWindowEnding(2000);
  int pumped = 0;
  PumpHook previous = SetPumpHook([this, &pumped] {
    ++pumped;
    w.Click(ids::kFirstButton);
    w.Click(ids::kPreviousButton);
    w.main.UserSelect(ids::kPositionList, {0, 1});
    w.sequence.UserClick(ids::kToggleButton);
  });
  w.Click(ids::kNextButton);
  SetPumpHook(previous);
  EXPECT_GT(pumped, 0);
  EXPECT_EQ(end(), 2001);
  EXPECT_EQ(w.target(), 2002);
  EXPECT_TRUE(w.main.Button(ids::kNextButton).enabled());
}

TEST_F(Navigation, BusyStateNestsAndKeepsTheStopButton) {
  w.views.EnterBusyState();
  EXPECT_FALSE(w.main.Find(ids::kFirstButton)->enabled());
  EXPECT_FALSE(w.sequence.window_enabled());
  EXPECT_TRUE(w.combination.window_enabled());
  EXPECT_TRUE(w.main.Find(ids::kStopButton)->enabled());
  // 数列分析 run inside a longer run leaves the outer run busy and stoppable.
  w.views.RunSequenceAnalysisCommand();
  EXPECT_FALSE(w.main.Find(ids::kFirstButton)->enabled());
  EXPECT_TRUE(w.main.Find(ids::kStopButton)->enabled());
  w.views.LeaveBusyState();
  EXPECT_TRUE(w.main.Find(ids::kFirstButton)->enabled());
  EXPECT_TRUE(w.sequence.window_enabled());
  EXPECT_FALSE(w.main.Find(ids::kStopButton)->enabled());
}

}  // namespace
}  // namespace tallyroll::test
