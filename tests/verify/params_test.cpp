/*
 * Checks which parameters a verification accepts and how its count is limited. One accepted set is
 * the base, and a case alters a single field of a copy, so a refusal can be traced to that field.
 * An empty string from CheckVerifyParams means accepted; anything else is the reason, in English
 * unless Japanese is asked for.
 */
#include "verify/verify_params.h"

#include <gtest/gtest.h>

#include "support/history_fixtures.h"

namespace tallyroll {
namespace {

TEST(VerifyParams, RefusesWhatCannotRun) {
  const DrawTable history = GeneratedHistory(200, 3);
  VerifyParams good;
  good.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  good.test_draws = 52;
  good.width = 100;
  good.base = 4;
  // If this set were refused, the cases below would pass without proving anything.
  EXPECT_EQ(CheckVerifyParams(history, good), "");
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing.
    void (*change)(VerifyParams&);
  } cases[] = {
      {"no test draw", [](VerifyParams& p) { p.test_draws = 0; }},
      {"as many test draws as draws", [](VerifyParams& p) { p.test_draws = 200; }},
      {"five positions",
       [](VerifyParams& p) {
         p.selection = MaskOfPositions({1, 2, 3, 4, 5});
       }},
      {"seven positions",
       [](VerifyParams& p) {
         p.selection = MaskOfPositions({1, 2, 3, 4, 5, 6, 7});
       }},
      {"a position past 43", [](VerifyParams& p) { p.selection |= PositionMask{1} << 50; }},
      {"range 0", [](VerifyParams& p) { p.width = 0; }},
      {"window past draw 1", [](VerifyParams& p) { p.width = 148; }},
      {"base as wide as the range", [](VerifyParams& p) { p.base = 100; }},
      {"negative count", [](VerifyParams& p) { p.count = -1; }},
  };
  for (const Case& c : cases) {
    VerifyParams p = good;
    c.change(p);
    EXPECT_NE(CheckVerifyParams(history, p), "") << c.name;
    const std::string ja = CheckVerifyParams(history, p, VerifyLanguage::kJapanese);
    EXPECT_NE(ja.find("してください。"), std::string::npos) << c.name << ": " << ja;
  }
  VerifyParams negative = good;
  negative.count = -1;
  EXPECT_EQ(CheckVerifyParams(history, negative),
            "the count (--count) must not be negative, got -1");

  // The limit itself: 200 draws less 52 leave 148, which width 147 fills. Width 148, refused
  // above, would need one more.
  VerifyParams widest = good;
  widest.width = 147;  // draws 1..148 before the first test draw hold the window of 148 draws
  EXPECT_EQ(CheckVerifyParams(history, widest), "");
}

TEST(VerifyParams, CountIsClippedToTheDrawsBefore) {
  EXPECT_EQ(ClippedCount(100, 50, 1000), 100);
  // 1000 - 1 - 50 = 949 is the most that fits; a negative remainder, as with 20 below, gives 0.
  EXPECT_EQ(ClippedCount(5000, 50, 1000), 949);
  EXPECT_EQ(ClippedCount(100, 50, 51), 0);
  EXPECT_EQ(ClippedCount(100, 50, 20), 0);
}

}  // namespace
}  // namespace tallyroll
