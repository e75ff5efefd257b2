/*
 * Runs the whole application in process, with a recording prompter standing in for the user, and
 * checks what it shows, which code it ends with and what it leaves in the settings file. Actions
 * are queued in the prompter before the run, and the dialogs take them in the order in which they
 * open, so a restart or a nested dialog needs its own action at the right place in the queue. The
 * tests work in a temporary home, most of them on an invented history, and read the settings file
 * back after the run. Several also check that a refused or cancelled save leaves that file as it
 * was.
 */
#include "app/tallyroll_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#endif

#include <chrono>
#include <filesystem>

#include "app/tallyroll_dlg.h"
#include "mail/mail_settings_dialog.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"
#include "support/cpu_time.h"
#include "support/history_fixtures.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// A history of n draws with plausible numbers.
void WriteHistory(const TempHome& home, int n) {
  std::vector<DrawRecord> records;
  for (int j = 1; j <= n; ++j) {
    DrawRecord r;
    r.number = j;
    // One draw a week, at 19/24 of the day, which is 19:00. The dates rise with the draw number.
    r.date = OleDateTime(36804.0 + 7.0 * j + 19.0 / 24.0);
    // Six steps of 6 span only 30, less than 43, so the numbers are distinct even when they wrap.
    // Draw 1 gives 8, 14, 20, 26, 32, 38; draw 4 gives 29, 35, 41, 4, 10, 16 and shows why they
    // are sorted next.
    for (int k = 0; k < 6; ++k) r.main[k] = (j * 7 + k * 6) % 43 + 1;
    std::sort(r.main.begin(), r.main.end());
    // Starts at 1 and climbs to the smallest number not drawn. Draw 43 contains the 1, so its
    // bonus is 2.
    r.bonus = 1;
    while (std::find(r.main.begin(), r.main.end(), r.bonus) != r.main.end()) ++r.bonus;
    records.push_back(r);
  }
  ASSERT_EQ(WriteArchiveFile(home.File("loto6.arc"), BuildArchive(records)), "");
}

// Runs the application once; `act` is what the user does with the main dialog.
int RunOnce(RecordingPrompter& prompter, std::function<void(CTallyrollDlg&)> act) {
  // Appended at the end, so actions queued before this call go to earlier dialogs. The cast holds
  // only if the dialog that gets this action is the main one; an action for another dialog must
  // take a plain Dialog.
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
  // The queued action is there only to fail the test if the main dialog opens after all.
  int code = RunOnce(prompter, [](CTallyrollDlg&) { ADD_FAILURE() << "dialog must not run"; });
  EXPECT_EQ(code, kIdCancel);
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"データがありません"});
  EXPECT_FALSE(FileExists(home.File("Tallyroll.ini")));
}

TEST_F(AppTest, DamagedArchiveEndsTheLoadWithAClearMessage) {
  WriteHistory(home, 20);
  std::string bytes = *ReadFileBytes(home.File("loto6.arc"));
  // Half of a good archive: the file exists and begins correctly, so this is a different path from
  // the missing file above.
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
    // The limits follow the history of 400 draws: one control stops at 399 and the other at 400.
    EXPECT_EQ(d.Spin(1063).upper(), 399);
    EXPECT_EQ(d.Spin(1065).upper(), 400);
    EXPECT_EQ(d.Spin(1071).pos(), 52);
    EXPECT_FALSE(d.Button(1033).enabled());
    // One row for each number from 1 to 43, padded to two characters. Row index is the number
    // minus 1, which the selection checks in other tests rely on.
    EXPECT_EQ(d.List(1021).count(), 43);
    EXPECT_EQ(d.List(1021).item(0), " 1");
    d.PressCancel();
  });
}

TEST_F(AppTest, OkSavesEveryKeyCancelAndRestartKeepTheFile) {
  WriteHistory(home, 400);
  const std::string ini = home.File("Tallyroll.ini");
  // Not a number on purpose: the text must come back in the field as it was typed.
  WriteProfileText(ini, "expectation", "count", "abc");
  WriteProfileText(ini, "expectation", "select5", "1");
  // Cancel: nothing is written.
  RunOnce(prompter, [](CTallyrollDlg& d) {
    EXPECT_EQ(d.Edit(1062).text(), "abc");
    // Row 4 is number 5, which the key select5 switched on.
    EXPECT_TRUE(d.List(1021).IsSelected(4));
    d.Edit(1064).SetText("9");
    d.PressCancel();
  });
  // Taken after the cancelled run, as the state that the restart below must not change.
  const std::string before = *ReadFileBytes(ini);
  // A restart carries what the user entered to the next dialog, without writing the file;
  // leaving without saving still leaves it as it was.
  prompter.modal_actions.push_back([](Dialog& d) {
    d.Edit(1064).SetText("9");
    // This action gets the first dialog. The end code makes the application open a second one,
    // which takes the action queued by RunOnce() below.
    d.EndDialog(kEndRestart);
  });
  int code = RunOnce(prompter, [](CTallyrollDlg& d) {
    EXPECT_EQ(d.Edit(1064).text(), "9");
    EXPECT_EQ(d.Edit(1062).text(), "abc");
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
  // The fallback differs from the expected value, so an empty answer proves that the key was
  // written and is not just absent.
  EXPECT_EQ(GetProfileText(ini, "mail", "server", "None"), "");
  EXPECT_EQ(GetProfileText(ini, "option", "EfectSuuretu", ""), "1");
}

// New draws restart the main dialog on the new history: the mail server set in メール情報 and
// the count entered before stay, a save afterwards writes them, and leaving asks about them.
TEST_F(AppTest, SettingsEnteredInTheWindowSurviveTheRestartAfterAnImport) {
  std::vector<DrawRecord> shipped;
  // The first 400 shipped draws, so the import of the whole shipped file agrees with them and only
  // adds newer ones.
  for (int row = 1; row <= 400; ++row) shipped.push_back(RecordFromRow(ShippedHistory(), row));
  ASSERT_EQ(WriteArchiveFile(home.File("loto6.arc"), BuildArchive(shipped)), "");
  const std::string ini = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "old.example"));
  // A section the application does not use; the save at the end has to leave it in place.
  ASSERT_TRUE(WriteProfileText(ini, "own", "note", "kept"));
  prompter.open_answers.push_back({ShippedHistoryPath()});
  prompter.modal_actions.push_back([&](Dialog& dialog) {
    auto& d = static_cast<CTallyrollDlg&>(dialog);
    // Queued at the front because the action for the second main dialog is already waiting by the
    // time this one runs. At the back, the mail dialog would get that action and the cast in
    // RunOnce() would be wrong. It must also be queued before the command that opens the mail
    // dialog.
    prompter.modal_actions.push_front([](Dialog& mail) {
      mail.Edit(MailSettingsDialog::kServerEdit).SetText("smtp.example.jp");
      mail.PressOk();
    });
    d.Command(kCmdMailSettings);
    d.UserSetText(ids::kCountEdit, "123");
    d.Command(kCmdImportHistory);
    EXPECT_EQ(d.end_code(), kEndRestart);
  });
  std::string count_after, server_after;
  int draws_after = 0;
  // A single answer, for the one question expected. Neither the restart nor the save command may
  // ask.
  prompter.choice_answers = {YesNoCancel::kCancel};
  const int code = RunOnce(prompter, [&](CTallyrollDlg& d) {
    draws_after = d.draws().draw_count();
    count_after = d.Edit(ids::kCountEdit).text();
    server_after = d.mail_settings().server;
    d.PressClose();  // asks, キャンセル stays
    EXPECT_FALSE(d.ended());
    d.Command(kCmdSaveAndExit);
  });
  EXPECT_EQ(code, kIdOk);
  EXPECT_EQ(draws_after, ShippedHistory().draw_count());
  EXPECT_EQ(count_after, "123");
  EXPECT_EQ(server_after, "smtp.example.jp");
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"設定を保存しますか?"});
  EXPECT_EQ(GetProfileText(ini, "mail", "server", ""), "smtp.example.jp");
  EXPECT_EQ(GetProfileText(ini, "expectation", "count", ""), "123");
  EXPECT_EQ(GetProfileText(ini, "own", "note", ""), "kept");
}

TEST_F(AppTest, LowerTabsShowOneListEach) {
  WriteHistory(home, 30);
  RunOnce(prompter, [](CTallyrollDlg& d) {
    // Tab positions count from 0, so this is the third tab. The other four lists of the group must
    // be hidden while 1039 shows.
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
  // Three actions for three dialogs: the main one, then the about box opened by the menu and the
  // one opened by the system menu. Each command returns only when its box is closed, so the boxes
  // take the second and third action in turn.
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
  // The templates in the order of opening: the main dialog once, then the about box twice.
  EXPECT_EQ(prompter.modal_templates, (std::vector<int>{102, 100, 100}));
}

// A settings file that is there but cannot be read is named at the start, the dialog runs on
// the defaults, and 保存して終了 refuses to write over the file: the window stays open and the
// file keeps every byte. On Windows a file another program holds open without sharing it is
// the one that cannot be read; there are no FIFOs.
TEST_F(AppTest, UnreadableSettingsAreNamedAtTheStartAndNeverWrittenOver) {
  WriteHistory(home, 30);
  const std::string ini = home.File("Tallyroll.ini");
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"folder", [&] { std::filesystem::create_directory(ini); }, "通常のファイルではありません"},
#ifndef _WIN32
      {"fifo", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0); }, "通常のファイルではありません"},
#endif
      {"over 1 MiB",
       [&] {
         // The server stands at the top, so a loader that read only the first part of the file
         // would show it and fail the check for the defaults.
         std::string big = "[mail]\r\nserver=keep.example:25\r\n";
         while (big.size() <= kMaxProfileBytes) big += "x=1\r\n";
         ASSERT_TRUE(WriteFileAtomically(ini, big));
       },
       "ファイルが大きすぎます"},
      {"no permission",
       [&] { ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "keep.example:25")); },
       "ファイルを読めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case may have left a folder or a FIFO under this name, and both would be in the way
    // of the next.
    std::filesystem::remove_all(ini);
    c.plant();
    const bool regular = std::filesystem::is_regular_file(ini);
    // Read before access is taken away. Anything but a regular file is left alone, since opening a
    // FIFO without a writer would block the test.
    const std::string bytes_before = regular ? *ReadFileBytes(ini) : "";
    const bool no_permission = std::string(c.name) == "no permission";
#ifdef _WIN32
    int held = -1;
    if (no_permission) {
      ASSERT_EQ(_sopen_s(&held, ini.c_str(), _O_RDONLY, _SH_DENYRW, 0), 0);
    }
#else
    // The run below happens as an ordinary user, who must be able to reach the home and write to
    // it. Otherwise a refused save could be due to the folder and not to the settings file.
    OpenToEveryone(home.path());
    if (no_permission) ::chmod(ini.c_str(), 0);
    struct stat before {};
    // Looks at the entry without opening it, so it works for a FIFO and for a file without
    // permissions.
    ASSERT_EQ(::lstat(ini.c_str(), &before), 0);
#endif
    prompter.messages.clear();
    bool stayed_open = false;
    const auto started = std::chrono::steady_clock::now();
    int code = 0;
    {
#ifndef _WIN32
      // Root may read a file whatever its mode says, so the application runs as another user. The
      // block gives the rights back before the checks that follow need them.
      AsOrdinaryUser user;
#endif
      code = RunOnce(prompter, [&](CTallyrollDlg& d) {
        EXPECT_EQ(d.mail_settings().server, "") << "the defaults";
        d.Command(kCmdSaveAndExit);
        stayed_open = !d.ended();
        d.PressCancel();
      });
    }
    // Guards against a start that waits on the FIFO for a writer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(code, kIdCancel);
    EXPECT_TRUE(stayed_open);
    // One message from the start and one from the refused save; the cancel afterwards adds none.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0],
              std::string("設定ファイルを読み込めません (") + c.reason + ")。\n" + ini +
                  "\n既定の設定で起動します。この設定ファイルには保存しません。");
    EXPECT_EQ(prompter.messages[1],
              "設定ファイルを読み込めなかったので、設定を保存しません。\n" + ini + "\n" + c.reason);
#ifdef _WIN32
    // The handle shuts out readers, so it has to be closed before the bytes are compared.
    if (held >= 0) _close(held);
    EXPECT_EQ(std::filesystem::is_regular_file(ini), regular) << "still what it was";
#else
    struct stat after {};
    ASSERT_EQ(::lstat(ini.c_str(), &after), 0);
    // A save that replaces the file through a rename would give it a new inode, which shows even
    // when the contents are the same.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file is still there";
    EXPECT_EQ(after.st_mode, before.st_mode);
    ::chmod(ini.c_str(), 0644);
#endif
    if (regular) {
      EXPECT_EQ(*ReadFileBytes(ini), bytes_before);
    }
  }
}

// In a home that cannot be written 保存して終了 says that the save failed and stays open;
// once the home can be written again the same command saves and ends.
TEST_F(AppTest, AFailedSaveSaysSoAndKeepsTheWindowOpen) {
#ifdef _WIN32
  GTEST_SKIP() << "a read-only folder needs the POSIX modes and a switch to an ordinary user";
#else
  WriteHistory(home, 30);
  // Lets the ordinary user into the home first; the mode set next then takes away only the right
  // to write in it.
  OpenToEveryone(home.path());
  ::chmod(home.path().c_str(), 0555);
  bool stayed_open = false;
  bool failure_known = false;
  AppRunOutcome outcome;
  prompter.modal_actions.push_back([&](Dialog& dialog) {
    auto& d = static_cast<CTallyrollDlg&>(dialog);
    d.Edit(1064).SetText("4");
    {
      // Covers only the first save, because root could write in spite of the mode. The second save
      // runs with the original rights and after the mode is restored.
      AsOrdinaryUser user;
      d.Command(kCmdSaveAndExit);
    }
    stayed_open = !d.ended();
    failure_known = d.settings_save_failed();
    ::chmod(home.path().c_str(), 0755);
    d.Command(kCmdSaveAndExit);
  });
  EXPECT_EQ(RunTallyrollApp(prompter, &outcome), kIdOk);
  EXPECT_TRUE(stayed_open);
  EXPECT_TRUE(failure_known);
  EXPECT_FALSE(outcome.settings_not_saved) << "the second save worked";
  // Exactly one message: the second save succeeds silently.
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"設定を保存できませんでした。\n" +
                                                        home.File("Tallyroll.ini")});
  EXPECT_EQ(GetProfileText(home.File("Tallyroll.ini"), "expectation", "prev", ""), "4");
#endif
}

// Start and save cost time linear in the size of the settings file: one just under the cap,
// of short lines, loads and saves in well under a second.
TEST_F(AppTest, ALargeSettingsFileLoadsAndSavesQuickly) {
  WriteHistory(home, 30);
  const std::string ini = home.File("Tallyroll.ini");
  std::string text = "[expectation]\r\nprev=7\r\n";
  // Stops 16 KiB below the cap to leave room for the keys that the save adds. The names k0 to k999
  // come round again and again, so the file also holds many repeated keys.
  for (int i = 0; text.size() < kMaxProfileBytes - 16 * 1024; ++i)
    text += Format("k%d=1\r\n", i % 1000);
  ASSERT_TRUE(WriteFileAtomically(ini, text));
  const auto started = ThreadCpuTime();
  RunOnce(prompter, [](CTallyrollDlg& d) {
    EXPECT_EQ(d.Edit(1064).text(), "7");
    d.Command(kCmdSaveAndExit);
  });
  // Counts the CPU time of this thread, so a busy machine does not make the test fail.
  EXPECT_LT(ThreadCpuTime() - started, std::chrono::seconds(1) * kTimeScale);
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(GetProfileText(ini, "expectation", "select43", ""), "0");
  // A key the application does not know must outlive the save, also in a file of this size.
  EXPECT_EQ(GetProfileText(ini, "expectation", "k999", ""), "1");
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
      // The hook runs while the analysis pumps messages, so the click on the fifth pump arrives in
      // the middle of it, as a user's would.
      if (++pumps == 5) d.UserClick(ids::kStopButton);
    });
    d.UserClick(ids::kSequenceAnalysisButton);
    hits_after_stop = d.List(ids::kHitList).count();
    stop_enabled_after = d.Button(ids::kStopButton).enabled();
    // An empty hook lets the second analysis run to its end. It also leaves the progress text as
    // the stopped run showed it.
    SetPumpHook([] {});
    d.UserClick(ids::kSequenceAnalysisButton);
    hits_after_full_run = d.List(ids::kHitList).count();
    // Put back before this function returns, since the first hook refers to its local counter.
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
  // Each saved case becomes the starting point of the next, so every change must differ from what
  // is stored by then. All three are found together in the file at the end.
  const std::vector<Case> cases = {
      {"an edit", [](CTallyrollDlg& d) { d.UserSetText(ids::kBaseEdit, "3"); }},
      {"a position", [](CTallyrollDlg& d) { d.UserSelect(ids::kPositionList, {2}); }},
      {"an option", [](CTallyrollDlg& d) { d.UserClick(ids::kOrderCheck); }},
  };
  for (const Case& c : cases) {
    prompter.questions.clear();
    // Used in order: the close button gets the cancel and the window stays, then the cancel button
    // gets the yes, which saves and turns the end code into OK.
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
  // Row 2 of the list is number 3.
  EXPECT_EQ(GetProfileText(ini, "expectation", "select3", ""), "1");
  EXPECT_EQ(GetProfileText(ini, "option", "MinValue1", ""), "1");
}

}  // namespace
}  // namespace tallyroll
