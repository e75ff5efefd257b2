/*
 * Pins the list of monthly result pages for a given current month, their paths, and the choice of
 * host. The list starts at October 2008 and stops one month before now, so it is empty up to and
 * including that first month. The host is the default until the settings file names another.
 */
#include "retrieval/results_pages.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

CivilTime Month(int year, int month) {
  CivilTime t;
  t.year = year;
  t.month = month;
  t.day = 15;
  return t;
}

std::vector<std::string> Paths(const CivilTime& now) {
  std::vector<std::string> paths;
  for (const MonthlyPage& page : MonthlyPagesBefore(now)) paths.push_back(MonthlyPagePath(page));
  return paths;
}

TEST(ResultsPagesTest, WalkFromOctober2008ToTheMonthBeforeNow) {
  // The path holds "h", the year less 1988 and a two-digit month: October 2008 is h2010, January
  // 2009 h2101. Three months of 2008 and eleven of 2009 make 14.
  const std::vector<std::string> december_2009 = Paths(Month(2009, 12));
  ASSERT_EQ(december_2009.size(), 14u);
  EXPECT_EQ(december_2009.front(), "/miniloto/lt6-h2010.html");
  EXPECT_EQ(december_2009[2], "/miniloto/lt6-h2012.html");
  EXPECT_EQ(december_2009[3], "/miniloto/lt6-h2101.html");
  EXPECT_EQ(december_2009.back(), "/miniloto/lt6-h2111.html");

  const std::vector<std::string> january_2010 = Paths(Month(2010, 1));
  ASSERT_EQ(january_2010.size(), 15u);
  EXPECT_EQ(january_2010.back(), "/miniloto/lt6-h2112.html");

  EXPECT_EQ(Paths(Month(2009, 1)).back(), "/miniloto/lt6-h2012.html");
  EXPECT_EQ(Paths(Month(2025, 6)).size(), 3u + 16 * 12 + 5);  // Oct 2008 .. May 2025
}

TEST(ResultsPagesTest, NoMonthlyPageInOrBeforeOctober2008) {
  EXPECT_TRUE(MonthlyPagesBefore(Month(2008, 10)).empty());
  EXPECT_TRUE(MonthlyPagesBefore(Month(2008, 9)).empty());
  EXPECT_TRUE(MonthlyPagesBefore(Month(2001, 12)).empty());
  EXPECT_TRUE(MonthlyPagesBefore(Month(1970, 1)).empty());
}

TEST(ResultsPagesTest, HostComesFromTheSettingsWhenGiven) {
  TempHome home;
  // Must run before the settings file is written, while the fresh home has no host entry.
  EXPECT_EQ(ResultsHost(), DefaultResultsHost());
  ASSERT_TRUE(WriteProfileText(home.File("Tallyroll.ini"), "retrieval", "host", "127.0.0.1:8123"));
  EXPECT_EQ(ResultsHost(), "127.0.0.1:8123");
  EXPECT_EQ(PageUrl(ResultsHost(), kNewestPagePath), "http://127.0.0.1:8123/miniloto/lt6-new.html");
}

}  // namespace
}  // namespace tallyroll
