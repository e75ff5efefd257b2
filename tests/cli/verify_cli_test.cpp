// tallyroll-cli verify as a user runs it: the parameters and the figures and nothing else on
// standard output, the parameters of the settings file as defaults, the files, the log of runs,
// the shared lock, and exit 2 for what cannot run.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "platform/folder_lock.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Runs tallyroll-cli as a child process, in a fresh home holding the shipped archive for each
// test, and judges it by exit status, the two output streams and the files it leaves. Verify
// builds the command line, LineValue cuts one "NAME: value" line out of the output, and Values and
// Digits check its form. Few winning figures are pinned as literals: the tests mostly compare one
// run with another, with the CSV or with the calc command. The log of runs lives in the home, so
// two runs in one test differ in their verification count.
bool Digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The line "NAME: VALUE VALUE ..." split into its values; empty when the name differs.
std::vector<std::string> Values(const std::string& line, const std::string& name) {
  std::vector<std::string> values;
  // rfind with position 0 tests only the start of the line, so this is a prefix check.
  if (line.rfind(name + ": ", 0) != 0) return values;
  std::istringstream in(line.substr(name.size() + 2));
  for (std::string value; in >> value;) values.push_back(value);
  // Exactly one blank between the values and none at the end.
  std::string joined;
  for (const std::string& v : values) joined += (joined.empty() ? "" : " ") + v;
  // Splitting with >> swallows extra blanks, so the joined text shows them: "0 1  2" splits into
  // three values, joins to "0 1 2", differs from the input and comes back empty, which fails the
  // caller's size check.
  if (joined != line.substr(name.size() + 2)) values.clear();
  return values;
}

CommandResult Verify(const TempHome& home, std::vector<std::string> args) {
  // `args` is a copy, so the caller's list can be reused for a second run. The home must stand
  // before the subcommand and the options of verify after it.
  args.insert(args.begin(), {"--home", home.path(), "verify"});
  return RunCommand(CliPath(), args);
}

// The value of the line "NAME: ..." of `out`.
std::string LineValue(const std::string& out, const std::string& name) {
  // The leading newline keeps a name from matching inside a longer one: "wins" must not find
  // "chance-wins", nor "prize" find "chance-prize". It also means the very first line of the
  // output, "method", cannot be looked up this way.
  const std::size_t at = out.find("\n" + name + ": ");
  // A missing line and an empty value both give an empty string, which Digits rejects.
  if (at == std::string::npos) return {};
  // The 3 covers the newline, the colon and the blank: for "wins" the value begins 7 characters
  // after the match.
  const std::size_t begin = at + name.size() + 3;
  return out.substr(begin, out.find('\n', begin) - begin);
}

TEST(CliVerify, PrintsTheParametersAndFiguresAndWritesTheFiles) {
  TempHome home;
  home.InstallShippedArchive();
  const CommandResult r =
      Verify(home, {"--method", "fixed", "--draws", "52", "--select", "1-6", "--range", "100",
                    "--count", "100", "--out", home.File("v.csv"), "--svg", home.File("v.svg")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // One prefix pins names, order and values together. Seven tickets go to each draw, so 52 draws
  // make 364, and the range "1-6" is printed as the full list.
  EXPECT_EQ(r.out.rfind("method: fixed\ntest-draws: 52\nselect: 1,2,3,4,5,6\ncount: 100\n"
                        "range: 100\nbase: 0\norder: 0\nhistory: 2130 draws\n"
                        "chance-paths: 100000\nseed: 1\ndraws: 52\ntickets: 364\n",
                        0),
            0u)
      << r.out;
  // LineValue has taken the name off; it is put back so that Values can check the blanks between
  // the five grades.
  const std::vector<std::string> wins = Values("wins: " + LineValue(r.out, "wins"), "wins");
  ASSERT_EQ(wins.size(), 5u) << r.out;
  for (const std::string& w : wins) EXPECT_TRUE(Digits(w)) << r.out;
  EXPECT_TRUE(Digits(LineValue(r.out, "prize"))) << r.out;
  // 364 tickets at 200 each.
  EXPECT_EQ(LineValue(r.out, "cost"), "72800");
  EXPECT_EQ(LineValue(r.out, "chance-wins"), "0.000060 0.000358 0.012897 0.596471 9.278443");
  EXPECT_TRUE(Digits(LineValue(r.out, "chance-prize"))) << r.out;
  const std::string p = LineValue(r.out, "p-value");
  ASSERT_FALSE(p.empty()) << r.out;
  // Parsing the text and printing it again with four significant digits must give the same text.
  // std::stod throws on an empty string, so the assertion above has to stop the test first.
  EXPECT_EQ(Format("%.4g", std::stod(p)), p);
  EXPECT_NE(LineValue(r.out, "prize-p-value").find(" ± "), std::string::npos) << r.out;
  EXPECT_EQ(LineValue(r.out, "verifications"), "1");
  // With one run in the log there is nothing to adjust for, so the two texts are identical.
  EXPECT_EQ(LineValue(r.out, "adjusted-p-value"), p);

  // The file is written in CP932; it is converted first so that the UTF-8 literals below can
  // match.
  const std::string csv = Cp932ToUtf8(*ReadFileBytes(home.File("v.csv")));
  // 52 rows, one per tested draw, and two lines above them.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 54);
  EXPECT_EQ(
      csv.rfind("# 方法 選択のまま (fixed) / 検証回数 52 / 選択 1,2,3,4,5,6 / 対象の抽選回数 100 / "
                "個数計算範囲 100 / ",
                0),
      0u);
  // The test draws are the last 52 of 2130, so the first row is 2130 - 52 + 1 = 2079.
  EXPECT_NE(csv.find("\r\n2079,"), std::string::npos);
  EXPECT_NE(csv.find("\r\n2130,2026/08/20,1,2,3,4,5,6,"), std::string::npos);
  const std::string svg = *ReadFileBytes(home.File("v.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("方法 選択のまま (fixed) / 検証回数 52 / 選択 1,2,3,4,5,6"),
            std::string::npos);

  // The prize line and the cumulative column of the last row agree.
  const long long prize = std::stoll(LineValue(r.out, "prize"));
  // Skips the "\r\n" of the match, so the row starts with its draw number.
  const std::string last = csv.substr(csv.rfind("\r\n2130,") + 2);
  std::vector<std::string> fields;
  // Splits at commas and stops at the carriage return. In "2130,2026/08/20,..." the first field
  // ends at 4 and the next begins at 5; two commas in a row give an empty field, which keeps the
  // column positions right. std::min turns "not found" into the end of the text.
  for (std::size_t begin = 0, end; begin <= last.size(); begin = end + 1) {
    end = std::min(last.find_first_of(",\r", begin), last.size());
    fields.push_back(last.substr(begin, end - begin));
    if (end < last.size() && last[end] == '\r') break;
  }
  // Thirty columns, of which the first eight are the draw number, the date and the six selected
  // numbers. The exact count guards the index used below.
  ASSERT_EQ(fields.size(), 2u + 6 + 7 + 7 + 8) << last;
  // The second of the last eight columns is a running balance, so in the last row it must equal
  // the total prize less the whole cost.
  EXPECT_EQ(std::stoll(fields[2 + 6 + 7 + 7 + 1]), prize - 72800);

  // Every run is counted in the folder's log, and the p-value is adjusted for the runs.
  const CommandResult again = Verify(home, {"--method", "fixed", "--draws", "52", "--select", "1-6",
                                            "--range", "100", "--count", "100"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(LineValue(again.out, "verifications"), "2");
  // The adjustment multiplies by the number of runs and stops at 1: 0.03 becomes 0.06 after two
  // runs, while 0.7 becomes 1.
  EXPECT_EQ(LineValue(again.out, "adjusted-p-value"),
            Format("%.4g", std::min(1.0, 2 * std::stod(p))));
  EXPECT_TRUE(IsRegularFile(home.File("Data/verify.log")));
}

// The same command gives the same figures: nothing in them follows the clock when every
// parameter is named.
TEST(CliVerify, TheSameCommandGivesTheSameFigures) {
  TempHome home;
  home.InstallShippedArchive();
  // Every parameter is named, so no default can bring in a difference.
  const std::vector<std::string> args = {"--method", "best",    "--draws", "6",       "--select",
                                         "1-6",      "--count", "50",      "--range", "300",
                                         "--base",   "0",       "--order", "0"};
  std::vector<std::string> first = args, second = args;
  first.insert(first.begin(), {"--now", "2026-08-21T10:00:07"});
  second.insert(second.begin(), {"--now", "2026-08-21T10:00:41"});
  // Inserted after "--now" and its time, giving "--now T --home H verify ...". The Verify helper
  // puts its arguments behind the subcommand, so it cannot be used here.
  first.insert(first.begin() + 2, {"--home", home.path(), "verify"});
  second.insert(second.begin() + 2, {"--home", home.path(), "verify"});
  const CommandResult a = RunCommand(CliPath(), first);
  const CommandResult b = RunCommand(CliPath(), second);
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  const auto figures = [](const std::string& out) {
    // Cuts off the run count and what follows it, since both runs share a home and the second
    // counts one more.
    return out.substr(0, out.find("\nverifications: "));
  };
  EXPECT_EQ(figures(a.out), figures(b.out));
}

// verify only reads: it runs beside another reader, never beside a writer.
TEST(CliVerify, SharesTheFolderWithReadersOnly) {
  TempHome home;
  home.InstallShippedArchive();
  const std::vector<std::string> args = {"--draws", "3",   "--select", "1-6",
                                         "--range", "100", "--count",  "0"};
  FolderLock reader;
  // This process holds the lock while the child tries to take its own.
  ASSERT_TRUE(reader.Take(home.path(), FolderLock::Mode::kShared)) << reader.message();
  EXPECT_EQ(Verify(home, args).exit_code, 0);
  // The shared lock has to go before the exclusive one is asked for.
  reader.Release();
  FolderLock writer;
  ASSERT_TRUE(writer.Take(home.path(), FolderLock::Mode::kExclusive)) << writer.message();
  const CommandResult refused = Verify(home, args);
  // A busy folder gives 1, which keeps it apart from the 2 given for bad parameters.
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find(FolderInUseMessage(home.path())), std::string::npos) << refused.err;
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
    // Indexed by grade, so element 0 stays unused. A grade without a row in the table keeps its 0.
    int units[6] = {};
    for (int g = 1; g <= 5; ++g) {
      const std::string cell = Format("| %d 等 |", g);
      const std::size_t at = table.out.find(cell);
      // std::stoi skips the blanks after the cell and stops at the first character that is not a
      // digit.
      if (at != std::string::npos) units[g] = std::stoi(table.out.substr(at + cell.size()));
    }
    // No method is named, so this relies on `fixed` being the default. The 300 must equal the
    // count given to calc.
    std::vector<std::string> args = {"--draws", "300"};
    args.insert(args.end(), params.begin(), params.end());
    const CommandResult verify = Verify(home, args);
    ASSERT_EQ(verify.exit_code, 0) << verify.err;
    EXPECT_NE(verify.out.find(Format("\nwins: %d %d %d %d %d\n", units[1], units[2], units[3],
                                     units[4], units[5])),
              std::string::npos)
        << params[1] << "\n"
        << verify.out << table.out.substr(0, 400);
    // Keeps the comparison from passing on two sets of zeros.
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
    // Sets exactly six of the 43 keys: 7, 14, 21, 28, 35 and 42, the list the second run names
    // outright.
    WriteProfileText(ini, "expectation", Format("select%d", p), p % 7 == 0 ? "1" : "0");
  }
  // Taken after the test's own writes, so a later difference could only come from the runs.
  const std::string settings_before = *ReadFileBytes(ini);
  const CommandResult defaults = Verify(home, {"--draws", "30", "--out", home.File("a.csv")});
  ASSERT_EQ(defaults.exit_code, 0) << defaults.err;
  // The key "prev" of the settings file corresponds to --base here.
  const CommandResult given = Verify(
      home, {"--method", "fixed", "--draws", "30", "--select", "7,14,21,28,35,42", "--range", "150",
             "--count", "60", "--base", "4", "--order", "0", "--out", home.File("b.csv")});
  ASSERT_EQ(given.exit_code, 0) << given.err;
  // The same figures; only the count of runs in the log goes on.
  EXPECT_EQ(defaults.out.substr(0, defaults.out.find("\nverifications: ")),
            given.out.substr(0, given.out.find("\nverifications: ")));
  EXPECT_EQ(*ReadFileBytes(home.File("a.csv")), *ReadFileBytes(home.File("b.csv")));
  const CommandResult other =
      Verify(home, {"--draws", "30", "--range", "300", "--out", home.File("c.csv")});
  ASSERT_EQ(other.exit_code, 0) << other.err;
  // The option 300 wins over the 150 of the settings file, and the last check shows it is not
  // written back.
  EXPECT_NE(*ReadFileBytes(home.File("a.csv")), *ReadFileBytes(home.File("c.csv")));
  EXPECT_EQ(*ReadFileBytes(ini), settings_before);
}

TEST(CliVerify, BestRunsOnTheShippedHistory) {
  TempHome home;
  home.InstallShippedArchive();
  const CommandResult r = Verify(home, {"--method", "best", "--draws", "5", "--select", "1-6",
                                        "--count", "50", "--range", "200"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("method: best\n", 0), 0u) << r.out;
  // 5 draws with 7 tickets each; the wins themselves are left open.
  EXPECT_NE(r.out.find("\ndraws: 5\ntickets: 35\nwins: "), std::string::npos) << r.out;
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
  // The cases cover values just outside a limit, such as five or seven numbers instead of six, or
  // 2130 test draws, which would use up the whole history, as well as text for a number, unknown
  // options and a missing value.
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
      {"--select", "1-6", "--count", "-1"},
  };
  for (const auto& args : cases) {
    const CommandResult r = Verify(home, args);
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    EXPECT_EQ(r.exit_code, 2) << joined;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_NE(r.err.find("tallyroll-cli verify: "), std::string::npos) << joined << r.err;
  }
  // The loop checks only the prefix of the message; this pins one message in full.
  EXPECT_EQ(Verify(home, {"--select", "1-6", "--count", "-1"}).err,
            "tallyroll-cli verify: the count (--count) must not be negative, got -1\n");
}

}  // namespace
}  // namespace tallyroll
