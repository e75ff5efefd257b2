// The command line's calc and analyze runs on a session in a fresh home.
#include "cli/cli_runs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "support/history_fixtures.h"
#include "support/recording_prompter.h"
#include "support/report_files.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

std::vector<std::string> Args(std::initializer_list<const char*> words) {
  return std::vector<std::string>(words.begin(), words.end());
}

// One table of 100 draws for all tests, built on first use. Being static it outlives every session
// made from it, and its size sets the limit on count plus range tested below.
const DrawTable& History() {
  static const DrawTable table = GeneratedHistory(100, 2);
  return table;
}

// TakeCliRunOptions removes the options it understands from the arguments and leaves the rest,
// here the word "past". It returns an empty string on success and the error text otherwise. A span
// such as 5-7 is expanded to 5, 6, 7.
TEST(CliRunOptions, Parsing) {
  std::vector<std::string> args =
      Args({"past", "--select", "1,3,5-7", "--count", "20", "--range", "30", "--base", "2",
            "--order", "1", "--n", "7", "--exclude-origin", "yes", "--out", "r.csv"});
  CliRunOptions o;
  EXPECT_EQ(TakeCliRunOptions(args, o), "");
  EXPECT_EQ(args, Args({"past"}));
  EXPECT_EQ(*o.positions, (std::vector<int>{1, 3, 5, 6, 7}));
  EXPECT_EQ(*o.count, 20);
  EXPECT_EQ(*o.range, 30);
  EXPECT_EQ(*o.base, 2);
  EXPECT_EQ(*o.order, 1);
  EXPECT_EQ(*o.run_length, 7);
  EXPECT_TRUE(*o.exclude_origin);
  EXPECT_EQ(o.out, "r.csv");

  // The select cases cover a number below 1, one above 43, a span running backwards and an empty
  // piece between commas. "34x" must not pass as 34, and --range stands last with no value behind
  // it.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } refused[] = {
      {Args({"--select", "0,1"}), "--select wants positions 1..43 such as 1,2,5-8"},
      {Args({"--select", "44"}), "--select wants positions 1..43 such as 1,2,5-8"},
      {Args({"--select", "6-2"}), "--select wants positions 1..43 such as 1,2,5-8"},
      {Args({"--select", "1,,2"}), "--select wants positions 1..43 such as 1,2,5-8"},
      {Args({"--count", "34x"}), "--count wants a whole number, got \"34x\""},
      {Args({"--order", "2"}), "--order wants 0 or 1"},
      {Args({"--exclude-origin", "maybe"}), "--exclude-origin wants yes or no"},
      {Args({"--range"}), "--range needs a value"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> a = c.args;
    CliRunOptions ignored;
    EXPECT_EQ(TakeCliRunOptions(a, ignored), c.error) << c.args[0];
  }
}

// Width 40 and 10 steps fit easily into the 100 draws. No positions are set, so a run without
// --select has nothing selected.
AnalysisSession Session() {
  AnalysisParams p;
  p.count = 10;
  p.range = 40;
  p.base = 0;
  return AnalysisSession(History(), p);
}

// The options hold for one run: RunCalcFromCli puts them over the session's parameters and
// restores those afterwards. The expected rows come from a second session that was given the same
// values directly.
TEST(CliRuns, CalcPrintsTheResultRowsAndLeavesTheParameters) {
  TempHome home;
  AnalysisSession session = Session();
  const AnalysisParams before = session.params();
  RecordingPrompter prompter;
  CliRunOptions o;
  o.positions = std::vector<int>{1, 2, 3, 4, 5, 6};
  o.count = 20;
  o.range = 50;
  std::ostringstream out, err;
  EXPECT_EQ(RunCalcFromCli(session, o, out, err, prompter), 0);
  // The rows of 計算 with 20 steps of width 50 over the selection.
  AnalysisParams run = before;
  run.count = 20;
  run.range = 50;
  run.positions = MaskOfPositions({1, 2, 3, 4, 5, 6});
  AnalysisSession reference(History(), run);
  WinningStatsTable table;
  ASSERT_EQ(reference.Calculate(table), RunStatus::kCompleted);
  std::string expected;
  for (const std::string& row : table.ListRows()) expected += row + "\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_NE(out.str().find("|  計  |"), std::string::npos);
  // The parameters are the session's own again afterwards.
  EXPECT_EQ(session.params(), before);

  o.count = 60;  // 60 + 50 + 1 > 100 draws
  EXPECT_EQ(RunCalcFromCli(session, o, out, err, prompter), 2);
  // The error stream has collected everything since the first call, so the exact match also shows
  // that the successful run wrote nothing to it.
  EXPECT_EQ(err.str(), "--count + --range must stay below the number of draws (100)\n");
  // Nothing selected: 計算 refuses with its message.
  CliRunOptions none;
  // A bad option gives 2 with text on the error stream; a run that the calculation itself refuses
  // gives 1, with the reason going through the prompter.
  EXPECT_EQ(RunCalcFromCli(session, none, out, err, prompter), 1);
  EXPECT_EQ(prompter.LastMessage(), "\"選択\"の数字を選んでください");
}

// A finished report is kept under Data/ in a name made from its parameters and is copied to the
// chosen file. In ren40_0_0_20_8.csv the 40 is the range, 20 the run length and 8 the count.
TEST(CliRuns, AnalyzeLeavesTheReportAtOut) {
  TempHome home;
  AnalysisSession session = Session();
  RecordingPrompter prompter;
  std::ostringstream err;
  CliRunOptions o;
  o.out = home.File("consecutive.csv");
  o.run_length = 20;
  o.count = 8;
  EXPECT_EQ(RunAnalysisFromCli(session, "consecutive", o, err, prompter), 0);
  // A header and 344 rows.
  EXPECT_EQ(ReportLines(o.out).size(), 1u + 4u * 43u * 2u);
  EXPECT_EQ(FileText(o.out), FileText(home.path() + "Data/ren40_0_0_20_8.csv"));
  EXPECT_EQ(prompter.LastMessage(), "終了しました");
  // A second run reuses the report.
  RemoveFile(o.out);
  EXPECT_EQ(RunAnalysisFromCli(session, "consecutive", o, err, prompter), 0);
  EXPECT_EQ(FileText(o.out), FileText(home.path() + "Data/ren40_0_0_20_8.csv"));

  o.out = home.File("past.csv");
  o.exclude_origin = true;
  EXPECT_EQ(RunAnalysisFromCli(session, "past", o, err, prompter), 0);
  // A header and 224 rows, with the count still 8 from the run before.
  EXPECT_EQ(ReportLines(o.out).size(), 1u + 4u * 7u * 8u);
  EXPECT_TRUE(prompter.questions.empty());  // answered by --exclude-origin

  CliRunOptions nothing;
  nothing.out = home.File("deletion.csv");
  EXPECT_EQ(RunAnalysisFromCli(session, "deletion", nothing, err, prompter), 1);
  // Two messages in a row: first the reason, then the notice that the run was stopped. The reason
  // is therefore the last but one.
  EXPECT_EQ(prompter.messages.end()[-2], "番号を選択してください");
  EXPECT_EQ(prompter.LastMessage(), "中止しました");
  // 44 is one more than the highest run length. It is refused by the analysis itself with exit 1,
  // whereas the unknown kind after it is a usage error with exit 2.
  nothing.run_length = 44;
  EXPECT_EQ(RunAnalysisFromCli(session, "consecutive", nothing, err, prompter), 1);
  EXPECT_EQ(prompter.LastMessage(), "連続する個数は 2 から 43 の間で入力してください");
  EXPECT_EQ(RunAnalysisFromCli(session, "everything", nothing, err, prompter), 2);
  // The three refused runs shared this target, and none may leave a file there.
  EXPECT_FALSE(FileExists(home.File("deletion.csv")));
}

}  // namespace
}  // namespace tallyroll
