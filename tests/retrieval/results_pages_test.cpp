/*
 * Checks which monthly result pages are listed for a given date and how the [retrieval] settings
 * steer a fetch. The page tests turn a date into a list of paths and compare its length and ends.
 * The settings tests each start from a fresh TempHome, write keys into its Tallyroll.ini and read
 * the settings again, so every expectation depends on the writes before it. One of them carries
 * the settings on into RunDrawSources to see the failure it reports.
 */
#include "retrieval/results_pages.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "retrieval/draw_sources.h"
#include "retrieval/fetch_settings.h"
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

// Never asks for a stop, so a run that fails with it was not cancelled.
class NoProgress : public TaskProgress {
 public:
  void Report(std::string_view) override {}
  bool StopRequested() const override { return false; }
};

std::vector<std::string> Paths(const CivilTime& now) {
  std::vector<std::string> paths;
  for (const MonthlyPage& page : MonthlyPagesBefore(now)) paths.push_back(MonthlyPagePath(page));
  return paths;
}

TEST(ResultsPagesTest, WalkFromOctober2008ToTheMonthBeforeNow) {
  const std::vector<std::string> december_2009 = Paths(Month(2009, 12));
  // Three pages for October to December 2008 and eleven for January to November 2009 make 14; the
  // current month is left out.
  ASSERT_EQ(december_2009.size(), 14u);
  // The four digits are the Japanese era year (the year minus 1988) and the month: 2010 means
  // October 2008, not the year 2010, and 2101 is January 2009.
  EXPECT_EQ(december_2009.front(), "/miniloto/lt6-h2010.html");
  EXPECT_EQ(december_2009[2], "/miniloto/lt6-h2012.html");
  EXPECT_EQ(december_2009[3], "/miniloto/lt6-h2101.html");
  EXPECT_EQ(december_2009.back(), "/miniloto/lt6-h2111.html");

  const std::vector<std::string> january_2010 = Paths(Month(2010, 1));
  ASSERT_EQ(january_2010.size(), 15u);
  EXPECT_EQ(january_2010.back(), "/miniloto/lt6-h2112.html");

  EXPECT_EQ(Paths(Month(2009, 1)).back(), "/miniloto/lt6-h2012.html");
  // That is 3 months of 2008, 16 full years from 2009 to 2024 and 5 months of 2025, 200 pages in
  // all.
  EXPECT_EQ(Paths(Month(2025, 6)).size(), 3u + 16 * 12 + 5);  // Oct 2008 .. May 2025
}

TEST(ResultsPagesTest, NoMonthlyPageInOrBeforeOctober2008) {
  // October 2008 has the first page, but a month is listed only once it is over, so the list is
  // still empty here.
  EXPECT_TRUE(MonthlyPagesBefore(Month(2008, 10)).empty());
  EXPECT_TRUE(MonthlyPagesBefore(Month(2008, 9)).empty());
  EXPECT_TRUE(MonthlyPagesBefore(Month(2001, 12)).empty());
  EXPECT_TRUE(MonthlyPagesBefore(Month(1970, 1)).empty());
}

TEST(ResultsPagesTest, HostComesFromTheSettingsWhenGiven) {
  TempHome home;
  EXPECT_EQ(ResultsHost(), DefaultResultsHost());
  ASSERT_TRUE(WriteProfileText(home.File("Tallyroll.ini"), "retrieval", "host", "127.0.0.1:8123"));
  EXPECT_EQ(ResultsHost(), "127.0.0.1:8123");
  // The port is part of the host setting and passes into the URL unchanged.
  EXPECT_EQ(PageUrl(ResultsHost(), kNewestPagePath), "http://127.0.0.1:8123/miniloto/lt6-new.html");
}

// The old result pages have no public host: the pages source joins the default sources only
// when a host is configured, and named without one it fails with the reason.
TEST(FetchSettingsTest, ThePagesSourceNeedsAConfiguredHost) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  EXPECT_EQ(ReadFetchSettings().sources, (std::vector<std::string>{"official", "csv"}));
  EXPECT_EQ(ReadFetchSettings().pages_host, "");

  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "host", "127.0.0.1:8123"));
  EXPECT_EQ(ReadFetchSettings().sources, (std::vector<std::string>{"official", "csv", "pages"}));

  // An empty value counts as no host, which takes back the setting made above.
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "host", ""));
  // Naming sources replaces the default list, so pages is the only source that runs and the only
  // one among the failures.
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "sources", "pages"));
  const DrawTable none;
  FetchRequest request;
  // The request holds a pointer, so the table must outlive the run.
  request.stored = &none;
  request.settings = ReadFetchSettings();
  NoProgress progress;
  const FetchOutcome outcome = RunDrawSources(request, progress);
  EXPECT_EQ(outcome.kind, FetchOutcome::Kind::kFailed);
  EXPECT_EQ(outcome.failures,
            std::vector<std::string>{"pages: [retrieval] host が設定されていません"});
}

TEST(FetchSettingsTest, TimeLimitsAndTheAuthorityFileComeFromTheSettings) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  // Nothing has been written yet, so this first reading shows the defaults.
  FetchSettings settings = ReadFetchSettings();
  EXPECT_EQ(settings.connect_seconds, kDefaultConnectSeconds);
  EXPECT_EQ(settings.stall_seconds, kDefaultStallSeconds);
  EXPECT_EQ(settings.ca_file, "");
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "connect", "3"));
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "stall", "0"));  // below 1: the default
  // The blanks around the path are there to be trimmed, as the last expectation shows.
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "cafile", " /etc/ssl/mirror-ca.pem "));
  settings = ReadFetchSettings();
  EXPECT_EQ(settings.connect_seconds, 3);
  EXPECT_EQ(settings.stall_seconds, kDefaultStallSeconds);
  EXPECT_EQ(settings.ca_file, "/etc/ssl/mirror-ca.pem");
}

}  // namespace
}  // namespace tallyroll
