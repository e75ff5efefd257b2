#include "app/tallyroll_app.h"

#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/tallyroll_dlg.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/pump.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// A history of n draws with plausible numbers.
void WriteHistory(const TempHome& home, int n) {
  std::vector<DrawRecord> records;
  for (int j = 1; j <= n; ++j) {
    DrawRecord r;
    r.number = j;
    r.date = OleDateTime(36804.0 + 7.0 * j + 19.0 / 24.0);
    for (int k = 0; k < 6; ++k) r.main[k] = (j * 7 + k * 6) % 43 + 1;
    std::sort(r.main.begin(), r.main.end());
    r.bonus = 1;
    while (std::find(r.main.begin(), r.main.end(), r.bonus) != r.main.end()) ++r.bonus;
    records.push_back(r);
  }
  ASSERT_EQ(WriteArchiveFile(home.File("loto6.arc"), BuildArchive(records)), "");
}

// Runs the application once; `act` is what the user does with the main dialog.
int RunOnce(RecordingPrompter& prompter, std::function<void(CTallyrollDlg&)> act) {
  prompter.modal_actions.push_back([act](Dialog& d) { act(static_cast<CTallyrollDlg&>(d)); });
  return RunTallyrollApp(prompter);
}

class AppTest : public ::testing::Test {
 protected:
  void TearDown() override { FixClock(std::nullopt); }
  TempHome home;
  RecordingPrompter prompter;
};

TEST_F(AppTest, MissingArchiveEndsWithItsMessageAndSavesNothing) {
  int code = RunOnce(prompter, [](CTallyrollDlg&) { ADD_FAILURE() << "dialog must not run"; });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"データがありません"});
  EXPECT_FALSE(FileExists(home.File("Tallyroll.ini")));
}

TEST_F(AppTest, DamagedArchiveEndsTheLoadWithAClearMessage) {
  WriteHistory(home, 20);
  std::string bytes = *ReadFileBytes(home.File("loto6.arc"));
  WriteFileAtomically(home.File("loto6.arc"), bytes.substr(0, bytes.size() / 2));
  EXPECT_EQ(RunOnce(prompter, [](CTallyrollDlg&) {}), kIdCancel);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_NE(prompter.messages[0].find("loto6.arc"), std::string::npos);
}

TEST_F(AppTest, DefaultCountAndRangeComeFromTheStartTime) {
  WriteHistory(home, 400);
  FixClock(CivilTime{2026, 12, 18, 12, 0, 7});
  RunOnce(prompter, [](CTallyrollDlg& d) {
    EXPECT_EQ(d.Edit(1062).text(), "347");
    EXPECT_EQ(d.Edit(1066).text(), "52");
    EXPECT_EQ(d.Edit(1064).text(), "0");
    EXPECT_EQ(d.Check(1072).check(), 1);
    EXPECT_EQ(d.Spin(1063).upper(), 399);
    EXPECT_EQ(d.Spin(1065).upper(), 400);
    EXPECT_EQ(d.Spin(1071).pos(), 52);
    EXPECT_FALSE(d.Button(1033).enabled());
    EXPECT_EQ(d.List(1021).count(), 43);
    EXPECT_EQ(d.List(1021).item(0), " 1");
    d.PressCancel();
  });
}

TEST_F(AppTest, OkSavesEveryKeyCancelAndRestartKeepTheFile) {
  WriteHistory(home, 400);
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "expectation", "count", "abc");
  WriteProfileText(ini, "expectation", "select5", "1");
  // Cancel: nothing is written.
  RunOnce(prompter, [](CTallyrollDlg& d) {
    EXPECT_EQ(d.Edit(1062).text(), "abc");
    EXPECT_TRUE(d.List(1021).IsSelected(4));
    d.Edit(1064).SetText("9");
    d.PressCancel();
  });
  const std::string before = *ReadFileBytes(ini);
  // A restart throws the dialog away; the next one reads the file as it was.
  prompter.modal_actions.push_back([](Dialog& d) {
    d.Edit(1064).SetText("9");
    d.EndDialog(kEndRestart);
  });
  int code = RunOnce(prompter, [](CTallyrollDlg& d) {
    EXPECT_EQ(d.Edit(1064).text(), "0");
    d.PressCancel();
  });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(*ReadFileBytes(ini), before);
  // OK (menu 保存して終了) writes every key.
  code = RunOnce(prompter, [](CTallyrollDlg& d) {
    d.Edit(1064).SetText("4");
    d.List(1021).SetSel(42, true);
    d.Command(kCmdSaveAndExit);
  });
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(GetProfileText(ini, "expectation", "prev", ""), "4");
  EXPECT_EQ(GetProfileText(ini, "expectation", "select43", ""), "1");
  EXPECT_EQ(GetProfileText(ini, "expectation", "select5", ""), "1");
  EXPECT_EQ(GetProfileText(ini, "mail", "server", "None"), "");
  EXPECT_EQ(GetProfileText(ini, "option", "EfectSuuretu", ""), "1");
}

TEST_F(AppTest, LowerTabsShowOneListEach) {
  WriteHistory(home, 30);
  RunOnce(prompter, [](CTallyrollDlg& d) {
    d.UserSelectTab(1167, 2);
    for (int id : {1028, 1036, 1040, 1041}) EXPECT_FALSE(d.List(id).visible()) << id;
    EXPECT_TRUE(d.List(1039).visible());
    d.UserSelectTab(1168, 4);
    EXPECT_TRUE(d.List(1174).visible());
    EXPECT_FALSE(d.List(1029).visible());
    d.PressClose();
  });
}

TEST_F(AppTest, AboutBoxShowsTheVersion) {
  WriteHistory(home, 30);
  std::string version;
  prompter.modal_actions.push_back([](Dialog& d) {
    d.Command(kCmdAbout);
    d.SysCommand(kSysCmdAbout | 0x3);  // the low four bits do not matter
    d.PressCancel();
  });
  prompter.modal_actions.push_back([&](Dialog& about) {
    version = about.Static(1054).text();
    about.PressOk();
  });
  prompter.modal_actions.push_back([](Dialog& about) { about.PressOk(); });
  RunTallyrollApp(prompter);
  EXPECT_EQ(version, "1.06.0");
  EXPECT_EQ(prompter.modal_templates, (std::vector<int>{102, 100, 100}));
}

// 計算中止 stops 数列分析 while it runs; the progress window says what is running.
TEST_F(AppTest, StopEndsTheSequenceAnalysisAndTheProgressSaysWhatRuns) {
  WriteHistory(home, 400);
  std::string progress_text;
  int hits_after_stop = -1, hits_after_full_run = -1;
  bool stop_enabled_after = true;
  RunOnce(prompter, [&](CTallyrollDlg& d) {
    int pumps = 0;
    PumpHook previous = SetPumpHook([&] {
      progress_text = d.views().progress().Static(1054).text();
      if (++pumps == 5) d.UserClick(ids::kStopButton);
    });
    d.UserClick(ids::kSequenceAnalysisButton);
    hits_after_stop = d.List(ids::kHitList).count();
    stop_enabled_after = d.Button(ids::kStopButton).enabled();
    SetPumpHook([] {});
    d.UserClick(ids::kSequenceAnalysisButton);
    hits_after_full_run = d.List(ids::kHitList).count();
    SetPumpHook(std::move(previous));
    d.PressCancel();
  });
  EXPECT_EQ(progress_text, "数列分析を実行しています。");
  EXPECT_EQ(hits_after_stop, 0) << "a stopped analysis leaves no half-counted rows";
  EXPECT_GT(hits_after_full_run, 0);
  EXPECT_FALSE(stop_enabled_after);
}

// Leaving without saving asks only when a setting changed; キャンセル stays in the window.
TEST_F(AppTest, LeavingAsksOnlyWhenASettingChanged) {
  WriteHistory(home, 400);
  const std::string ini = home.File("Tallyroll.ini");
  RunOnce(prompter, [](CTallyrollDlg& d) { d.PressCancel(); });
  EXPECT_TRUE(prompter.questions.empty()) << "nothing changed";
  struct Case {
    const char* name;
    std::function<void(CTallyrollDlg&)> change;
  };
  const std::vector<Case> cases = {
      {"an edit", [](CTallyrollDlg& d) { d.UserSetText(ids::kBaseEdit, "3"); }},
      {"a position", [](CTallyrollDlg& d) { d.UserSelect(ids::kPositionList, {2}); }},
      {"an option", [](CTallyrollDlg& d) { d.UserClick(ids::kOrderCheck); }},
  };
  for (const Case& c : cases) {
    prompter.questions.clear();
    prompter.choice_answers = {YesNoCancel::kCancel, YesNoCancel::kYes};
    bool stayed = false;
    const int code = RunOnce(prompter, [&](CTallyrollDlg& d) {
      c.change(d);
      d.PressClose();
      stayed = !d.ended();
      d.PressCancel();
    });
    EXPECT_TRUE(stayed) << c.name;
    EXPECT_EQ(code, kIdOk) << c.name << ": はい saves";
    EXPECT_EQ(prompter.questions,
              (std::vector<std::string>{"設定を保存しますか?", "設定を保存しますか?"}))
        << c.name;
  }
  EXPECT_EQ(GetProfileText(ini, "expectation", "prev", ""), "3");
  EXPECT_EQ(GetProfileText(ini, "expectation", "select3", ""), "1");
  EXPECT_EQ(GetProfileText(ini, "option", "MinValue1", ""), "1");
}

}  // namespace
}  // namespace tallyroll
