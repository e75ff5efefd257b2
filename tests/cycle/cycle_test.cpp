// The order of the cycle's steps and what it mails, with steps that report what they were
// asked; the commands behind the real steps are tested end to end in tests/cli.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include "cycle/cycle.h"
#include "cycle/cycle_log.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Drives RunCycle with steps that give prepared answers and note the order in which they were
// called. A test sets `fetch`, runs the cycle, then compares `asked`, the mail's subject and body,
// and the lines of the log file. The fixture fixes the clock, so time stamps can be written as
// literals. The last test leaves the cycle out and exercises the log alone.
struct RecordedSteps : CycleSteps {
  // The answer Fetch gives, set before the run: success, last draw before, last draw after,
  // message. The two numbers tell the cycle which draws are new.
  CycleFetch fetch;
  std::vector<std::string> asked;
  std::string subject;
  std::vector<std::string> body;

  CycleFetch Fetch() override {
    asked.push_back("fetch");
    return fetch;
  }
  // Not noted in `asked`, so the expected lists leave it out.
  const DrawTable& Draws() override { return ShippedHistory(); }
  CyclePrediction Predict() override {
    asked.push_back("predict");
    // Prediction and mail always succeed here, so an exit status of 1 comes from the fetch or the
    // ticket check.
    return {true, {"table line 1", "table line 2"}, "計算終了...."};
  }
  CycleMail Mail(const std::string& s, const std::vector<std::string>& b) override {
    asked.push_back("mail");
    // Holds the latest mail only; a second one would show as another "mail" in `asked`.
    subject = s;
    body = b;
    return {true, "送信しました"};
  }
};

std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  // A log that does not exist reads as no lines, so the size assertions fail instead of the read.
  std::istringstream in(ReadFileBytes(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Cycle : public ::testing::Test {
 protected:
  Cycle() { FixClock(CivilTime{2026, 8, 20, 20, 30, 0}); }
  // The fixed time would otherwise carry over into later tests of the same process.
  ~Cycle() override { FixClock(std::nullopt); }

  // Must stay declared before `log`, whose path is built from it during initialization.
  TempHome home;
  CycleLog log{home.File("tallyroll.log")};
  std::ostringstream err;
};

TEST_F(Cycle, NewDrawsCheckTheTicketsPredictAndMailOnce) {
  // Draw 2130: 12 18 35 40 41 43, bonus 3, 1等 510,089,600円.
  ASSERT_TRUE(WriteFileAtomically(home.File("tickets.csv"), "12,18,35,40,41,43,2126,2130\n"));
  RecordedSteps steps;
  // From 2125 to 2130 makes five new draws, all within the ticket's span 2126 to 2130.
  steps.fetch = {true, 2125, 2130, "第2126回から第2130回までの 5 回分を追加しました"};
  EXPECT_EQ(RunCycle(steps, {false, home.File("tickets.csv")}, log, err), 0) << err.str();
  EXPECT_EQ(steps.asked, (std::vector<std::string>{"fetch", "predict", "mail"}));
  EXPECT_EQ(steps.subject, "第2131回Loto6予想");
  // Guards the indexes below. The heading is at 0 and draw N at N - 2125, so draw 2130 is at 5;
  // the prediction's table starts at 8.
  ASSERT_GE(steps.body.size(), 10u);
  EXPECT_EQ(steps.body[0], "購入番号の当選確認");
  EXPECT_EQ(steps.body[1], "第2126回 12,18,35,40,41,43 -> はずれ");
  EXPECT_EQ(steps.body[5], "第2130回 12,18,35,40,41,43 -> 1等 510,089,600円");
  EXPECT_EQ(steps.body[8], "table line 1");
  EXPECT_EQ(steps.body.back(),
            "注意：この結果は、予想です。くれぐれも過剰な購入にはご注意下さい。");

  const std::vector<std::string> lines = LogLines(log.path());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "2026-08-20T20:30:00 fetch ok 第2126回から第2130回までの 5 回分を追加しました");
  // 29 is the length of the expected prefix; the rest of the line is left open.
  EXPECT_EQ(lines[1].substr(0, 29), "2026-08-20T20:30:00 check ok ");
  EXPECT_EQ(lines[3], "2026-08-20T20:30:00 mail ok 第2131回Loto6予想 送信しました");
}

// A bad line of the ticket file is reported as a failed check, and the good lines still go out.
TEST_F(Cycle, ABadTicketLineIsReportedAndTheGoodOnesMailed) {
  ASSERT_TRUE(WriteFileAtomically(home.File("tickets.csv"),
                                  "1,2,3,4,5\n１２，１８，３５，４０，４１，４３\n1,2,3\n"));
  RecordedSteps steps;
  steps.fetch = {true, 2129, 2130, "第2130回の 1 回分を追加しました"};
  // The mail goes out, yet the failed check still makes the status 1.
  EXPECT_EQ(RunCycle(steps, {false, home.File("tickets.csv")}, log, err), 1);
  ASSERT_GE(steps.body.size(), 3u);
  // The ticket typed in full-width digits is accepted and mailed in ASCII digits.
  EXPECT_EQ(steps.body[1], "第2130回 12,18,35,40,41,43 -> 1等 510,089,600円");
  const std::vector<std::string> lines = LogLines(log.path());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(
      lines[1].rfind("2026-08-20T20:30:00 check failed tickets.csv 1 行目: 数字が 5 個あります", 0),
      0u)
      << lines[1];
}

TEST_F(Cycle, NothingNewOrAFailedFetchMailsNothingUnlessAlways) {
  RecordedSteps quiet;
  // Equal numbers before and after mean nothing new, which is a success and ends the cycle after
  // the fetch.
  quiet.fetch = {true, 2130, 2130, "新しい抽選データはありませんでした"};
  EXPECT_EQ(RunCycle(quiet, {false, ""}, log, err), 0);
  EXPECT_EQ(quiet.asked, (std::vector<std::string>{"fetch"}));

  RecordedSteps failed;
  failed.fetch = {false, 2130, 2130, "最新データの取得に失敗しました"};
  EXPECT_EQ(RunCycle(failed, {false, ""}, log, err), 1);
  EXPECT_EQ(failed.asked, (std::vector<std::string>{"fetch"}));
  EXPECT_NE(err.str().find("fetch: 最新データの取得に失敗しました"), std::string::npos);

  // Setting the first option carries the cycle on to the mail despite the failed fetch, but does
  // not hide the failure from the status.
  RecordedSteps always;
  always.fetch = failed.fetch;
  EXPECT_EQ(RunCycle(always, {true, ""}, log, err), 1) << "the fetch still failed";
  EXPECT_EQ(always.asked, (std::vector<std::string>{"fetch", "predict", "mail"}));
  EXPECT_EQ(always.body.front(), "table line 1") << "no tickets, no ticket lines";

  const std::vector<std::string> lines = LogLines(log.path());
  // The three runs append to the same log, so the lines add up.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "2026-08-20T20:30:00 fetch failed 最新データの取得に失敗しました");
}

TEST_F(Cycle, TheLogRotatesAtItsSizeAndNeverWritesThroughALink) {
  // Exactly the limit, so reaching it is enough to rotate.
  ASSERT_TRUE(WriteFileAtomically(log.path(), std::string(kCycleLogRotateBytes, 'x')));
  // The newline in the message must become a blank, or one record would take two lines.
  ASSERT_TRUE(log.Write("fetch", true, "a\nb"));
  EXPECT_EQ(ReadFileBytes(log.path() + ".1")->size(), kCycleLogRotateBytes);
  EXPECT_EQ(*ReadFileBytes(log.path()), "2026-08-20T20:30:00 fetch ok a b\n");

#ifndef _WIN32  // symbolic links need a privilege on Windows that a user does not have
  // symlink fails when the name is already taken.
  RemoveFile(log.path());
  ASSERT_EQ(symlink(home.File("elsewhere").c_str(), log.path().c_str()), 0);
  // The link dangles, so following it would have created the target.
  EXPECT_FALSE(log.Write("fetch", true, ""));
  EXPECT_FALSE(FileExists(home.File("elsewhere")));
#endif
}

}  // namespace
}  // namespace tallyroll
