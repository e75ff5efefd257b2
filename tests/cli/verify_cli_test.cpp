// tallyroll-cli verify as a user runs it: the eight lines and nothing else on standard output,
// the parameters of the settings file as defaults, the files, and exit 2 for what cannot run.
#include <gtest/gtest.h>

#include <regex>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

CommandResult Verify(const TempHome& home, std::vector<std::string> args) {
  args.insert(args.begin(), {"--home", home.path(), "verify"});
  return RunCommand(CliPath(), args);
}

TEST(CliVerify, PrintsTheEightLinesAndWritesTheFiles) {
  TempHome home;
  home.InstallShippedArchive();
  const CommandResult r =
      Verify(home, {"--method", "fixed", "--draws", "52", "--select", "1-6", "--range", "100",
                    "--count", "100", "--out", home.File("v.csv"), "--svg", home.File("v.svg")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::regex lines(
      "draws: 52\ntickets: 364\nwins: \\d+ \\d+ \\d+ \\d+ \\d+\nprize: \\d+\ncost: 72800\n"
      "chance-wins: 0\\.000060 0\\.000358 0\\.012897 0\\.596471 9\\.278443\n"
      "chance-prize: \\d+\np-value: (1|0\\.\\d{1,4}|0\\.0\\d*(e-\\d+)?)\n");
  EXPECT_TRUE(std::regex_match(r.out, lines)) << r.out;

  const std::string csv = Cp932ToUtf8(*ReadFileBytes(home.File("v.csv")));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 53);
  EXPECT_NE(csv.find("\r\n2079,"), std::string::npos);
  EXPECT_NE(csv.find("\r\n2130,2026/08/20,1,2,3,4,5,6,"), std::string::npos);
  const std::string svg = *ReadFileBytes(home.File("v.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);

  // The prize line and the cumulative column of the last row agree.
  const std::size_t prize_at = r.out.find("prize: ") + 7;
  const long long prize = std::stoll(r.out.substr(prize_at));
  const std::string last = csv.substr(csv.rfind("\r\n2130,"));
  const std::size_t cumulative_end = last.rfind(',');
  const std::size_t cumulative_begin = last.rfind(',', cumulative_end - 1) + 1;
  EXPECT_EQ(std::stoll(last.substr(cumulative_begin, cumulative_end - cumulative_begin)),
            prize - 72800);
}

// 計算 over the same K targets (its count) scores the steps whose windows end just before the
// test draws: its units per grade are the wins of `fixed`.
TEST(CliVerify, FixedWinsAreTheUnitsOfCalcOverTheSameDraws) {
  TempHome home;
  home.InstallShippedArchive();
  const std::vector<std::vector<std::string>> cases = {
      {"--select", "1-6", "--range", "100", "--base", "0", "--order", "0"},
      {"--select", "2,9,15,22,30,41", "--range", "400", "--base", "6", "--order", "1"},
      {"--select", "10-15", "--range", "60", "--base", "2", "--order", "0"},
  };
  for (const auto& params : cases) {
    std::vector<std::string> calc = {"--home", home.path(), "calc", "--count", "300"};
    calc.insert(calc.end(), params.begin(), params.end());
    const CommandResult table = RunCommand(CliPath(), calc);
    ASSERT_EQ(table.exit_code, 0) << table.err;
    int units[6] = {};
    const std::regex row("\\| ([1-5]) 等 \\| +(\\d+)口");
    for (std::sregex_iterator it(table.out.begin(), table.out.end(), row), end; it != end; ++it) {
      units[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    }
    std::vector<std::string> args = {"--draws", "300"};
    args.insert(args.end(), params.begin(), params.end());
    const CommandResult verify = Verify(home, args);
    ASSERT_EQ(verify.exit_code, 0) << verify.err;
    EXPECT_NE(verify.out.find(Format("\nwins: %d %d %d %d %d\n", units[1], units[2], units[3],
                                     units[4], units[5])),
              std::string::npos)
        << params[1] << "\n"
        << verify.out << table.out.substr(0, 400);
    EXPECT_GT(units[5], 0) << params[1];
  }
}

TEST(CliVerify, ParametersComeFromTheSettingsFile) {
  TempHome home;
  home.InstallShippedArchive();
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "expectation", "range", "150");
  WriteProfileText(ini, "expectation", "count", "60");
  WriteProfileText(ini, "expectation", "prev", "4");
  for (int p = 1; p <= 43; ++p) {
    WriteProfileText(ini, "expectation", Format("select%d", p), p % 7 == 0 ? "1" : "0");
  }
  const std::string settings_before = *ReadFileBytes(ini);
  const CommandResult defaults = Verify(home, {"--draws", "30", "--out", home.File("a.csv")});
  ASSERT_EQ(defaults.exit_code, 0) << defaults.err;
  const CommandResult given = Verify(
      home, {"--method", "fixed", "--draws", "30", "--select", "7,14,21,28,35,42", "--range", "150",
             "--count", "60", "--base", "4", "--order", "0", "--out", home.File("b.csv")});
  ASSERT_EQ(given.exit_code, 0) << given.err;
  EXPECT_EQ(defaults.out, given.out);
  EXPECT_EQ(*ReadFileBytes(home.File("a.csv")), *ReadFileBytes(home.File("b.csv")));
  const CommandResult other =
      Verify(home, {"--draws", "30", "--range", "300", "--out", home.File("c.csv")});
  ASSERT_EQ(other.exit_code, 0) << other.err;
  EXPECT_NE(*ReadFileBytes(home.File("a.csv")), *ReadFileBytes(home.File("c.csv")));
  EXPECT_EQ(*ReadFileBytes(ini), settings_before);
}

TEST(CliVerify, BestRunsOnTheShippedHistory) {
  TempHome home;
  home.InstallShippedArchive();
  const CommandResult r = Verify(home, {"--method", "best", "--draws", "5", "--select", "1-6",
                                        "--count", "50", "--range", "200"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("draws: 5\ntickets: 35\nwins: ", 0), 0u) << r.out;
}

TEST(CliVerify, InvalidParametersExitTwoWithAMessage) {
  TempHome home;
  home.InstallShippedArchive();
  const std::vector<std::vector<std::string>> cases = {
      {"--draws", "0", "--select", "1-6"},
      {"--draws", "2130", "--select", "1-6"},
      {"--draws", "-3", "--select", "1-6"},
      {"--draws", "ten", "--select", "1-6"},
      {"--select", "1-5"},
      {"--select", "1-7"},
      {"--method", "random", "--select", "1-6"},
      {"--select", "1-6", "--range", "2100"},
      {"--select", "1-6", "--order", "2"},
      {"--select", "1-6", "--n", "4"},
      {"--select", "1-6", "extra"},
      {"--select"},
  };
  for (const auto& args : cases) {
    const CommandResult r = Verify(home, args);
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    EXPECT_EQ(r.exit_code, 2) << joined;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_NE(r.err.find("tallyroll-cli verify: "), std::string::npos) << joined << r.err;
  }
}

}  // namespace
}  // namespace tallyroll
