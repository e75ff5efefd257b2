// The menu commands of the four analyses around their runs: save dialog, reuse, copy, stop,
// an unwritable work folder, and the busy state; and the 計算 button's refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "analysis_fixture.h"
#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

constexpr int kPast = 32781, kBest = 32782, kConsecutive = 32783, kDeletion = 32784;

const DrawTable& History() {
  static const DrawTable table = GeneratedHistory(120, 11);
  return table;
}

// Presses 計算中止 at the given pump once the report is being written, as a user would while
// the run pumps its messages.
class StopAtPump {
 public:
  StopAtPump(MainWindow& w, int at) {
    previous_ = SetPumpHook([&w, at, this] {
      if (w.flags.ReportFileOpen && ++pumps_ == at) {
        EXPECT_TRUE(w.main.Button(ids::kStopButton).enabled());
        w.main.UserClick(ids::kStopButton);
      }
    });
  }
  ~StopAtPump() { SetPumpHook(previous_); }

 private:
  PumpHook previous_;
  int pumps_ = 0;
};

std::size_t Blocks(const std::vector<std::string>& lines) {
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ((lines.size() - 1) % 4, 0u) << "a report ends inside a block";
  return lines.empty() ? 0 : (lines.size() - 1) / 4;
}

TEST(AnalysisCommand, SecondRunReusesTheReportWithoutAsking) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.prompter.save_answers = {home.File("a.csv"), home.File("b.csv")};
  w.prompter.yes_no_answers = {true};
  w.Menu(kPast);
  w.Menu(kPast);
  EXPECT_EQ(w.prompter.questions.size(), 1u);
  // A fresh 削除数字 page has 適応 on, which the first run switches off with a notice.
  EXPECT_EQ(w.prompter.messages,
            (std::vector<std::string>{"分析処理において、削除数字が設定されているので、削除数字は"
                                      "対応していません。\n削除数字を無効にします。",
                                      "終了しました", "終了しました"}));
  EXPECT_EQ(w.deletion.ConditionIndex(), 2);
  EXPECT_EQ(FileText(home.File("a.csv")), FileText(home.File("b.csv")));
  EXPECT_EQ(Blocks(ReportLines(home.File("b.csv"))), 7u * 6u);  // every sequence of 6 targets
}

TEST(AnalysisCommand, StoppedRunLeavesNoReportAndIsComputedAgain) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.prompter.save_answers = {home.File("stopped.csv"), home.File("full.csv")};
  {
    StopAtPump stop(w, 20);
    w.Menu(kPast);
  }
  EXPECT_EQ(w.prompter.LastMessage(), "中止しました");
  EXPECT_FALSE(FileExists(home.File("stopped.csv")));
  EXPECT_FALSE(FileExists(home.path() + "Data/30_0_0_6.csv"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path() + "Data"),
                          std::filesystem::directory_iterator()),
            1)
      << "only the stamp; the partial report is gone";
  EXPECT_TRUE(w.main.Button(ids::kCalculateButton).enabled());
  EXPECT_FALSE(w.main.Button(ids::kStopButton).enabled());

  w.Menu(kPast);
  EXPECT_EQ(w.prompter.questions.size(), 2u);  // computed again, so asked again
  EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
  EXPECT_EQ(Blocks(ReportLines(home.File("full.csv"))), 42u);
}

// The chosen file is replaced only by a completed run: stopping, cancelling the number input
// or a refused start leave an existing file as it was.
TEST(AnalysisCommand, OnlyACompletedRunReplacesTheChosenFile) {
  TempHome home;
  const std::string chosen = home.File("mine.csv");
  ASSERT_TRUE(WriteFileAtomically(chosen, "my own data\r\n"));
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.prompter.save_answers = {chosen, chosen, chosen, chosen};
  {
    StopAtPump stop(w, 5);
    w.Menu(kPast);
  }
  EXPECT_EQ(w.prompter.LastMessage(), "中止しました");
  EXPECT_EQ(FileText(chosen), "my own data\r\n");
  w.Menu(kConsecutive);  // the number input is cancelled (Esc)
  EXPECT_EQ(w.prompter.LastMessage(), "中止しました");
  EXPECT_EQ(FileText(chosen), "my own data\r\n");
  w.Menu(kBest);  // nothing selected: refused
  EXPECT_EQ(FileText(chosen), "my own data\r\n");
  w.Menu(kPast);
  EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
  EXPECT_EQ(Blocks(ReportLines(chosen)), 42u);
  EXPECT_EQ(FileText(chosen), FileText(home.path() + "Data/30_0_0_6.csv"));
}

// Whatever stands at a report's name that is not this analysis's finished report for this
// history is computed again, and nothing is ever written through a link standing there.
TEST(AnalysisCommand, ReusesOnlyAFinishedReportOfThisAnalysisAndHistory) {
  const std::string header =
      "Mode,No1,No2,No3,No4,No5,No6,No7,回,番号,1等口,1等回,2等口,2等回,"
      "3等口,3等回,4等口,4等回,5等口,5等回,計口,計回,最大値,不出値,差,惜口,"
      "惜回,当選金額,　　,\r\n";
  struct Case {
    const char* name;
    std::function<void(const std::string& report, const std::string& outside)> plant;
  };
  const Case cases[] = {
      {"junk", [](const std::string& r, const std::string&) { WriteFileAtomically(r, "junk"); }},
      {"empty", [](const std::string& r, const std::string&) { WriteFileAtomically(r, ""); }},
      {"folder", [](const std::string& r, const std::string&) { MakeDirectories(r); }},
      {"another analysis's report",
       [](const std::string& r, const std::string&) {
         WriteFileAtomically(r, "Mode,No1,No2,範囲,前,\r\n");
       }},
#ifndef _WIN32  // symbolic links need a privilege on Windows that a user does not have
      {"link to a report outside",
       [&header](const std::string& r, const std::string& outside) {
         WriteFileAtomically(outside, Utf8ToCp932(header));
         std::filesystem::create_symlink(outside, r);
       }},
      {"dangling link",
       [](const std::string& r, const std::string& outside) {
         std::filesystem::create_symlink(outside, r);
       }},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    char pattern[] = "/tmp/tallyroll-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string outside = std::string(pattern) + "/target.csv";
    MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
    w.prompter.save_answers = {home.File("out.csv")};
    MakeDirectories(home.path() + "Data");
    const std::string report = home.path() + "Data/30_0_0_6.csv";
    // The stamp of this history, so that only the file itself decides.
    PrepareWorkFolder(w.views.draw_count());
    c.plant(report, outside);
    const std::string outside_before = FileText(outside);
    w.Menu(kPast);
    EXPECT_EQ(w.prompter.questions.size(), 1u) << "computed again";
    EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
    EXPECT_TRUE(IsRegularFileNoFollow(report));
    EXPECT_EQ(Blocks(ReportLines(report)), 42u);
    EXPECT_EQ(FileText(home.File("out.csv")), FileText(report));
    EXPECT_EQ(FileText(outside), outside_before) << "nothing written outside the home";
    std::filesystem::remove_all(pattern);
  }
}

// A report of another history in a work folder that cannot be written is not reused: the user
// is told that the folder cannot be written, and the chosen file is left alone.
TEST(AnalysisCommand, ReadOnlyWorkFolderWithAnotherHistorysReport) {
#ifdef _WIN32
  GTEST_SKIP() << "a read-only folder needs the POSIX modes and a switch to an ordinary user";
#else
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.prompter.save_answers = {home.File("out.csv")};
  w.prompter.yes_no_answers = {true};
  w.Menu(kPast);
  ASSERT_EQ(w.prompter.LastMessage(), "終了しました");
  const std::string report = home.path() + "Data/30_0_0_6.csv";
  const std::string old_report = FileText(report);
  // The same report name, but the stamp now belongs to a history of 119 draws.
  ASSERT_TRUE(WriteFileAtomically(home.path() + "Data/rowvalue.bin", std::string("w\0\0\0", 4)));
  ASSERT_TRUE(WriteFileAtomically(home.File("out.csv"), "kept"));
  OpenToEveryone(home.path());
  ::chmod((home.path() + "Data").c_str(), 0555);
  {
    AsOrdinaryUser user;
    w.prompter.save_answers = {home.File("out.csv")};
    w.Menu(kPast);
  }
  ::chmod((home.path() + "Data").c_str(), 0755);
  EXPECT_EQ(w.prompter.LastMessage(), "レポートファイルを作成できません。作業フォルダ " +
                                          home.path() + "Data に書き込めません。\n" + report);
  EXPECT_EQ(w.prompter.questions.size(), 1u) << "not run";
  EXPECT_EQ(FileText(home.File("out.csv")), "kept");
  EXPECT_EQ(FileText(report), old_report);
#endif
}

// A FIFO or a folder chosen in the save dialog is refused with its name before anything runs,
// and stays what it was; 全探索分析 the same.
TEST(AnalysisCommand, AChosenNameThatIsNoFileIsRefusedBeforeTheRun) {
  TempHome home;
  const std::string folder = home.File("folder.csv");
  ASSERT_TRUE(MakeDirectories(folder));
#ifdef _WIN32
  // Windows has no FIFOs in the file system; its devices are reserved names in every folder.
  const std::vector<std::string> targets = {home.File("NUL"), folder};
#else
  const std::string fifo = home.File("out.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<std::string> targets = {fifo, folder};
#endif
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({1, 2, 3});
  for (const std::string& target : targets) {
    for (int command : {kPast, kDeletion, 32800}) {
      w.prompter.save_answers = {target};
      w.prompter.messages.clear();
      w.Menu(command);
      EXPECT_EQ(w.prompter.messages,
                (std::vector<std::string>{"ファイルを保存できませんでした。\n" + target +
                                          " (通常のファイルではありません)"}))
          << command;
    }
  }
  EXPECT_TRUE(w.prompter.questions.empty());
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
  EXPECT_TRUE(IsDirectory(folder));
  EXPECT_FALSE(w.analyses.running());
}

// A command that is none of the 出力 menu's analyses runs nothing: no save dialog, no message,
// no report, the views as they were.
TEST(AnalysisCommand, AnUnknownCommandIsRefused) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({4, 9, 13});
  const std::string before = w.Snapshot();
  for (int command : {0, 32785, 32799, kDeletion + 1}) w.analyses.AnalysisCommand(command);
  EXPECT_TRUE(w.prompter.save_requests.empty());
  EXPECT_TRUE(w.prompter.messages.empty());
  EXPECT_FALSE(FileExists(home.path() + "Data"));
  EXPECT_EQ(w.Snapshot(), before);
}

TEST(AnalysisCommand, CancelledSaveDialogRunsNothing) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({4, 9, 13});
  for (int command : {kPast, kBest, kConsecutive, kDeletion}) w.Menu(command);
  EXPECT_EQ(w.prompter.save_requests.size(), 4u);
  EXPECT_EQ(w.prompter.save_requests[0].default_extension, "csv");
  EXPECT_TRUE(w.prompter.save_requests[0].prompt_create);
  EXPECT_TRUE(w.prompter.messages.empty());
  EXPECT_TRUE(w.prompter.questions.empty());
  EXPECT_EQ(w.Positions(), (std::vector<int>{4, 9, 13}));
  EXPECT_TRUE(w.main.Edit(ids::kCountEdit).enabled());
  EXPECT_FALSE(w.main.Button(ids::kStopButton).enabled());
}

// With a file where the work folder should be, no report can be written: the user is told,
// nothing is copied, and the next run fails the same way instead of reusing anything.
TEST(AnalysisCommand, UnwritableWorkFolder) {
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File("Data"), "not a folder"));
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({1, 2, 3});
  w.prompter.save_answers = {home.File("out.csv"), home.File("out.csv")};
  w.Menu(kDeletion);
  w.Menu(kDeletion);
  ASSERT_EQ(w.prompter.messages.size(), 2u);
  for (const std::string& m : w.prompter.messages) {
    EXPECT_TRUE(m.starts_with("レポートファイルを作成できません。")) << m;
  }
  EXPECT_FALSE(FileExists(home.File("out.csv")));
  EXPECT_EQ(w.Positions(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(w.analyses.running());
}

TEST(AnalysisCommand, BusyWhileRunning) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({1, 2, 3, 4, 5, 6});
  w.prompter.save_answers = {home.File("out.csv")};
  int checks = 0;
  PumpHook previous = SetPumpHook([&] {
    ++checks;
    EXPECT_TRUE(w.main.Button(ids::kStopButton).enabled());
    for (int id : {ids::kCalculateButton, ids::kPositionList, ids::kCountEdit, ids::kOrderCheck,
                   ids::kTargetDrawButton}) {
      EXPECT_FALSE(w.main.Find(id)->enabled()) << id;
    }
    EXPECT_FALSE(w.sequence.window_enabled());
    EXPECT_FALSE(w.deletion.window_enabled());
    EXPECT_TRUE(w.combination.window_enabled());
    // A second analysis started from the menu meanwhile does not run.
    w.Menu(kPast);
  });
  w.Menu(kBest);
  SetPumpHook(previous);
  EXPECT_GT(checks, 0);
  EXPECT_EQ(w.prompter.save_requests.size(), 1u);
  EXPECT_EQ(w.prompter.LastMessage(), "終了しました");
  EXPECT_TRUE(w.main.Button(ids::kCalculateButton).enabled());
  EXPECT_FALSE(w.main.Button(ids::kStopButton).enabled());
  EXPECT_TRUE(w.sequence.window_enabled());
}

TEST(PastWinning, NoSelectedPatternGivesTheHeaderOnly) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  std::string path;
  EXPECT_EQ(w.analyses.RunPastWinningAnalysis(&path, 0), 1);
  EXPECT_EQ(path, home.path() + "Data/30_0_0_6.csv");
  EXPECT_EQ(ReportLines(path).size(), 1u);
}

// ( 0, 0, 0, 0, 0, 5,30): exactly positions 5 and 30, which can score two-hit units only.
TEST(PastWinning, PatternRowSelectsItsNonzeroRanks) {
  TempHome home;
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.main.List(ids::kHitList).SetItems({"( 0, 0, 0, 0, 0, 5,30)_ 100_3"});
  w.main.List(ids::kHitList).SetSel(0, true);
  std::string path;
  EXPECT_EQ(w.analyses.RunPastWinningAnalysis(&path, 0), 1);
  const std::vector<std::string> lines = ReportLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(
      lines[1].starts_with("回,  0, 0, 0, 0, 0, 5,30 , 100,3,0,0,0,0,0,0,0,0,0,0,0,0,0,7,-7,"))
      << lines[1];
  EXPECT_EQ(w.analyses.last_table().win_log().size(), 0u);
  EXPECT_EQ(w.batch.Edit(1161).text(), "");
  EXPECT_TRUE(w.Positions().empty());
}

TEST(Calculate, RefusesWithoutASelection) {
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.Click(ids::kCalculateButton);
  EXPECT_EQ(w.prompter.messages, std::vector<std::string>{"\"選択\"の数字を選んでください"});
  EXPECT_TRUE(w.Items(ids::kResultList).empty());
  w.ShowPage(1);
  w.ChoosePositions({1, 2, 3});  // the 選択 list does not count on the 組合せ予想 page
  w.Click(ids::kCalculateButton);
  EXPECT_EQ(w.prompter.LastMessage(), "[組合せ予想]より数列を選択してください");
  EXPECT_TRUE(w.Items(ids::kCombinationResultList).empty());
  EXPECT_TRUE(w.main.Tab(ids::kMainTab).enabled());
  EXPECT_EQ(w.flags.calculating, 0);
}

TEST(Calculate, ShowsTheNewestWindowAfterwards) {
  MainWindow w(History(), {6, 30, 0, false}, ScoringPath::kFast);
  w.ChoosePositions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  w.Click(ids::kCalculateButton);
  const std::vector<std::string> rows = w.Items(ids::kResultList);
  ASSERT_GT(rows.size(), 20u);
  EXPECT_EQ(rows[0], "+------+-------+-------+");
  EXPECT_EQ(w.main.Button(ids::kTargetDrawButton).text(), "121");
  EXPECT_EQ(w.views.session().window().end, 120);
  // 計算 again replaces the rows rather than adding to them.
  w.Click(ids::kCalculateButton);
  EXPECT_EQ(w.Items(ids::kResultList), rows);
}

}  // namespace
}  // namespace tallyroll
