// tallyroll-cli fetch against a local server in the bank's formats: what it prints where, and
// its exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "support/http_server.h"
#include "support/official_files.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// The home holds the shipped history (to draw 2130 of 20 August 2026); the clock is in
// December, so the history is old enough to be fetched.
class CliFetchTest : public ::testing::Test {
 protected:
  // The settings name one source, official, and point it at the local server, so the expected
  // messages list a single source and no test depends on the real site.
  void SetUp() override {
    home_.InstallShippedArchive();
    std::filesystem::create_directories(home_.File("www/csv"));
    server_ = std::make_unique<TestHttpServer>(home_.File("www"));
    const std::string ini = home_.File("Tallyroll.ini");
    ASSERT_TRUE(WriteProfileText(ini, "retrieval", "sources", "official"));
    ASSERT_TRUE(WriteProfileText(ini, "retrieval", "official", server_->Url("/csv")));
  }
  // The clock is passed in, so the result does not change with the day the test runs.
  CommandResult Fetch() {
    return RunCommand(CliPath(), {"--home", home_.path(), "--now", "2026-12-18T12:00:07", "fetch"});
  }
  // Draws 2129..newest in the list; the ones after 2130 made up for the test.
  void PublishList(int newest) {
    std::vector<DrawRecord> draws;
    // The list starts at 2129 and so overlaps the stored history; only the draws after 2130 count
    // as new.
    for (int n = 2129; n <= newest; ++n) draws.push_back(Draw(n));
    ASSERT_TRUE(WriteFileAtomically(home_.File("www/csv/loto6.csv"), OfficialListFile(draws)));
  }
  // Records differ only in number and date. The day moves by four for each draw, so 2129 gets day
  // 16 and 2131 gets day 24.
  static DrawRecord Draw(int number) {
    DrawRecord d;
    d.number = number;
    d.date = DrawDateOf(2026, 8, 20 + (number - 2130) * 4);
    d.main = {5, 13, 15, 23, 27, 42};
    d.bonus = 16;
    d.units = {1, 6, 239, 12129, 196521};
    d.prize = {471702200, 11912400, 322900, 6700, 1000};
    return d;
  }

  TempHome home_;
  std::unique_ptr<TestHttpServer> server_;
};

TEST_F(CliFetchTest, NewDrawsArePrintedAndExitZero) {
  PublishList(2131);
  // Being on the list is not enough to add a draw: its numbers come from a file of its own, with
  // the draw number at the end of the name.
  ASSERT_TRUE(
      WriteFileAtomically(home_.File("www/csv/A1022131.CSV"), OfficialDrawFile(Draw(2131))));
  const CommandResult r = Fetch();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "第2131回の 1 回分を追加しました\n取得元: official 第2131回\ndraws: 2131\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliFetchTest, APartialUpdateKeepsWhatWasAddedAndExitsOne) {
  PublishList(2133);
  ASSERT_TRUE(
      WriteFileAtomically(home_.File("www/csv/A1022131.CSV"), OfficialDrawFile(Draw(2131))));
  // The fetch takes the draws in order and stops at the first one refused. 2131 is kept, and the
  // message names 2132 as the cause and 2132 to 2133 as the gap, although 2133 was not refused
  // itself.
  server_->SetMode("/csv/A1022132.CSV", TestHttpServer::Mode::kForbidden);
  const CommandResult r = Fetch();
  EXPECT_EQ(r.exit_code, 1);
  // Standard output is the same as after a full success; only the exit code and standard error
  // show the gap.
  EXPECT_EQ(r.out, "第2131回の 1 回分を追加しました\n取得元: official 第2131回\ndraws: 2131\n");
  EXPECT_EQ(r.err,
            "第2132回から第2133回までを取得できませんでした\n"
            "official: 第2132回のデータを取得できませんでした (HTTP 403)\n");

  // The unattended cycle reports it as a fetch that did not succeed.
  PublishList(2134);
  // 2131 is stored by now, so the cycle goes on from 2132. That draw is served this time and 2133
  // is refused, which leaves 2133 to 2134 open.
  ASSERT_TRUE(
      WriteFileAtomically(home_.File("www/csv/A1022132.CSV"), OfficialDrawFile(Draw(2132))));
  server_->SetMode("/csv/A1022132.CSV", TestHttpServer::Mode::kServe);
  server_->SetMode("/csv/A1022133.CSV", TestHttpServer::Mode::kForbidden);
  const CommandResult cycle =
      RunCommand(CliPath(), {"--home", home_.path(), "--now", "2026-12-18T12:00:07", "cycle"});
  EXPECT_EQ(cycle.exit_code, 1);
  EXPECT_NE(cycle.err.find("fetch: 第2132回の 1 回分を追加しました / 第2133回から第2134回までを"
                           "取得できませんでした"),
            std::string::npos)
      << cycle.err;
}

TEST_F(CliFetchTest, NothingNewerIsNoFailure) {
  // The list ends at the newest stored draw, so no draw file has to be published.
  PublishList(2130);
  const CommandResult r = Fetch();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "最新データはありませんでした\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliFetchTest, EverySourceFailingExitsOneWithTheReasonsOnStandardError) {
  // This refuses the list itself, so the run ends before any draw is known and nothing goes to
  // standard output.
  server_->SetDefaultMode(TestHttpServer::Mode::kForbidden);
  const CommandResult r = Fetch();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "最新データの取得に失敗しました\n"
            "official: 一覧 loto6.csv を取得できませんでした (HTTP 403)\n");
}

}  // namespace
}  // namespace tallyroll
