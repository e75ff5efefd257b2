// tallyroll-cli batch and best-row, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch/report_fixtures.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// The home option goes in front of the subcommand, so the run uses the temporary home.
CommandResult Cli(const TempHome& home, std::vector<std::string> args) {
  args.insert(args.begin(), {"--home", home.path()});
  return RunCommand(CliPath(), args);
}

// A final newline adds no empty last line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b". The line count checked below depends on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(CliBatch, ManualRunPrintsTheTableAndKeepsTheSettings) {
  TempHome home;
  home.InstallShippedArchive();
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "command", "mail3", "1");  // sorted rows
  // Taken after the sort setting is written, so the comparison at the end catches any change the
  // run itself makes to the file.
  const std::string before = *ReadFileBytes(ini);

  const CommandResult r = Cli(home, {"batch", "--select", "1-3,7", "--count", "100"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // This must stop the test on failure, because the checks below index into the lines.
  ASSERT_EQ(lines.size(), 15u) << r.out;
  EXPECT_EQ(lines[1], "  手動");
  EXPECT_EQ(lines[2], "  過去100回の抽選があり、当選回数は、”計算”ボタンを押してください。");
  EXPECT_EQ(lines[4], "  | 数列番号|  1 |  2 |  3 |  7 |");
  EXPECT_EQ(lines[5], "  +=========+====+====+====+====+");
  for (int row = 6; row < 13; ++row) {
    // "  |予想数字m| a | b | c | d |" with a < b < c < d.
    std::vector<int> numbers;
    // The row's first bar is at byte 2, so searching from 3 finds the bar after the label. Cutting
    // there keeps the label's text away from stoi, which would throw on it.
    std::istringstream cells(lines[row].substr(lines[row].find('|', 3) + 1));
    for (std::string cell; std::getline(cells, cell, '|');) numbers.push_back(std::stoi(cell));
    ASSERT_EQ(numbers.size(), 4u) << lines[row];
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << lines[row];
  }
  EXPECT_EQ(lines.back(), "計算終了....");
  EXPECT_EQ(*ReadFileBytes(ini), before);
}

// The stop line goes to standard output and the explanation to standard error, with exit code 1 as
// for a run that could not finish.
TEST(CliBatch, NothingSelectedStopsWithTheMessage) {
  TempHome home;
  home.InstallShippedArchive();
  const CommandResult r = Cli(home, {"batch"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "計算中止....\n");
  EXPECT_NE(r.err.find("\"選択\"の数字を選んでください"), std::string::npos) << r.err;
}

// Exit code 2 marks arguments that are refused: a count and range that do not fit together, a
// number above 43, and a stray word.
TEST(CliBatch, RefusesParametersThatDoNotFit) {
  TempHome home;
  home.InstallShippedArchive();
  EXPECT_EQ(Cli(home, {"batch", "--count", "2100", "--range", "100"}).exit_code, 2);
  EXPECT_EQ(Cli(home, {"batch", "--select", "44"}).exit_code, 2);
  EXPECT_EQ(Cli(home, {"batch", "extra"}).exit_code, 2);
}

// Target 5 falls back to gap 3, where two wins beat one. Target 1 has no equal or smaller gap in
// the report, so the numbers line is empty and the exit code is 1, although the count is still
// printed as 3. An unreadable report also gives 1, while a target that is not a number gives 2.
TEST(CliBestRow, PrintsTheChosenRowAndTheTargetItEndedWith) {
  TempHome home;
  const std::string report = home.File("best.csv");
  WriteReport(report, SelectionReport(3, {{{1, 2, 3}, 6, 6, 2},
                                          {{4, 5, 6}, 1, 1, 3},
                                          {{7, 8, 9}, 2, 4, 3},
                                          {{10, 11, 12}, 9, 9, 7}}));
  CommandResult r = Cli(home, {"best-row", report, "--target", "5"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "numbers: 7,8,9\ncount: 3\ntarget: 3\nunits: 4\nwins: 2\n");

  r = Cli(home, {"best-row", report, "--target", "1"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "numbers:\ncount: 3\ntarget: 1\nunits: -1\nwins: -1\n");

  r = Cli(home, {"best-row", home.File("absent.csv")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("absent.csv"), std::string::npos);
  EXPECT_EQ(Cli(home, {"best-row", report, "--target", "x"}).exit_code, 2);
}

}  // namespace
}  // namespace tallyroll
