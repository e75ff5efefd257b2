// tallyroll-cli check against the shipped history. Draw 2130: 12 18 35 40 41 43, bonus 3.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fileio.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// The home option goes in front of the command, so each run works in the test's own folder.
CommandResult Cli(const TempHome& home, std::vector<std::string> args) {
  args.insert(args.begin(), {"--home", home.path()});
  return RunCommand(CliPath(), args);
}

// The history ends at draw 2130, so a ticket line without a range is graded there, while a line
// ending in two draw numbers is graded for the stored draws from the first to the second.
TEST(CliCheck, GradesTheTicketFileAndOneTicket) {
  TempHome home;
  home.InstallShippedArchive();
  ASSERT_TRUE(WriteFileAtomically(home.File("tickets.csv"),
                                  "12,18,35,40,41,43,2129,2130\r\n"
                                  "# a comment\r\n"
                                  "1,2,4,12,18,35\r\n"
                                  "7,8,9,10,11,13,2100,2101\r\n"));
  CommandResult all = Cli(home, {"check"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  EXPECT_NE(all.out.find("第2130回 12,18,35,40,41,43 -> 1等 510,089,600円\n"), std::string::npos)
      << all.out;
  // 12, 18 and 35 are three hits, which make the fifth prize.
  EXPECT_NE(all.out.find("第2130回 1,2,4,12,18,35 -> 5等 1,000円\n"), std::string::npos);
  EXPECT_NE(all.out.find("第2101回 7,8,9,10,11,13 -> "), std::string::npos);

  CommandResult one_draw = Cli(home, {"check", "--draw", "2130"});
  ASSERT_EQ(one_draw.exit_code, 0) << one_draw.err;
  EXPECT_EQ(one_draw.out.find("7,8,9,10,11,13"), std::string::npos) << "outside its draws";
  // Both remaining tickets win: 510,089,600 + 1,000 = 510,090,600.
  EXPECT_NE(one_draw.out.find("合計 2件 当選 2件 510,090,600円\n"), std::string::npos)
      << one_draw.out;

  // 3 is the bonus number, so five main hits plus the bonus make the second prize.
  CommandResult given = Cli(home, {"check", "3,12,18,35,40,41"});
  EXPECT_EQ(given.out,
            "第2130回 3,12,18,35,40,41 -> 2等 11,576,500円\n合計 1件 当選 1件 11,576,500円\n");
  // Six numbers given as separate arguments exit with 2, a draw beyond the history with 1.
  EXPECT_EQ(Cli(home, {"check", "3", "12", "18", "35", "40", "44"}).exit_code, 2);
  EXPECT_EQ(Cli(home, {"check", "--draw", "2131"}).exit_code, 1);
}

TEST(CliCheck, ABadLineIsListedAndTheOthersGraded) {
  TempHome home;
  home.InstallShippedArchive();
  EXPECT_EQ(Cli(home, {"check"}).exit_code, 1) << "no ticket file";
  ASSERT_TRUE(WriteFileAtomically(
      home.File("mine.csv"), "1,2,3,4,5,6\n1,2,3,4,5,99\n１２，１８，３５，４０，４１，４３\n"));
  CommandResult r = Cli(home, {"check", "--tickets", home.File("mine.csv")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, home.File("mine.csv") + " 2 行目: 99 は 1 から 43 の数字ではありません\n");
  EXPECT_NE(r.out.find("第2130回 1,2,3,4,5,6 -> "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("第2130回 12,18,35,40,41,43 -> 1等 510,089,600円"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("合計 2件 "), std::string::npos) << r.out;

  // One ticket on the command line, with blanks or full-width digits.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", "12 18 35 40 41 43"},
        {"check", "１２，１８，３５，４０，４１，４３"}}) {
    const CommandResult one = Cli(home, args);
    EXPECT_EQ(one.exit_code, 0) << one.err;
    EXPECT_NE(one.out.find("-> 1等 510,089,600円"), std::string::npos) << one.out;
  }
}

// The extremes of a range: the stored draws inside it and the coming one, no more.
TEST(CliCheck, AHugeRangeWalksOnlyTheStoredDraws) {
  TempHome home;
  home.InstallShippedArchive();
  // The first range yields 2129, 2130 and the undrawn 2131; the second lies wholly beyond them and
  // yields nothing. With the total that makes four lines. The second range ends at the largest
  // 32-bit signed integer, where a counter stepping past the end would overflow.
  ASSERT_TRUE(
      WriteFileAtomically(home.File("tickets.csv"),
                          "1,2,3,4,5,6,2129,100000000\n7,8,9,10,11,12,2147483600,2147483647\n"));
  const CommandResult r = Cli(home, {"check"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
  EXPECT_NE(r.out.find("第2131回 1,2,3,4,5,6 -> 未抽選\n合計 2件 "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tallyroll
