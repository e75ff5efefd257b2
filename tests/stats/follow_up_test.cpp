#include <gtest/gtest.h>

#include "stats/follow_up.h"
#include "store/draw_record.h"
#include "store/draw_rows.h"
#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

DrawRecord Draw(int number, std::array<int, 6> mains, int bonus) {
  DrawRecord r;
  r.number = number;
  r.date = DrawDateOf(2001, 1, 1 + number % 28);
  r.main = mains;
  r.bonus = bonus;
  return WithSortedNumbers(r);
}

struct Window {
  explicit Window(std::vector<DrawRecord> draws) : table(BuildArchive(draws).table) {
    counters.Build(table.draw_count());
  }
  const FollowUpSequences& Compute(int start, int width, bool order = false, int base = 0) {
    window.start = start;
    UpdateWindowFromStart(window, width);
    seq.Compute(table, window, {order, base}, counters);
    return seq;
  }
  DrawTable table;
  CounterTable counters;
  AnalysisWindow window;
  FollowUpSequences seq;
};

TEST(FollowUp, WidthOneCountsTwoPairs) {
  Window run({Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {1, 8, 9, 10, 11, 12}, 13),
              Draw(3, {1, 8, 14, 15, 16, 17}, 18), Draw(4, {20, 21, 22, 23, 24, 25}, 26)});
  // Window S = 2, E = 3: pairs (1, 2) and (2, 3); the reference draw is 3.
  const FollowUpSequences& s = run.Compute(2, 1);
  EXPECT_EQ(s.follow(1, 1), 2);  // 1 followed 1 in both pairs
  EXPECT_EQ(s.follow(1, 8), 2);
  EXPECT_EQ(s.follow(1, 9), 1);
  EXPECT_EQ(s.follow(1, 14), 1);
  EXPECT_EQ(s.follow(2, 8), 1);
  EXPECT_EQ(s.follow(2, 14), 0);
  for (int a = 1; a <= 43; ++a) {
    for (int b = 1; b <= 43; ++b) EXPECT_LE(s.follow(a, b), 2);
  }
  // Sequence 1 belongs to the reference draw's first number, 1: least followed first, ties by
  // number, so the two numbers that followed it twice come last.
  EXPECT_EQ(s.NumberAtRank(1, 1), 2);
  EXPECT_EQ(s.NumberAtRank(1, 42), 1);
  EXPECT_EQ(s.NumberAtRank(1, 43), 8);
  // Score: follow count x 10000 / the number's count in the window (1 when never drawn).
  for (const SequenceCandidate& c : s.sequence(1)) {
    if (c.number == 8) {
      EXPECT_EQ(c.score, 2 * 10000 / 2);
    } else if (c.number == 9) {
      EXPECT_EQ(c.score, 10000 / 1);
    } else if (c.number == 30) {
      EXPECT_EQ(c.score, 0);
    }
  }
  // The target draw 4 holds none of the numbers that followed 1: its hits sit in the block of
  // numbers never seen after 1, in ascending number order.
  const ValueRow& hits = s.hit_ranks(1);
  EXPECT_EQ(hits[0], 0);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_GT(hits[i], 0);
    EXPECT_EQ(s.NumberAtRank(1, hits[i]), 19 + i);
  }
}

TEST(FollowUp, ReferenceOutsideWindowAndMissingTarget) {
  Window run({Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {1, 8, 9, 10, 11, 12}, 13),
              Draw(3, {1, 8, 14, 15, 16, 17}, 18)});
  // Base value 5 puts the reference draw before the window: every sequence is 1..43.
  const FollowUpSequences& s = run.Compute(2, 1, false, 5);
  for (int k = 1; k <= 7; ++k) {
    for (int p = 1; p <= 43; ++p) EXPECT_EQ(s.NumberAtRank(k, p), p);
  }
  // The target draw 4 does not exist: no hits at all.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.hit_ranks(k), ValueRow{}) << k;
}

TEST(FollowUp, WindowFromDrawOneReadsMissingPredecessorAsZeros) {
  Window run({Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {1, 8, 9, 10, 11, 12}, 13)});
  const FollowUpSequences& s = run.Compute(1, 1);
  EXPECT_EQ(s.follow(1, 1), 1);  // only the pair (1, 2)
  EXPECT_EQ(run.counters.SingleCount(1), 2);
  // Windows far outside the table compute without touching anything they should not.
  run.Compute(-1000, 5);
  run.Compute(5000, 5);
  EXPECT_EQ(run.seq.NumberAtRank(3, 43), 43);
}

// A cycle in which the row of number 1 becomes complete: 1 is drawn only in the "A" draws, the
// draws after them bring every number 1..43 once (A after A brings 1..7, E0..E5 bring 2..43).
std::vector<DrawRecord> TwoCompletingCycles() {
  std::vector<DrawRecord> draws;
  int number = 0;
  for (int cycle = 0; cycle < 2; ++cycle) {
    draws.push_back(Draw(++number, {1, 2, 3, 4, 5, 6}, 7));
    for (int j = 0; j < 6; ++j) {
      draws.push_back(Draw(++number, {1, 2, 3, 4, 5, 6}, 7));
      const int b = 2 + 7 * j;
      draws.push_back(Draw(++number, {b, b + 1, b + 2, b + 3, b + 4, b + 5}, b + 6));
    }
  }
  return draws;  // 26 draws
}

TEST(FollowUp, OrderChangeStopsCollectingForCompleteRows) {
  Window run(TwoCompletingCycles());
  // Without the option every pair counts: each cycle adds 1..7 once (A after A), and 2..43 once
  // more through E0..E5, so row 1 holds 2 for number 1, 4 for 2..7 and 2 for 8..43.
  const FollowUpSequences& all = run.Compute(2, 24);
  EXPECT_EQ(all.follow(1, 1), 2);
  EXPECT_EQ(all.follow(1, 2), 4);
  EXPECT_EQ(all.follow(1, 8), 2);
  EXPECT_EQ(all.follow(1, 43), 2);
  // Newest first, the newer cycle completes row 1 and the older one adds nothing to it.
  const FollowUpSequences& ordered = run.Compute(2, 24, true);
  EXPECT_EQ(ordered.follow(1, 1), 1);
  EXPECT_EQ(ordered.follow(1, 2), 2);
  EXPECT_EQ(ordered.follow(1, 8), 1);
  EXPECT_EQ(ordered.follow(1, 43), 1);
}

TEST(FollowUp, HitRanksOfEachSequenceAreItsOwn) {
  Window run({Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {1, 8, 9, 10, 11, 12}, 13),
              Draw(3, {2, 8, 14, 15, 16, 17}, 18), Draw(4, {8, 30, 31, 32, 33, 34}, 35)});
  const FollowUpSequences& s = run.Compute(2, 1);
  // Reference draw 3. Sequence 1 (number 2) was followed once by 1 and 8..13, which therefore
  // stand at ranks 37..43; the target's 8 is at 38 and 30..35 in the block of zeros at 23..28.
  EXPECT_EQ(s.hit_ranks(1), (ValueRow{0, 23, 24, 25, 26, 27, 28, 38}));
  // Sequence 3 (number 14) never followed anything: 1..43 in order.
  EXPECT_EQ(s.hit_ranks(3), (ValueRow{0, 8, 30, 31, 32, 33, 34, 35}));
  for (int k = 1; k <= 7; ++k) {
    ValueRow expected{};
    int at = 8 - 7;
    std::vector<int> ranks;
    for (int p = 1; p <= 43; ++p) {
      const int n = s.NumberAtRank(k, p);
      if (n == 8 || (n >= 30 && n <= 35)) ranks.push_back(p);
    }
    ASSERT_EQ(ranks.size(), 7u);
    for (int p : ranks) expected[at++] = p;
    EXPECT_EQ(s.hit_ranks(k), expected) << k;
  }
}

// Sliding the window along a draw at a time gives what computing each window from scratch
// gives, from windows reaching before draw 1 to windows past the last draw, for several bases,
// with and without 順番変更 (on the longer history its rows fill every column and stop); after
// a jump it computes from scratch.
TEST(FollowUp, SlidingEqualsComputingEachWindow) {
  const DrawTable short_history = GeneratedHistory(90, 3);
  const DrawTable long_history = GeneratedHistory(400, 5);
  struct Case {
    const DrawTable* table;
    int width;
    int base;
    bool order;
  };
  for (const Case& c : {Case{&short_history, 20, 0, false}, Case{&short_history, 20, 3, false},
                        Case{&short_history, 1, 0, false}, Case{&short_history, 35, 40, false},
                        Case{&short_history, 20, 2, true}, Case{&short_history, 1, 0, true},
                        Case{&short_history, 35, 40, true}, Case{&long_history, 300, 0, true},
                        Case{&long_history, 120, 5, true}, Case{&long_history, 300, 1, false}}) {
    const DrawTable& table = *c.table;
    CounterTable counters;
    counters.Build(table.draw_count());
    FollowUpSequences slid, computed;
    AnalysisWindow window;
    const int first_start = std::min(-30, -c.width - 10);
    const int last_start = table.draw_count() + 5;
    for (int start = first_start; start <= last_start; start += start == 10 ? 7 : 1) {
      window.start = start;
      UpdateWindowFromStart(window, c.width);
      const FollowUpOptions options{c.order, c.base};
      if (start == first_start) {
        slid.Compute(table, window, options, counters);
      } else {
        slid.Slide(table, window, options);
      }
      computed.Compute(table, window, options, counters);
      const std::string at = "start " + std::to_string(start) + " width " +
                             std::to_string(c.width) + " base " + std::to_string(c.base) +
                             " order " + std::to_string(c.order);
      for (int k = 1; k <= 7; ++k) {
        ASSERT_EQ(slid.hit_ranks(k), computed.hit_ranks(k)) << at << " sequence " << k;
        for (int rank = 0; rank <= 43; ++rank) {
          ASSERT_EQ(slid.sequence(k)[rank].number, computed.sequence(k)[rank].number) << at;
          ASSERT_EQ(slid.sequence(k)[rank].score, computed.sequence(k)[rank].score) << at;
        }
      }
      ASSERT_EQ(slid.reference_numbers(), computed.reference_numbers()) << at;
      ASSERT_EQ(slid.current_numbers(), computed.current_numbers()) << at;
      ASSERT_EQ(slid.target_numbers(), computed.target_numbers()) << at;
      for (int a = 1; a <= 43; ++a) {
        for (int b = 1; b <= 43; ++b) ASSERT_EQ(slid.follow(a, b), computed.follow(a, b)) << at;
      }
    }
  }
}

}  // namespace
}  // namespace tallyroll
