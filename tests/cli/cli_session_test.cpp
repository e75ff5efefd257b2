// calc and analyze run on the session, not on the window: for the settings of the window they
// print the rows and leave the reports the window itself gives when a script drives it.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <filesystem>
#include <sstream>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "support/cpu_time.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

CommandResult Cli(const TempHome& home, std::vector<std::string> args, const std::string& in = {}) {
  args.insert(args.begin(), {"--home", home.path(), "--now", "2026-12-18T12:00:07"});
  return RunCommand(CliPath(), args, in);
}

// Picks one kind of line from the output and strips its marker: a blank for the rows of a dumped
// list, "MSG " for messages, "ASK " for questions. A dump's own label starts with [ and is left
// out. Of a message with several lines just the first is kept.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

// One set of settings as the ini file holds them. Count, range and base are texts rather than
// numbers so that a case can store something that does not parse.
struct Stored {
  const char* name;
  const char* count;  // as stored; "-1" lets the clock choose
  const char* range;
  const char* base;
  int order;
  int struck_out;  // a number struck out on the 削除数字 page, 0 for none
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Stored. Failures
// then show the case's name instead of the raw bytes.
void PrintTo(const Stored& s, std::ostream* out) {
  *out << s.name;
}

// Each test does the same work twice in one home, once by driving the window with a script and
// once with the plain command, and compares the results. Both read the same ini file, and neither
// may change it.
class CliOnTheSession : public ::testing::TestWithParam<Stored> {
 protected:
  void SetUp() override {
    home_.InstallShippedArchive();
    const Stored& s = GetParam();
    const std::string ini = home_.File("Tallyroll.ini");
    WriteProfileText(ini, "expectation", "count", s.count);
    WriteProfileText(ini, "expectation", "range", s.range);
    WriteProfileText(ini, "expectation", "prev", s.base);
    WriteProfileText(ini, "option", "MinValue1", std::to_string(s.order));
    for (int p : {3, 9, 17, 30})
      WriteProfileText(ini, "expectation", "select" + std::to_string(p), "1");
    if (s.struck_out) {
      WriteProfileText(ini, "delete", "Number" + std::to_string(s.struck_out), "1");
    }
    // Taken after all the writes above, as the reference for the checks that a run saved nothing.
    settings_ = *ReadFileBytes(ini);
  }
  // Finished reports are reused from Data/. Without this the second program could hand out what
  // the first had computed, and the comparison would prove nothing.
  void ForgetReports() { std::filesystem::remove_all(home_.File("Data")); }

  TempHome home_;
  std::string settings_;
};

// The script presses the calculation button, dumps the result list and leaves without saving. The
// calc command prints the bare rows, so the dump's rows are compared with their leading blank
// removed.
TEST_P(CliOnTheSession, CalcPrintsTheRowsOfTheButton) {
  const CommandResult window =
      Cli(home_, {"script", "-"}, "click 102/1020\ndump 102/1038\nend cancel\n");
  ASSERT_EQ(window.exit_code, 0) << window.out;
  const CommandResult calc = Cli(home_, {"calc"});
  ASSERT_EQ(calc.exit_code, 0) << calc.err;
  std::string expected;
  for (const std::string& row : LinesStartingWith(window.out, " ")) expected += row + "\n";
  // Two empty outputs would be equal too.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(calc.out, expected);
  EXPECT_EQ(*ReadFileBytes(home_.File("Tallyroll.ini")), settings_);
}

// The window is driven through its menu and takes its answers from the queue, first the file name
// and then the reply to the analysis's own question. The command gets the same choices as options.
TEST_P(CliOnTheSession, AnalyzeLeavesTheReportOfTheMenuCommand) {
  struct Run {
    const char* kind;
    int command;
    const char* answers;  // after the file name
    std::vector<std::string> options;
  };
  const Run runs[] = {
      {"past", 32781, "yes", {"--exclude-origin", "yes"}},
      {"best", 32782, "", {}},
      {"consecutive", 32783, "number 5", {"--n", "5"}},
      {"deletion", 32784, "", {}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.kind);
    // Both outputs lie directly in the home, outside Data/, so that ForgetReports does not delete
    // them.
    const std::string by_window = home_.File(std::string(run.kind) + "-window.csv");
    const CommandResult window = Cli(home_, {"script", "-"},
                                     "answer file " + by_window + " " + run.answers + "\nmenu " +
                                         std::to_string(run.command) + "\nend cancel\n");
    // Needed before the command so that it computes for itself. The second call below gives the
    // next kind of analysis an empty start as well.
    ForgetReports();
    const std::string by_cli = home_.File(std::string(run.kind) + "-cli.csv");
    std::vector<std::string> args = {"analyze", run.kind, "--out", by_cli};
    args.insert(args.end(), run.options.begin(), run.options.end());
    const CommandResult cli = Cli(home_, args);
    ForgetReports();
    EXPECT_EQ(cli.exit_code, 0) << cli.out << cli.err;
    EXPECT_EQ(LinesStartingWith(cli.out, "MSG "), LinesStartingWith(window.out, "MSG "));
    const auto expected = ReadFileBytes(by_window);
    // Two files that could not be read would compare equal as empty optionals.
    ASSERT_TRUE(expected.has_value()) << window.out;
    EXPECT_TRUE(ReadFileBytes(by_cli) == expected);
  }
  EXPECT_EQ(*ReadFileBytes(home_.File("Tallyroll.ini")), settings_);
}

// Runs the batch page once in manual and once in automatic mode. Patterns 0 and 4 get selected
// rows, and the ini text is taken anew for each mode because the mode is itself a setting.
TEST_P(CliOnTheSession, BatchPrintsTheListOfThePage) {
  const std::string ini = home_.File("Tallyroll.ini");
  WriteProfileText(ini, "command", "mail3", "1");  // sorted rows
  for (int k : {0, 4}) {
    for (int r : {2, 5, 11}) {
      WriteProfileText(ini, "pattern" + std::to_string(k), "row" + std::to_string(r), "1");
    }
  }
  for (const char* mode : {"1", "0"}) {  // manual, then automatic
    SCOPED_TRACE(mode);
    WriteProfileText(ini, "command", "calcmode", mode);
    WriteProfileText(ini, "command", "edit2", "3");
    const std::string before = *ReadFileBytes(ini);
    const CommandResult window =
        Cli(home_, {"script", "-"},
            // Running out leaves without saving and without the question about it.
            "tab 102/1067 2\nanswer yes\nclick 144/1000\ndump 144/1001\n");
    ForgetReports();
    // The option gives the same reply as the "answer yes" queued in the script, so both runs
    // calculate with the same choice.
    const CommandResult cli = Cli(home_, {"batch", "--exclude-origin", "yes"});
    ForgetReports();
    EXPECT_EQ(cli.exit_code, 0) << cli.err;
    std::string expected;
    for (const std::string& line : LinesStartingWith(window.out, " ")) expected += line + "\n";
    // Requires the closing line of a completed run; otherwise two runs that both stopped early
    // would pass.
    EXPECT_NE(expected.find("計算終了...."), std::string::npos) << window.out;
    EXPECT_EQ(cli.out, expected);
    // The batch command keeps standard output for the list and sends messages and questions to
    // standard error, while a script prints everything on standard output.
    EXPECT_EQ(LinesStartingWith(cli.err, "MSG "), LinesStartingWith(window.out, "MSG "));
    EXPECT_EQ(LinesStartingWith(cli.err, "ASK "), LinesStartingWith(window.out, "ASK "));
    EXPECT_EQ(*ReadFileBytes(ini), before);
  }
}

// The cases cover plain values, reversed order with number 5 struck out, values left to the clock,
// a count of 0, and texts such as "20x" that start with digits. The last argument makes the case's
// name part of the test's name, so names must be unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, CliOnTheSession,
    ::testing::Values(Stored{"Plain", "30", "200", "2", 0, 0},
                      Stored{"ReorderedAndStruckOut", "25", "150", "0", 1, 5},
                      Stored{"CountFromTheClock", "-1", "-1", "1", 0, 0},
                      Stored{"CountBelowItsSpin", "0", "90", "3", 0, 0},
                      Stored{"TextsThatAreNoNumbers", "20x", "120z", "2y", 0, 0}),
    [](const ::testing::TestParamInfo<Stored>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// `analyze` keeps the chosen file until a run completes, and reuses only the finished report:
// junk, or a report cut short or forged, at the report's name in Data/ is computed again, as in
// the window.
// 過去当選分析 streams its report into its file, and the copy to the chosen file streams too:
// the program's memory stays bounded however large the report grows (about 87 MB here).
TEST(CliAnalyze, APastWinningReportOfAnySizeIsNeverHeldWhole) {
#if defined(TALLYROLL_TESTS_SANITIZED)
  GTEST_SKIP() << "the sanitizers' shadow memory grows with every allocation";
#elif defined(_WIN32)
  GTEST_SKIP() << "the peak memory of the program is read with getrusage";
#else
  TempHome home;
  home.InstallShippedArchive();
  const std::string out = home.File("past.csv");
  // The first run computes the report, the second reuses it after checking its digest.
  for (int run = 0; run < 2; ++run) {
    const CommandResult r =
        Cli(home, {"analyze", "past", "--count", "2000", "--range", "100", "--base", "0", "--order",
                   "0", "--select", "1-6", "--out", out});
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  constexpr long kBound = 64L * 1024 * 1024;
  EXPECT_GT(static_cast<long>(std::filesystem::file_size(out)), kBound);
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LT(children.ru_maxrss * 1024, kBound) << children.ru_maxrss << " KiB at the peak";
#endif
}

TEST(CliAnalyze, KeepsTheChosenFileAndReusesOnlyAFinishedReport) {
  TempHome home;
  home.InstallShippedArchive();
  // The clock's seconds choose the default count and with it the range (1782 at :07).
  const auto cli = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", home.path(), "--now", "2026-12-18T12:00:07"});
    return RunCommand(CliPath(), args);
  };
  const std::string mine = home.File("mine.csv");
  ASSERT_TRUE(WriteFileAtomically(mine, "my data"));
  EXPECT_EQ(cli({"analyze", "consecutive", "--n", "99", "--out", mine}).exit_code, 1);
  EXPECT_EQ(ReadFileBytes(mine).value_or(""), "my data");

  ASSERT_EQ(cli({"analyze", "past", "--count", "20", "--out", mine}).exit_code, 0);
  const std::string report = ReadFileBytes(mine).value_or("");
  ASSERT_TRUE(report.starts_with("Mode,No1,"));
  ASSERT_TRUE(WriteFileAtomically(home.File("Data/1782_0_0_20.csv"), "junk"));
  const std::string again = home.File("again.csv");
  ASSERT_EQ(cli({"analyze", "past", "--count", "20", "--out", again}).exit_code, 0);
  EXPECT_TRUE(ReadFileBytes(again) == report);

  // A report with the right header but rows cut off or forged, under a stamp of this history
  // that records nothing (as a stamp of the draw count alone does), is computed again.
  const std::string in_data = home.File("Data/1782_0_0_20.csv");
  const std::string stamp = home.File("Data/rowvalue.bin");
  const std::string forged[] = {report.substr(0, report.size() / 3),
                                report.substr(0, report.size() - 7) + "9,9,9\r\n"};
  for (const std::string& bytes : forged) {
    for (bool old_stamp : {false, true}) {
      ASSERT_TRUE(WriteFileAtomically(in_data, bytes));
      if (old_stamp) {
        ASSERT_TRUE(WriteFileAtomically(stamp, ReadFileBytes(stamp).value_or("").substr(0, 4)));
      }
      ASSERT_EQ(cli({"analyze", "past", "--count", "20", "--out", again}).exit_code, 0);
      EXPECT_TRUE(ReadFileBytes(again) == report) << "old stamp " << old_stamp;
      EXPECT_TRUE(ReadFileBytes(in_data) == report);
    }
  }
}

}  // namespace
}  // namespace tallyroll
