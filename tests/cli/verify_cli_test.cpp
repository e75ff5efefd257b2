// tallyroll-cli verify as a user runs it: the eight lines and nothing else on standard output,
// the parameters of the settings file as defaults, the files, and exit 2 for what cannot run.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Runs verify in fresh homes holding the shipped archive and checks its output from several sides:
// against fixed figures, against the files it writes, against the calc command and against the
// same parameters read from the settings file. Verify() builds the command line; Values() and
// Digits() take the printed lines apart strictly, so that a stray blank or sign fails a test. The
// expected figures rest on the shipped history ending at draw 2130 and on seven tickets per draw.
bool Digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The line "NAME: VALUE VALUE ..." split into its values; empty when the name differs.
std::vector<std::string> Values(const std::string& line, const std::string& name) {
  std::vector<std::string> values;
  // rfind with position 0 is a prefix test: "chance-prize: 5" does not pass for the name "prize".
  if (line.rfind(name + ": ", 0) != 0) return values;
  std::istringstream in(line.substr(name.size() + 2));
  for (std::string value; in >> value;) values.push_back(value);
  // Exactly one blank between the values and none at the end.
  std::string joined;
  // Reading with >> swallows extra blanks, so the values are joined again and compared with the
  // original text. "0 1  2" joins to "0 1 2", differs and yields an empty list, which then fails
  // the caller's size check.
  for (const std::string& v : values) joined += (joined.empty() ? "" : " ") + v;
  if (joined != line.substr(name.size() + 2)) values.clear();
  return values;
}

// args is a copy, so the prefix put in front of it does not reach the caller's list, which some
// tests print afterwards.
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
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(r.out)) lines.emplace_back(line);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(lines[0], "draws: 52");
  // Seven tickets for each of the 52 draws make 364, and at 200 yen each they cost the 72800
  // expected below.
  EXPECT_EQ(lines[1], "tickets: 364");
  const std::vector<std::string> wins = Values(lines[2], "wins");
  ASSERT_EQ(wins.size(), 5u) << lines[2];
  for (const std::string& w : wins) EXPECT_TRUE(Digits(w)) << lines[2];
  ASSERT_EQ(Values(lines[3], "prize").size(), 1u) << lines[3];
  EXPECT_TRUE(Digits(Values(lines[3], "prize")[0])) << lines[3];
  EXPECT_EQ(lines[4], "cost: 72800");
  // Expected wins by pure chance are the tickets times the odds of each grade. Of the 6,096,454
  // ways to pick 6 from 43, 155,400 match exactly three numbers, so grade 5 gives 364 * 155400 /
  // 6096454 = 9.278443.
  EXPECT_EQ(lines[5], "chance-wins: 0.000060 0.000358 0.012897 0.596471 9.278443");
  ASSERT_EQ(Values(lines[6], "chance-prize").size(), 1u) << lines[6];
  EXPECT_TRUE(Digits(Values(lines[6], "chance-prize")[0])) << lines[6];
  const std::vector<std::string> p = Values(lines[7], "p-value");
  ASSERT_EQ(p.size(), 1u) << lines[7];
  // Formatting the parsed value again must give the same text, which holds the output to the %.4g
  // form: "0.03210" would come back as "0.0321" and fail.
  EXPECT_EQ(Format("%.4g", std::stod(p[0])), p[0]);

  const std::string csv = Cp932ToUtf8(*ReadFileBytes(home.File("v.csv")));
  // One header line and 52 rows, each ended by a line break.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 53);
  // The 52 draws that end at 2130 begin at 2130 - 52 + 1 = 2079.
  EXPECT_NE(csv.find("\r\n2079,"), std::string::npos);
  EXPECT_NE(csv.find("\r\n2130,2026/08/20,1,2,3,4,5,6,"), std::string::npos);
  const std::string svg = *ReadFileBytes(home.File("v.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);

  // The prize line and the cumulative column of the last row agree.
  const std::size_t prize_at = r.out.find("prize: ") + 7;
  const long long prize = std::stoll(r.out.substr(prize_at));
  const std::string last = csv.substr(csv.rfind("\r\n2130,"));
  // The cumulative column is the last but one, so its text lies between the last two commas of the
  // row. It counts the cost as well: with no prize at all it would read -72800.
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
    // Here --count sets how many draws calc scores, and it has to equal the --draws value given to
    // verify below.
    std::vector<std::string> calc = {"--home", home.path(), "calc", "--count", "300"};
    calc.insert(calc.end(), params.begin(), params.end());
    const CommandResult table = RunCommand(CliPath(), calc);
    ASSERT_EQ(table.exit_code, 0) << table.err;
    // Indexed by grade, so element 0 stays unused. A grade without a row in the table keeps its
    // zero.
    int units[6] = {};
    for (int g = 1; g <= 5; ++g) {
      const std::string cell = Format("| %d 等 |", g);
      const std::size_t at = table.out.find(cell);
      if (at != std::string::npos) units[g] = std::stoi(table.out.substr(at + cell.size()));
    }
    std::vector<std::string> args = {"--draws", "300"};
    args.insert(args.end(), params.begin(), params.end());
    const CommandResult verify = Verify(home, args);
    ASSERT_EQ(verify.exit_code, 0) << verify.err;
    // The line break in front keeps "chance-wins: " from matching, and the one at the end rules
    // out further values.
    EXPECT_NE(verify.out.find(Format("\nwins: %d %d %d %d %d\n", units[1], units[2], units[3],
                                     units[4], units[5])),
              std::string::npos)
        << params[1] << "\n"
        << verify.out << table.out.substr(0, 400);
    // Without a win in grade 5, two rows of zeros could agree without proving anything.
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
  // Selects the six multiples of 7 up to 42, the same numbers as the --select list below. The
  // other numbers are written as 0 so that no earlier selection in the settings remains.
  for (int p = 1; p <= 43; ++p) {
    WriteProfileText(ini, "expectation", Format("select%d", p), p % 7 == 0 ? "1" : "0");
  }
  // Kept to show at the end that none of the three runs, including those with overriding options,
  // writes to the settings file.
  const std::string settings_before = *ReadFileBytes(ini);
  const CommandResult defaults = Verify(home, {"--draws", "30", "--out", home.File("a.csv")});
  ASSERT_EQ(defaults.exit_code, 0) << defaults.err;
  const CommandResult given = Verify(
      home, {"--method", "fixed", "--draws", "30", "--select", "7,14,21,28,35,42", "--range", "150",
             "--count", "60", "--base", "4", "--order", "0", "--out", home.File("b.csv")});
  ASSERT_EQ(given.exit_code, 0) << given.err;
  EXPECT_EQ(defaults.out, given.out);
  // Different parameters could still print equal totals, so the rows per draw are compared too.
  EXPECT_EQ(*ReadFileBytes(home.File("a.csv")), *ReadFileBytes(home.File("b.csv")));
  // Only the range is overridden, while the selection, count and base still come from the
  // settings. The rows must change, which shows that the option wins over the stored 150.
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
  // Five draws with seven tickets each give 35. The win counts themselves are left open.
  EXPECT_EQ(r.out.rfind("draws: 5\ntickets: 35\nwins: ", 0), 0u) << r.out;
}

// Without a window the menu command points to the command line instead.
TEST(CliVerify, TheMenuCommandOfAScriptSaysWhereToRunIt) {
  TempHome home;
  home.InstallShippedArchive();
  const CommandResult r =
      RunCommand(CliPath(), {"--home", home.path(), "script", "-"}, "menu 32801\nend cancel\n");
  EXPECT_NE(
      r.out.find("MSG 検証の画面はここでは開けません。tallyroll-cli verify で実行してください。\n"),
      std::string::npos)
      << r.out;
}

TEST(CliVerify, InvalidParametersExitTwoWithAMessage) {
  TempHome home;
  home.InstallShippedArchive();
  // The cases cover draw counts that are zero, negative, not a number or as large as the whole
  // history, which would leave no earlier draws for a window. Others select five or seven numbers
  // instead of six, name an unknown method, add a stray word or leave an option without its value.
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
    // Standard output must stay empty, so a rejected call cannot leave part of the eight lines
    // behind; the message goes to standard error.
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_NE(r.err.find("tallyroll-cli verify: "), std::string::npos) << joined << r.err;
  }
}

}  // namespace
}  // namespace tallyroll
