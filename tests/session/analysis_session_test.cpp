// AnalysisSession with no dialog at all: the window moves and their limits, 計算, every analysis
// with a stop in the middle, the refusals, and the parameters a settings file gives.
#include "session/analysis_session.h"

#include <gtest/gtest.h>

#include <bit>
#include <span>
#include <sstream>

#include "settings/deletion_settings.h"
#include "settings/main_settings.h"
#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

AnalysisParams Params(int count, int range, int base, std::vector<int> positions = {}) {
  AnalysisParams p;
  p.count = count;
  p.range = range;
  p.base = base;
  p.positions = MaskOfPositions(positions);
  return p;
}

// The report's blocks of four rows after the header line.
std::vector<std::string> Blocks(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> blocks;
  for (std::size_t i = 1; i < lines.size(); i += 4) {
    std::string block;
    for (std::size_t j = i; j < i + 4 && j < lines.size(); ++j) block += lines[j] + "\n";
    blocks.push_back(block);
  }
  return blocks;
}

TEST(SessionWindow, MovesStopAtTheirLimits) {
  const DrawTable table = GeneratedHistory(60, 4);
  AnalysisSession s(table, Params(10, 20, 0));
  // After the load: the window ends at the newest draw and looks at the coming one.
  EXPECT_EQ(s.window().end, 60);
  EXPECT_EQ(s.window().start, 40);
  EXPECT_EQ(s.window().target, 61);
  EXPECT_FALSE(s.Next());  // the window cannot pass the newest draw
  EXPECT_EQ(s.window().start, 40);

  s.First();  // N - W - C
  EXPECT_EQ(s.window().start, 30);
  EXPECT_EQ(s.window().end, 50);
  EXPECT_EQ(s.follow_up().target_numbers(), ReadDrawNumbers(table, 51));
  EXPECT_FALSE(s.Previous());  // never below the first position
  EXPECT_EQ(s.window().start, 30);
  EXPECT_TRUE(s.Next());
  EXPECT_EQ(s.window().start, 31);
  EXPECT_EQ(s.follow_up().target_numbers(), ReadDrawNumbers(table, 52));
  EXPECT_TRUE(s.Previous());
  EXPECT_EQ(s.window().start, 30);

  s.JumpTo(45);  // the window ending just before draw 45
  EXPECT_EQ(s.window().end, 44);
  EXPECT_EQ(s.window().start, 24);
  EXPECT_FALSE(s.Previous());  // already below the first position
  s.Last();
  EXPECT_EQ(s.window().end, 60);
  EXPECT_EQ(s.window().target, 61);
  EXPECT_EQ(s.follow_up().target_numbers(), ReadDrawNumbers(table, 61));

  // A wider range moves the first position; the last window keeps the newest draw.
  s.params().range = 30;
  s.First();
  EXPECT_EQ(s.window().start, 20);
  s.params().count = 0;
  s.Last();
  EXPECT_EQ(s.window().start, 30);
  EXPECT_FALSE(s.Next());
}

std::vector<std::string> RowTexts(const std::vector<SequenceHit>& hits) {
  std::vector<std::string> rows;
  for (const SequenceHit& hit : hits) rows.push_back(PatternRowText(hit));
  return rows;
}

// The per-window hook of the sequence-hit analysis sees the windows ending at N - C .. N in
// turn; a stop leaves no hits, zero hit-rank counts, the window where it was, and nothing that
// changes the next run.
TEST(SessionHits, EachWindowHookSeesTheWindowsAndCanStop) {
  const DrawTable table = GeneratedHistory(80, 5);
  AnalysisSession s(table, Params(10, 20, 0));
  const AnalysisWindow before = s.window();
  std::vector<int> ends;
  const std::vector<std::string> full = RowTexts(s.RunHitAnalysis([&](const AnalysisWindow& w) {
    ends.push_back(w.end);
    return false;
  }));
  std::vector<int> expected(11);
  for (int i = 0; i < 11; ++i) expected[i] = 70 + i;
  EXPECT_EQ(ends, expected);
  ASSERT_FALSE(full.empty());
  AnalysisSession plain(table, Params(10, 20, 0));
  EXPECT_EQ(RowTexts(plain.RunHitAnalysis()), full);

  int seen = 0;
  EXPECT_TRUE(s.RunHitAnalysis([&](const AnalysisWindow&) { return ++seen == 4; }).empty());
  EXPECT_EQ(seen, 4);
  for (int rank = 1; rank <= 43; ++rank) {
    EXPECT_EQ(s.counters().HitRankCounters.SingleCount(rank), 0) << rank;
  }
  EXPECT_EQ(s.window().start, before.start);
  EXPECT_EQ(s.window().end, before.end);
  EXPECT_EQ(s.follow_up().target_numbers(), ReadDrawNumbers(table, before.target));
  EXPECT_EQ(RowTexts(s.RunHitAnalysis()), full);
}

// The past-winning analysis collects the hits without counting their ranks; whoever asks for
// the counters afterwards finds them as the sequence-hit analysis counts them.
TEST(SessionHits, RankCountersAfterAPastWinningRunAreThoseOfTheHits) {
  const DrawTable table = GeneratedHistory(120, 7);
  AnalysisSession counted(table, Params(15, 40, 1));
  const std::vector<SequenceHit> hits = counted.RunHitAnalysis();
  ASSERT_FALSE(hits.empty());
  AnalysisSession past(table, Params(15, 40, 1));
  StringSink report;
  ASSERT_EQ(past.Run(AnalysisKind::kPastWinning, report), RunStatus::kCompleted);
  ASSERT_EQ(RowTexts(past.hits()), RowTexts(hits));

  const CounterTable& want = counted.counters().HitRankCounters;
  const CounterTable& got = past.counters().HitRankCounters;
  for (int rank = 1; rank <= 43; ++rank) EXPECT_EQ(got.SingleCount(rank), want.SingleCount(rank));
  for (const SequenceHit& hit : hits) {
    // Every leading run of a hit's ranks is one of the combinations counted.
    for (int k = 1; k <= 6; ++k) {
      const std::span<const int> ranks(hit.ranks.data() + 1, k);
      EXPECT_EQ(got.counter(k)->LookUp(ranks), want.counter(k)->LookUp(ranks)) << k;
      EXPECT_GT(got.counter(k)->LookUp(ranks), 0) << k;
    }
  }
  for (int k = 4; k <= 6; ++k) {
    EXPECT_EQ(got.list_counter(k)->maximum_count(), want.list_counter(k)->maximum_count()) << k;
  }
  // A second past-winning run counts afresh rather than adding to the first.
  StringSink again;
  ASSERT_EQ(past.Run(AnalysisKind::kPastWinning, again), RunStatus::kCompleted);
  EXPECT_EQ(past.counters().HitRankCounters.SingleCount(hits[0].ranks[1]),
            want.SingleCount(hits[0].ranks[1]));
}

TEST(SessionCalculate, RowsStopAndRefusal) {
  AnalysisSession s(GeneratedHistory(80, 6), Params(15, 30, 1));
  WinningStatsTable table;
  EXPECT_EQ(s.Calculate(table), RunStatus::kNothingSelected);

  s.params().positions = MaskOfPositions({1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(s.Calculate(table), RunStatus::kCompleted);
  const std::vector<std::string> rows = table.ListRows();
  EXPECT_FALSE(rows.empty());
  EXPECT_EQ(s.last_run_end().final_start, 80 - 30 - 1);
  // 計算 shows the newest window again.
  EXPECT_EQ(s.window().end, 80);

  // A stop seen at the first poll ends the run after its first step.
  RunHooks hooks;
  hooks.stop = [] { return true; };
  WinningStatsTable stopped;
  EXPECT_EQ(s.Calculate(stopped, hooks), RunStatus::kStopped);
  EXPECT_EQ(s.last_run_end().final_start, 80 - 30 - 15 + 1);
  EXPECT_NE(stopped.ListRows(), rows);

  // The 組合せ予想 page scores its own pattern per sequence.
  SequencePatterns patterns{};
  patterns[3] = MaskOfPositions({1, 2, 3});
  WinningStatsTable by_pattern;
  EXPECT_EQ(s.Calculate(by_pattern, {}, patterns), RunStatus::kCompleted);
  EXPECT_EQ(s.Calculate(by_pattern, {}, SequencePatterns{}), RunStatus::kNothingSelected);
}

struct StopCase {
  const char* name;
  AnalysisKind kind;
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class SessionAnalysisStop : public ::testing::TestWithParam<StopCase> {};

// A stop in the middle ends the run there: the blocks written before it are those of the whole
// run, the one in progress is cut short, and the run says it stopped.
TEST_P(SessionAnalysisStop, StopInTheMiddle) {
  const DrawTable table = GeneratedHistory(120, 9);
  AnalysisParams params = Params(12, 40, 2, {4, 9, 15, 23, 31});
  params.run_length = 4;
  params.deletion.condition = DeletionRule::kApply;
  params.deletion.numbers[7] = true;

  AnalysisSession whole(table, params);
  StringSink full;
  int polls = 0;
  std::vector<std::string> notices;
  RunHooks counting;
  counting.stop = [&] {
    ++polls;
    return false;
  };
  counting.notice = [&](const std::string& text) { notices.push_back(text); };
  ASSERT_EQ(whole.Run(GetParam().kind, full, counting), RunStatus::kCompleted);
  ASSERT_EQ(notices, std::vector<std::string>{kDeletionResetNotice});
  EXPECT_EQ(whole.params().deletion.condition, DeletionRule::kNone);
  const std::vector<std::string> all = Blocks(full.text());
  ASSERT_GT(all.size(), 2u);
  ASSERT_GT(polls, 2);

  AnalysisSession cut(table, params);
  StringSink part;
  int seen = 0;
  RunHooks stopping;
  stopping.stop = [&, half = polls / 2] { return ++seen > half; };
  EXPECT_EQ(cut.Run(GetParam().kind, part, stopping), RunStatus::kStopped);
  const std::vector<std::string> some = Blocks(part.text());
  ASSERT_GE(some.size(), 1u);
  ASSERT_LT(some.size(), all.size());
  EXPECT_EQ(part.text().substr(0, part.text().find('\n')),
            full.text().substr(0, full.text().find('\n')));
  for (std::size_t i = 0; i + 1 < some.size(); ++i) EXPECT_EQ(some[i], all[i]) << "block " << i;
}

INSTANTIATE_TEST_SUITE_P(Analyses, SessionAnalysisStop,
                         ::testing::Values(StopCase{"PastWinning", AnalysisKind::kPastWinning},
                                           StopCase{"BestSelection", AnalysisKind::kBestSelection},
                                           StopCase{"Consecutive", AnalysisKind::kConsecutive},
                                           StopCase{"BestDeletion", AnalysisKind::kBestDeletion}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SessionAnalysis, RefusalsWriteNothing) {
  AnalysisSession s(GeneratedHistory(70, 2), Params(10, 30, 0));
  StringSink report;
  EXPECT_EQ(s.Run(AnalysisKind::kBestSelection, report), RunStatus::kNothingSelected);
  EXPECT_EQ(s.Run(AnalysisKind::kBestDeletion, report), RunStatus::kNothingSelected);
  for (int length : {0, 1, 44}) {
    s.params().run_length = length;
    EXPECT_EQ(s.Run(AnalysisKind::kConsecutive, report), RunStatus::kRunLengthOutOfRange);
  }
  EXPECT_TRUE(report.text().empty());
  // The best selection ends on the selection it adopted last.
  s.params().positions = MaskOfPositions({2, 3});
  ASSERT_EQ(s.Run(AnalysisKind::kBestSelection, report), RunStatus::kCompleted);
  EXPECT_EQ(std::popcount(s.params().positions), 2);
  EXPECT_TRUE(s.search_ended_on_selection());
}

TEST(SessionParams, FromTheSettingsAsTheWindowStartsWithThem) {
  MainSettings main;
  main.count = "-1";
  main.range = "-1";
  main.base = "abc";
  main.reversed_order = 1;
  main.positions[0] = 1;
  main.positions[42] = 2;
  DeletionSettings deletion;
  deletion.numbers[5] = 1;
  deletion.condition = 7;
  const AnalysisParams p = ParamsFromSettings(main, deletion, 2130, 37);
  EXPECT_EQ(p.count, 347);  // 340 + the start second % 10
  EXPECT_EQ(p.range, 2130 - 347 - 1);
  EXPECT_EQ(p.base, 0);
  EXPECT_TRUE(p.order);
  EXPECT_EQ(PositionsOfMask(p.positions), (std::vector<int>{1, 43}));
  EXPECT_EQ(p.deletion.condition, DeletionRule::kNoCondition);
  EXPECT_TRUE(p.deletion.numbers[5]);

  main.count = "12x";
  main.range = "40";
  const AnalysisParams q = ParamsFromSettings(main, DeletionSettings{}, 100, 0);
  EXPECT_EQ(q.count, 12);
  EXPECT_EQ(q.range, 40);
  EXPECT_EQ(q.deletion.condition, DeletionRule::kApply);

  // Plain numbers stay within their spin buttons (count 1..N-1, base 0..N, range 1..N).
  main.count = "0";
  main.base = "5000";
  main.range = "500";
  const AnalysisParams r = ParamsFromSettings(main, DeletionSettings{}, 100, 0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.base, 100);
  EXPECT_EQ(r.range, 100);
}

}  // namespace
}  // namespace tallyroll
