/*
 * Checks how a report identifier and a key become a path: range 52 and count 340 give
 * Data/52_0_0_340.csv without a message, while identifier 999 gives no path and one message.
 */
#include "analyses/report_file.h"

#include <gtest/gtest.h>

#include "support/recording_prompter.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(ReportFileTest, UnknownIdentifierIsSaid) {
  TempHome home;
  RecordingPrompter prompter;
  ReportKey key;
  key.count = 340;
  key.range = 52;
  key.draw_count = 500;
  EXPECT_EQ(*ReportFilePathOrSay(kReportPastWinning, key, prompter),
            home.File("Data/52_0_0_340.csv"));
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_FALSE(ReportFilePathOrSay(999, key, prompter).has_value());
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"IDがありません"});
}

}  // namespace
}  // namespace tallyroll
