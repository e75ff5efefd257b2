// The sequence-hit analysis (数列分析), the appearance count (出現回数) and the number input.
#include <gtest/gtest.h>

#include <set>

#include "platform/pump.h"
#include "session/analysis_session.h"
#include "views/combination_listings.h"
#include "views/line_parsing.h"
#include "views/number_input_dialog.h"
#include "views_fixture.h"

namespace tallyroll::test {
namespace {

constexpr int kN = 2130;

std::vector<int> RanksOf(const std::string& row) {
  std::vector<int> ranks;
  const std::string inside = row.substr(1, row.find(')') - 1);
  for (std::string_view piece : SplitTokens(inside, ",")) {
    ranks.push_back(LeadingInt(piece));
  }
  return ranks;
}

// Draws 1..n with scattered numbers, the same on every call.
DrawTable ScatteredHistory(int n) {
  unsigned x = 7;
  auto next = [&x] {
    x = x * 1103515245u + 12345u;
    return static_cast<int>((x >> 16) % 43) + 1;
  };
  std::vector<DrawRecord> draws;
  for (int i = 1; i <= n; ++i) {
    std::set<int> used;
    std::array<int, 7> drawn{};
    for (int& number : drawn) {
      do number = next();
      while (!used.insert(number).second);
    }
    draws.push_back(
        Draw(i, {drawn[0], drawn[1], drawn[2], drawn[3], drawn[4], drawn[5]}, drawn[6]));
  }
  return TableOf(draws);
}

const ListingIds kHitListings{ids::kHitSingles, ids::kHitPairs, ids::kHitTriples, ids::kHitOthers};

std::vector<std::vector<std::string>> ListingItems(const Dialog& dialog) {
  std::vector<std::vector<std::string>> out;
  for (int id :
       {kHitListings.singles, kHitListings.pairs, kHitListings.triples, kHitListings.others}) {
    out.push_back(dialog.List(id).items());
  }
  return out;
}

TEST(SequenceHits, NoRowsWhenOnlyTheNewestWindowIsAnalysed) {
  MainWindow w(ShippedHistory(), {"1", "50", "0"});
  w.main.Edit(ids::kCountEdit).SetText("0");
  w.Click(ids::kSequenceAnalysisButton);
  EXPECT_EQ(w.main.List(ids::kHitList).count(), 0);
  EXPECT_EQ(w.main.List(ids::kHitSingles).item(0), "|    1|  0回|  1 |");
  EXPECT_TRUE(w.main.List(ids::kHitOthers).items().empty());
}

TEST(SequenceHits, RowsHoldTheRanksTheViewsShow) {
  MainWindow w(ShippedHistory(), {"2", "50", "0"});
  w.ShowWindowEnding(2000);
  const AnalysisWindow before = w.views.session().window();
  w.Click(ids::kSequenceAnalysisButton);
  // Windows ending at N - 2, N - 1 and N; the last has no following draw.
  const ListBoxControl& rows = w.main.List(ids::kHitList);
  ASSERT_EQ(rows.count(), 14);
  EXPECT_EQ(w.prompter.modeless_opened, std::vector<int>{137});
  EXPECT_EQ(w.prompter.modeless_open_now, 0);
  // The view is back where it was, buttons and inputs usable again.
  EXPECT_EQ(w.views.session().window().end, before.end);
  EXPECT_EQ(w.views.session().window().start, before.start);
  EXPECT_EQ(w.target(), 2001);
  EXPECT_TRUE(w.main.Button(ids::kNextButton).enabled());
  EXPECT_FALSE(w.main.Button(ids::kStopButton).enabled());

  // Each row names the ranks at which the following draw's seven numbers stand in that
  // sequence, as the sequence lists of that window show them (selected rows and the * row).
  for (int e : {kN - 2, kN - 1}) {
    w.ShowWindowEnding(e);
    for (int k = 1; k <= 7; ++k) {
      std::vector<int> shown;
      const ListBoxControl& list = w.SequenceList(k);
      for (int i = 0; i < list.count(); ++i) {
        if (list.IsSelected(i) || HasBonusMark(list.item(i))) shown.push_back(i + 1);
      }
      const std::string& row = rows.item((e - (kN - 2)) * 7 + k - 1);
      EXPECT_EQ(RanksOf(row), shown) << row;
      EXPECT_EQ(row.substr(row.find(')')), Format(")_%4d_%d", e + 1, k));
    }
  }
  // The singles of the hit ranks count the ranks over all rows.
  std::map<int, int> count;
  for (const std::string& row : rows.items()) {
    for (int r : RanksOf(row)) ++count[r];
  }
  const ListBoxControl& singles = w.main.List(ids::kHitSingles);
  for (const std::string& line : singles.items()) {
    const auto fields = ListingLineNumbers(line);
    EXPECT_EQ(LeadingInt(SplitTokens(line, "|")[1]), count[fields[0]]) << line;
  }
}

// The window's 数列分析 is the session's for what the edits and 順番変更 hold, a count beyond the
// history included: the same rows in list 1029 and the same four listings.
TEST(SequenceHits, RowsAndListingsAreTheSessionsForTheEditedParameters) {
  struct Case {
    Parameters edits;
    bool order;
  };
  // 順番変更 tells only once a number has had every number follow it: a wide window.
  const Case cases[] = {{{"12", "30", "0"}, false},
                        {{"25", "300", "3"}, true},
                        {{"450", "30", "1"}, false}};  // windows from before draw 1
  const DrawTable table = ScatteredHistory(400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edits.count);
    MainWindow w(table);
    // The edits as typed: the spins would keep a count beyond the history within range.
    w.main.Edit(ids::kCountEdit).SetText(c.edits.count);
    w.main.Edit(ids::kRangeEdit).SetText(c.edits.range);
    w.main.Edit(ids::kBaseEdit).SetText(c.edits.prev);
    w.main.Check(ids::kOrderCheck).SetCheck(c.order ? 1 : 0);
    w.Click(ids::kSequenceAnalysisButton);

    AnalysisParams params;
    params.count = LeadingInt(c.edits.count);
    params.range = LeadingInt(c.edits.range);
    params.base = LeadingInt(c.edits.prev);
    params.order = c.order;
    AnalysisSession session(table, params);
    std::vector<std::string> rows;
    for (const SequenceHit& hit : session.RunHitAnalysis()) rows.push_back(PatternRowText(hit));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(w.main.List(ids::kHitList).items(), rows);
    Dialog listings(MainTemplate(), w.prompter);
    ProduceListings(listings, kHitListings, session.counters().HitRankCounters);
    EXPECT_EQ(ListingItems(w.main), ListingItems(listings));
  }
}

// 計算中止 in the middle of 数列分析: no window after it is counted or shown on button 1000, the
// rows and listings are those of an analysis that counted nothing, and the view is as before.
TEST(SequenceHits, StopInTheMiddleLeavesNothingCounted) {
  const DrawTable table = ScatteredHistory(60);
  MainWindow counted_nothing(table, {"20", "25", "0"});
  counted_nothing.main.Edit(ids::kCountEdit).SetText("0");  // the newest window only
  counted_nothing.Click(ids::kSequenceAnalysisButton);

  MainWindow w(table, {"20", "25", "0"});
  w.ShowWindowEnding(50);
  const AnalysisWindow before = w.views.session().window();
  std::vector<std::string> captions;  // button 1000 at each pump
  const PumpHook previous = SetPumpHook([&] {
    captions.push_back(w.main.Button(ids::kTargetDrawButton).text());
    if (captions.size() == 8) w.flags.StopRequested = 1;
  });
  w.Click(ids::kSequenceAnalysisButton);
  SetPumpHook(previous);

  // Windows end at 40, 41, ...: the eighth pump is the one before window 47 is counted.
  ASSERT_GE(captions.size(), 8u);
  EXPECT_EQ(captions[1], "41");
  EXPECT_EQ(captions[7], "47");
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "48"), 0);
  EXPECT_EQ(w.main.List(ids::kHitList).count(), 0);
  EXPECT_EQ(ListingItems(w.main), ListingItems(counted_nothing.main));
  EXPECT_EQ(w.views.session().window().start, before.start);
  EXPECT_EQ(w.views.session().window().end, before.end);
  EXPECT_EQ(w.target(), 51);
  EXPECT_EQ(w.flags.StopRequested, 0);
  EXPECT_FALSE(w.main.Button(ids::kStopButton).enabled());
}

TEST(AppearanceCount, MessagesAndCount) {
  MainWindow w(ShippedHistory(), {"30", "50", "0"});
  w.ChoosePositions({1, 2, 3, 4, 5, 6, 7});
  w.main.Command(ids::kAppearanceCountCommand);
  EXPECT_EQ(w.prompter.LastMessage(), "６個以下を選択してください");
  EXPECT_EQ(w.main.List(ids::kHitList).count(), 0);

  // No selection: the analysis runs first (the list was empty), then the request to choose.
  w.ChoosePositions({});
  w.main.Command(ids::kAppearanceCountCommand);
  EXPECT_EQ(w.prompter.LastMessage(), "[選択]より数列番号を選んで下さい");
  EXPECT_EQ(w.main.List(ids::kHitList).count(), 30 * 7);

  w.ChoosePositions({5, 12});
  w.main.Command(ids::kAppearanceCountCommand);
  int both = 0;
  for (const std::string& row : w.main.List(ids::kHitList).items()) {
    const std::vector<int> r = RanksOf(row);
    both += std::count(r.begin(), r.end(), 5) && std::count(r.begin(), r.end(), 12) ? 1 : 0;
  }
  ASSERT_GT(both, 0);
  EXPECT_EQ(w.prompter.LastMessage(), Format("指定した2個の出現回数は、%d回です。", both));
}

TEST(HitListing, DoubleClickChoosesPositions) {
  MainWindow w(ShippedHistory(), {"5", "50", "0"});
  w.Click(ids::kSequenceAnalysisButton);
  w.main.Check(ids::kArrowCheck).SetCheck(1);
  w.main.List(ids::kHitPairs).SetSel(0, true);
  const std::vector<int> pair = ListingLineNumbers(w.main.List(ids::kHitPairs).item(0));
  w.main.UserDoubleClick(ids::kHitPairs);
  EXPECT_EQ(w.views.GetPositionSelection(), (std::vector<int>{pair[0], pair[1]}));
  EXPECT_EQ(w.main.Static(ids::kPositionCaption).text(), "2選択");
  // Without "↑" nothing is chosen.
  w.Click(ids::kClearPositionsButton);
  EXPECT_EQ(w.main.Static(ids::kPositionCaption).text(), "0選択");
  w.main.Check(ids::kArrowCheck).SetCheck(0);
  w.main.UserDoubleClick(ids::kHitPairs);
  EXPECT_TRUE(w.views.GetPositionSelection().empty());
}

TEST(TargetCountSearch, StopsAtTheFirstRepeatedSixCombination) {
  // Identical draws give seven identical sequences: the first window with a following draw
  // already repeats every 6-combination of hit ranks, so the count stops one below it.
  std::vector<DrawRecord> draws;
  for (int i = 1; i <= 40; ++i) draws.push_back(Draw(i, {1, 2, 3, 4, 5, 6}, 7));
  const DrawTable table = TableOf(draws);
  MainWindow w(table, {"9", "20", "0"});
  w.views.RunTargetCountSearch();
  EXPECT_EQ(w.main.Edit(ids::kCountEdit).text(), "0");
  EXPECT_EQ(w.main.List(ids::kHitList).count(), 0);  // the last analysis ran with count 0
}

TEST(NumberInput, ReturnsWhatIsTyped) {
  RecordingPrompter prompter;
  struct Case {
    std::string typed;
    int end_code, value;
    bool complained;
  };
  const Case cases[] = {{"50", kIdOk, 50, false},
                        {" -3 ", kIdOk, -3, false},
                        {"abc", kIdCancel, 6, true},
                        {"12x", kIdCancel, 6, true},
                        {"", kIdCancel, 6, true}};
  for (const Case& c : cases) {
    NumberInputDialog input(prompter, 2, 43);
    input.SetValue(6);
    input.SetPrompt("選択部分の数字が連続する個数を入力してください");
    prompter.messages.clear();
    prompter.modal_actions.push_back([&c](Dialog& d) {
      EXPECT_EQ(d.Edit(1062).text(), "6");
      EXPECT_EQ(d.Static(1055).text(), "");
      EXPECT_EQ(d.Spin(1063).lower(), 2);
      EXPECT_EQ(d.Spin(1063).upper(), 43);
      d.Edit(1062).SetText(c.typed);
      d.UserClick(kIdOk);
      EXPECT_EQ(d.ended(), !c.complained);  // a refused text keeps the dialog open
    });
    EXPECT_EQ(prompter.RunModal(input), c.end_code) << c.typed;
    EXPECT_EQ(input.value(), c.value) << c.typed;
    EXPECT_EQ(prompter.Shown("整数を入力してください。"), c.complained) << c.typed;
  }
}

}  // namespace
}  // namespace tallyroll::test
