#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

const std::string kShippedCsv = std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";

// The seconds of this time decide the default count and range, which are 347 and 1782 at :07.
// Changing it would upset the numbers and report names expected below.
CommandResult Cli(const TempHome& home, std::vector<std::string> args, const std::string& in = {}) {
  args.insert(args.begin(), {"--home", home.path(), "--now", "2026-12-18T12:00:07"});
  return RunCommand(CliPath(), args, in);
}

// Covers both directions: the CSV goes into the archive and comes out as the same text, and the
// archive is byte for byte the one that is shipped.
TEST(CliTest, ImportThenExportGivesTheShippedHistoryBack) {
  TempHome home;
  CommandResult import = Cli(home, {"import", kShippedCsv});
  ASSERT_EQ(import.exit_code, 0) << import.err;
  CommandResult exported = Cli(home, {"export"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  // The shipped file writes draw 2000 with leading zeros; the export writes plain numbers.
  std::string expected = *ReadFileBytes(kShippedCsv);
  const std::string zeros = "\n2000,2025-05-19,01,02,";
  // Without this check a changed CSV would make the replace below throw instead of failing with a
  // clear message.
  ASSERT_NE(expected.find(zeros), std::string::npos);
  expected.replace(expected.find(zeros), zeros.size(), "\n2000,2025-05-19,1,2,");
  EXPECT_TRUE(exported.out == expected);
  // The build ships the same archive.
  EXPECT_EQ(*ReadFileBytes(home.File("loto6.arc")), *ReadFileBytes(ShippedArchivePath()));
}

// --out, --svg and export FILE go only over a regular file: a FIFO or a folder at the name is
// refused with its name (before the run), stays what it was, and nothing else is written.
TEST(CliTest, OutputsReplaceNothingButARegularFile) {
  TempHome home;
  home.InstallShippedArchive();
  const std::string folder = home.File("folder.csv");
  ASSERT_TRUE(MakeDirectories(folder));
#ifdef _WIN32
  // Windows has no FIFOs in the file system; its devices are reserved names in every folder.
  const std::vector<std::string> targets = {home.File("NUL"), folder};
#else
  const std::string fifo = home.File("out.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<std::string> targets = {fifo, folder};
#endif
  const std::string csv = home.File("v.csv");
  for (const std::string& target : targets) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", target},
             {"analyze", "past", "--count", "20", "--out", target},
             {"analyze", "exhaustive", "--k", "2", "--positions", "1-4", "--out", target},
             {"verify", "--method", "fixed", "--draws", "5", "--select", "1-6", "--out", target},
             {"verify", "--method", "fixed", "--draws", "5", "--select", "1-6", "--out", csv,
              "--svg", target}}) {
      SCOPED_TRACE(args[0] + " " + target);
      const CommandResult r = Cli(home, args);
      EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
      EXPECT_NE((r.out + r.err).find(target + " (通常のファイルではありません)"), std::string::npos)
          << r.out << r.err;
    }
  }
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
  EXPECT_TRUE(IsDirectory(folder));
  EXPECT_FALSE(FileExists(csv));
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(home.path() + "Data", ec))
    EXPECT_NE(entry.path().extension(), ".csv") << "no analysis ran: " << entry.path();
}

TEST(CliTest, ARefusedImportNamesTheLineAndWritesNothing) {
  TempHome home;
  std::string csv = ReadFileBytes(kShippedCsv)->substr(0, 2000);
  // The first 2000 bytes end somewhere inside a row. This cuts back to the last but one newline,
  // dropping the broken row and the whole one before it, so the part that is kept is well formed.
  csv = csv.substr(0, csv.rfind('\n', csv.rfind('\n') - 1) + 1);
  // Draw 99 is far ahead of the few dozen draws kept above, so the history would have a gap.
  csv += "99,2001-01-01,1,2,3,4,5,6,7,0,0,0,0,0,0,0,0,0,0,0\n";
  WriteFileAtomically(home.File("bad.csv"), csv);
  CommandResult r = Cli(home, {"import", home.File("bad.csv")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("bad.csv"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(home.File("loto6.arc")));
}

// With nothing queued, the question counts as answered no and the file dialog as cancelled. The
// program ends before the window opens, so the dump in the script has no effect; the exact
// comparison shows that.
TEST(CliTest, ScriptWithoutArchiveEndsWithTheMessage) {
  TempHome home;
  CommandResult r = Cli(home, {"script", "-"}, "dump 102/1062\n");
  // The shipped history beside the program is offered; no answer leaves it at the import, which
  // is cancelled.
  EXPECT_EQ(r.out,
            "MSG データがありません\n"
            "ASK 当選番号の履歴を用意しますか?\nはい: 同梱の履歴から始めます\n"
            "いいえ: 履歴ファイル (CSV) を取り込みます\nキャンセル: 終了します -> no (no answer "
            "queued)\n"
            "OPEN -> cancel (no answer queued)\nEND 2\n");
}

TEST(CliTest, AHomeWithoutArchiveStartsFromTheShippedHistory) {
  TempHome home;
  CommandResult r = Cli(home, {"script", "-"}, "answer yes\ndump 102/1000\n");
  EXPECT_NE(r.out.find("-> yes\n"), std::string::npos) << r.out;
  // The draw field offers the coming draw, one after the 2130 in the history.
  EXPECT_NE(r.out.find("[102/1000] 2131\n"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(home.File("loto6.arc")));
  EXPECT_TRUE(ReadFileBytes(home.File("loto6.arc")) == ReadFileBytes(ShippedArchivePath()));
}

// Leaving without saving asks when a setting changed; the script answers the question.
TEST(CliTest, LeavingWithChangedSettingsAsksWhetherToSave) {
  // Three runs share this home. The first two must not create the ini file, because the third
  // checks what a save writes into it.
  TempHome home;
  home.InstallShippedArchive();
  const std::string ini = home.File("Tallyroll.ini");
  const std::string ask = "ASK 設定を保存しますか? -> ";
  // Unchanged: no question.
  CommandResult r = Cli(home, {"script", "-"}, "end cancel\n");
  EXPECT_EQ(r.out.find("ASK"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(ini));
  // Cancel stays in the window, No leaves without saving.
  r = Cli(home, {"script", "-"},
          "set 102/1064 5\nanswer cancel\nend cancel\ndump 102/1064\nanswer no\nend close\n");
  // Searched as one text to pin down the order: cancel keeps the window open with the 5 still in
  // its field, and the second attempt then leaves without saving.
  EXPECT_NE(r.out.find(ask + "cancel\n[102/1064] 5\n" + ask + "no\nEND 2\n"), std::string::npos)
      << r.out;
  EXPECT_FALSE(std::filesystem::exists(ini));
  // Yes saves, as 保存して終了 does.
  r = Cli(home, {"script", "-"}, "set 102/1064 5\nanswer yes\nmenu 32777\n");
  EXPECT_NE(r.out.find(ask + "yes\nEND 1\n"), std::string::npos) << r.out;
  EXPECT_EQ(GetProfileText(ini, "expectation", "prev", ""), "5");
}

// The draw prompt refuses a draw outside its range; 計算中止 stops 数列分析.
TEST(CliTest, DrawPromptRangeAndStoppingTheSequenceAnalysis) {
  TempHome home;
  home.InstallShippedArchive();
  // The refused 99999 leaves the draw field as it was. After that, stop-at 3 breaks off the first
  // of two identical runs of the analysis, and each run is followed by a dump of the same list.
  CommandResult r = Cli(home, {"script", "-"},
                        "answer number 99999\nclick 102/1000\ndump 102/1000\n"
                        "stop-at 3\nclick 102/1037\ndump 102/1022\nclick 102/1037\n"
                        "dump 102/1022\n");
  EXPECT_NE(r.out.find("MSG "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("〜2131の数値を入力してください。\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[102/1000] 2131\n"), std::string::npos) << r.out;
  // The stopped run counts nothing; the next one runs to its end.
  const std::size_t stopped = r.out.find("[102/1022]\n");
  ASSERT_NE(stopped, std::string::npos);
  // The same label occurs twice, so the search for the second dump starts just behind the
  // beginning of the first.
  const std::size_t full = r.out.find("[102/1022]\n", stopped + 1);
  ASSERT_NE(full, std::string::npos);
  const std::string first_rank = " |    1|  0回|  1 |\n";
  // The label and its newline take 11 characters, so this compares the first row of the list.
  // After the stopped run, number 1 heads it with 0 hits; after the full run another row must
  // stand there.
  EXPECT_EQ(r.out.compare(stopped + 11, first_rank.size(), first_rank), 0);
  EXPECT_NE(r.out.compare(full + 11, first_rank.size(), first_rank), 0);
}

TEST(CliTest, ScriptDrivesTheMainDialog) {
  TempHome home;
  home.InstallShippedArchive();
  // The one queued "ok" is used by the dialog that "sys 16" opens. The question of menu 32788
  // comes before it and the dialog of menu 32774 after it, so both find the queue empty.
  const std::string script =
      "# comments and blank lines are skipped\n"
      "\n"
      "dump 102/1062\n"
      "dump 102/1066\n"
      "dump 102/1033\n"
      "dump 102/1072\n"
      "tab 102/1167 1\n"
      "dump 102/1028\n"
      "menu 32788\n"
      "answer ok\n"
      "sys 16\n"
      "menu 32774\n"
      "bogus 102/1\n"
      "end ok\n"
      "dump 102/1062\n";
  CommandResult r = Cli(home, {"script", "-"}, script);
  // A bad action is reported and counted, but the script goes on, so the settings are still saved
  // by "end ok".
  EXPECT_EQ(r.exit_code, 1);  // the bogus line
  EXPECT_NE(r.out.find("[102/1062] 347\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[102/1066] 1782\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[102/1033] 計算中止 disabled\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[102/1072] ↑ checked\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[102/1028]\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ASK これまで作成してきたファイルが削除されます。よろしいですか？ -> no (no "
                       "answer queued)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("DLG ﾊﾞｰｼﾞｮﾝ情報 -> ok\nDLG ﾊﾞｰｼﾞｮﾝ情報 -> cancel (no answer queued)\n"),
            std::string::npos)
      << r.out;
  // Comments and blank lines are skipped but still counted, which makes this the thirteenth.
  EXPECT_NE(r.out.find("ERROR line 13: unknown action \"bogus\""), std::string::npos) << r.out;
  // Lines after the dialog ended are not run.
  EXPECT_EQ(r.out.rfind("END 1\n"), r.out.size() - 6) << r.out;
  EXPECT_EQ(GetProfileText(home.File("Tallyroll.ini"), "expectation", "count", ""), "347");
}

TEST(CliTest, BadClockAndUnknownCommandAreRefused) {
  TempHome home;
  // Run directly because the helper puts its own --now first. Month 13 is a usage error and exits
  // with 2, as an unknown command does.
  EXPECT_EQ(RunCommand(CliPath(), {"--now", "2026-13-01T00:00:00", "draws"}).exit_code, 2);
  CommandResult r = Cli(home, {"frobnicate"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("unknown command"), std::string::npos);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// The answer holds server, sender, recipient and name, separated by bars. The second visit to the
// dialog is cancelled and must not disturb what the first one set; the values reach the file when
// the script ends with saving.
TEST(CliTest, MailSettingsAnswerReachesTheSettingsFile) {
  TempHome home;
  home.InstallShippedArchive();
  CommandResult r = Cli(home, {"script", "-"},
                        "answer mail 127.0.0.1:2525|from@example.jp|to@example.jp|ロト太郎\n"
                        "menu 32780\n"
                        "answer cancel\n"
                        "menu 32780\n"
                        "end ok\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string ini = home.File("Tallyroll.ini");
  EXPECT_EQ(GetProfileText(ini, "mail", "server", ""), "127.0.0.1:2525");
  EXPECT_EQ(GetProfileText(ini, "mail", "fromAddress", ""), "from@example.jp");
  EXPECT_EQ(GetProfileText(ini, "mail", "toAddress", ""), "to@example.jp");
  EXPECT_EQ(GetProfileText(ini, "mail", "name", ""), "ロト太郎");
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// libcurl, libxml2, libsecret (with GLib) and libcrypto are mapped only by the commands that
// use them: a plain listing loads none of them, as the dynamic loader's own trace shows.
TEST(CliTest, DrawsLoadsNoNetworkXmlSecretOrCryptoLibrary) {
#ifdef _WIN32
  GTEST_SKIP() << "the trace of the Linux dynamic loader";
#else
  TempHome home;
  home.InstallShippedArchive();
  ASSERT_EQ(setenv("LD_DEBUG", "libs", 1), 0);
  CommandResult r = Cli(home, {"draws"});
  unsetenv("LD_DEBUG");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_NE(r.err.find("libstdc++.so.6"), std::string::npos) << "no trace of the loader";
  for (const char* library :
       {"libcurl.so", "libxml2.so", "libsecret-1.so", "libglib-2.0.so", "libcrypto.so"}) {
    EXPECT_EQ(r.err.find(library), std::string::npos) << library << " was loaded";
  }
#endif
}

TEST(CliTest, DrawsListsEveryDrawAndTheComingOne) {
  TempHome home;
  home.InstallShippedArchive();
  CommandResult r = Cli(home, {"draws"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(r.out.substr(at, end - at));
  }
  // 2130 held draws plus the coming one, whose seven numbers are all 0.
  ASSERT_EQ(lines.size(), 2131u);
  EXPECT_EQ(lines.front(), "   1_( 2, 8,10,13,27,30,39)");
  // Entries count from 0, so draw 2037 is at 2036. The bonus stands last, after the six main
  // numbers.
  EXPECT_EQ(lines[2036], "2037_( 7,12,20,23,27,29,10)");
  EXPECT_EQ(lines[2129], "2130_(12,18,35,40,41,43, 3)");
  EXPECT_EQ(lines.back(), "2131_( 0, 0, 0, 0, 0, 0, 0)");
}

}  // namespace
}  // namespace tallyroll

#include "support/http_server.h"

namespace tallyroll {
namespace {

// The local server offers 1.0 build 6, which is not newer than the program, so the answer is a
// message and exit 0.
TEST(CliTest, CheckUpdatePrintsWhatTheMenuCommandSays) {
  TempHome home;
  home.InstallShippedArchive();
  MakeDirectories(home.File("site/app1"));
  WriteFileAtomically(
      home.File("site/app1/VersionN.h"),
      "#define STR_VERSION 1.0\r\n#define STR_BUILD 6\r\n#define STR_SUB_BUILD 0\r\n");
  TestHttpServer server(home.File("site"));
  WriteProfileText(home.File("Tallyroll.ini"), "update", "site", server.Url("/"));
  CommandResult r = Cli(home, {"check-update"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "MSG 新しいバージョンは、ありませんでした。\nEND 2\n");
  // The path is the "/" from the settings with the file's own path added. Exactly one request may
  // be made.
  EXPECT_EQ(server.requested_paths(), std::vector<std::string>{"/app1/VersionN.h"});
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(CliTest, WindowImportMergesNewerDrawsAndRestarts) {
  TempHome home;
  // A history that stops at draw 2030, then the whole shipped file through the menu item.
  std::string csv = *ReadFileBytes(kShippedCsv);
  // The + 1 keeps the newline that ends the row of draw 2030, so the shortened file closes with a
  // complete row.
  std::size_t cut = csv.find("\n2031,") + 1;
  WriteFileAtomically(home.File("old.csv"), csv.substr(0, cut));
  ASSERT_EQ(Cli(home, {"import", home.File("old.csv")}).exit_code, 0);
  // Each import takes one queued file name. The dump lies between the two and runs in the dialog
  // that opened after the restart, which shows that a script carries on across it.
  CommandResult r = Cli(home, {"script", "-"},
                        "answer file " + kShippedCsv +
                            "\n"
                            "menu 32791\n"
                            "dump 102/1000\n"
                            "answer file " +
                            kShippedCsv +
                            "\n"
                            "menu 32791\n"
                            "end cancel\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The first import adds 2031..2130 and restarts; the new dialog shows the coming draw 2131.
  EXPECT_NE(r.out.find("[102/1000] 2131\n"), std::string::npos) << r.out;
  CommandResult draws = Cli(home, {"draws"});
  EXPECT_NE(draws.out.find("2130_(12,18,35,40,41,43, 3)\n2131_( 0, 0, 0, 0, 0, 0, 0)\n"),
            std::string::npos);
  // The second import finds nothing newer and writes nothing.
  EXPECT_EQ(*ReadFileBytes(home.File("loto6.arc")), *ReadFileBytes(ShippedArchivePath()));
}

// The files have just the nine columns up to the bonus. Both imports accept that and fill in 0,
// with a single note however many payout columns are absent.
TEST(CliTest, AMissingPayoutColumnIsNotedOnceByBothImports) {
  TempHome home;
  const std::string header =
      "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字\n";
  WriteFileAtomically(home.File("a.csv"), header + "1,2000/10/5,2,8,10,13,27,30,39\n");
  WriteFileAtomically(home.File("b.csv"), header + "2,2000/10/12,1,9,16,20,21,43,5\n");
  const std::string note = "の列がないため、0 として取り込みます";
  auto count = [&](const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find(note); at != std::string::npos; at = text.find(note, at + 1))
      ++n;
    return n;
  };

  CommandResult cli = Cli(home, {"import", home.File("a.csv")});
  ASSERT_EQ(cli.exit_code, 0) << cli.err;
  EXPECT_EQ(count(cli.out), 1) << cli.out;

  // Draw 2 follows the draw 1 that the command line import has just stored in this home. The
  // window puts the note into the same message as the number of draws added.
  CommandResult window = Cli(home, {"script", "-"},
                             "answer file " + home.File("b.csv") + "\nmenu 32791\nend cancel\n");
  EXPECT_NE(window.out.find("MSG 第2回の 1 回分を追加しました\nb.csv には"), std::string::npos)
      << window.out;
  EXPECT_EQ(count(window.out), 1) << window.out;
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// Counted over the seven numbers of every shipped draw with a separate script: 6 came 399
// times, the pair (10, 12) 69 times, and no four numbers came together more than 7 times.
TEST(CliTest, ListingsAndHitsPrintTheirListsInTheDumpFormat) {
  TempHome home;
  home.InstallShippedArchive();
  CommandResult listings = Cli(home, {"listings"});
  ASSERT_EQ(listings.exit_code, 0) << listings.err;
  const std::string& out = listings.out;
  // Searching backwards from position 0 can match only at the start, so this list must come first
  // in the output.
  EXPECT_EQ(out.rfind("[102/1036]\n |    1|399回|  6 |\n", 0), 0u) << out.substr(0, 200);
  EXPECT_NE(out.find("[102/1039]\n |    1| 69回| 10 | 12 |\n"), std::string::npos);
  // 43 * 42 * 41 / 6 = 12341, so the last rank shows that no triple was left out.
  EXPECT_NE(out.find("\n |12341|"), std::string::npos);  // every triple of 1..43
  EXPECT_NE(out.find("[102/1041]\n 4個組み|最大値(7)\n"), std::string::npos);

  CommandResult hits = Cli(home, {"hits"});
  ASSERT_EQ(hits.exit_code, 0) << hits.err;
  std::size_t at = 0;
  for (const char* list :
       {"[102/1029]\n", "[102/1022]\n", "[102/1024]\n", "[102/1031]\n", "[102/1174]\n"}) {
    // Each search starts where the previous list was found, so the five lists must also come in
    // this order.
    std::size_t found = hits.out.find(list, at);
    ASSERT_NE(found, std::string::npos) << list;
    at = found;
  }
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(CliTest, CalcAndAnalyzeRunForOneCommandOnly) {
  TempHome home;
  home.InstallShippedArchive();
  // Both values apply to this command alone. "1-6" selects six positions, and the 40 replaces the
  // count that the clock would choose.
  CommandResult calc = Cli(home, {"calc", "--select", "1-6", "--count", "40"});
  ASSERT_EQ(calc.exit_code, 0) << calc.err;
  EXPECT_EQ(calc.out.rfind("+------+-------+-------+\n|  等  | 口 数 | 回 数 |\n", 0), 0u)
      << calc.out.substr(0, 300);
  EXPECT_NE(calc.out.find("|判  定|"), std::string::npos);

  CommandResult past =
      Cli(home, {"analyze", "past", "--out", home.File("past.csv"), "--count", "20"});
  ASSERT_EQ(past.exit_code, 0) << past.out << past.err;
  EXPECT_NE(past.out.find("MSG 終了しました\n"), std::string::npos) << past.out;
  auto report = ReadFileBytes(home.File("past.csv"));
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->rfind("Mode,No1,No2,", 0), 0u);
  // The chosen file is a copy of the report in Data/. Its name has the clock's range, 1782,
  // because just the count was given as an option.
  EXPECT_EQ(*report, *ReadFileBytes(home.File("Data/1782_0_0_20.csv")));
  // The options changed the controls for the run only: nothing was saved.
  EXPECT_FALSE(FileExists(home.File("Tallyroll.ini")));

  EXPECT_EQ(Cli(home, {"calc", "--order", "2"}).exit_code, 2);
  EXPECT_EQ(Cli(home, {"analyze", "sideways", "--out", home.File("x.csv")}).exit_code, 2);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// A control action on a control of another kind does nothing in the window; the script says so
// instead of reporting success.
TEST(CliTest, ScriptRefusesActionsOnTheWrongKindOfControl) {
  TempHome home;
  home.InstallShippedArchive();
  // The first three actions address a control of the wrong kind, and the next three are the same
  // actions on fitting controls. One script thus shows that the refusal depends on the control,
  // not on the action.
  CommandResult r = Cli(home, {"script", "-"},
                        "spin 102/1062 up\n"
                        "tab 102/1021 1\n"
                        "dblclick 102/1020\n"
                        "spin 102/1063 down\n"
                        "tab 102/1167 1\n"
                        "dblclick 102/1036\n"
                        "dump 102/1062\n"
                        "end cancel\n");
  // The errors did not stop the script, but they still decide its exit code.
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_NE(r.out.find("ERROR line 1: 102/1062 is not a spin button\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ERROR line 2: 102/1021 is not a tab control\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ERROR line 3: 102/1020 is not a list box\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ERROR line 4"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ERROR line 5"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ERROR line 6"), std::string::npos) << r.out;
  // 347 less one step down. The refused "spin up" on the field itself must not have counted.
  EXPECT_NE(r.out.find("[102/1062] 346\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(CliTest, QuotedAnswersMayHoldBlanks) {
  TempHome home;
  home.InstallShippedArchive();
  // Blanks separate the replies on an answer line, so without the quotes the name would end at
  // "Taro".
  CommandResult r =
      Cli(home, {"script", "-"},
          "answer mail \"smtp.example.jp|from@example.jp|to@example.jp|Taro Yamada\"\n"
          "menu 32780\n"
          "end ok\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(GetProfileText(home.File("Tallyroll.ini"), "mail", "name", ""), "Taro Yamada");
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// A script run whose 保存して終了 cannot save ends with a non-zero exit code; the settings
// "file" (here a folder) is named at the start and left as it was.
TEST(CliTest, ScriptEndsNonZeroWhenTheSettingsCannotBeSaved) {
  // A folder under the name of the settings file can be neither read nor replaced by a file, which
  // makes both loading and saving fail.
  TempHome home;
  home.InstallShippedArchive();
  ASSERT_TRUE(MakeDirectories(home.File("Tallyroll.ini")));
  CommandResult r = Cli(home, {"script", "-"}, "end ok\n");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_NE(r.out.find("MSG 設定ファイルを読み込めません (通常のファイルではありません)。\n" +
                       home.File("Tallyroll.ini")),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("MSG 設定ファイルを読み込めなかったので、設定を保存しません。"),
            std::string::npos)
      << r.out;
  // "end ok" would give END 1 if the save had worked. Here the script ends as one that left
  // without saving.
  EXPECT_NE(r.out.find("END 2\n"), std::string::npos) << "the window stayed open: " << r.out;
  EXPECT_TRUE(IsDirectory(home.File("Tallyroll.ini")));
}

}  // namespace
}  // namespace tallyroll

#include <cmath>

#include "store/archive_writer.h"
#include "store/draw_rows.h"

namespace tallyroll {
namespace {

// An archive whose draw date is no calendar date (NaN, infinite, ±1e300) is damage: export
// says so and leaves an existing output file as it was, instead of writing a year that no
// import would take back.
TEST(CliTest, ExportRefusesAnArchiveWithADateOutOfRange) {
  // NaN compares false with every bound, so a range check that just looks for values too low or
  // too high would let it through; the infinities and the huge finite values test each side.
  for (double days : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300}) {
    SCOPED_TRACE(days);
    TempHome home;
    std::vector<DrawRecord> records(2);
    for (int j = 0; j < 2; ++j) {
      records[j].number = j + 1;
      // Day 36804 is 5 October 2000, and the second draw follows a week later. The first row thus
      // stays valid, and the damage set below lies in row 2.
      records[j].date = OleDateTime(36804.0 + 7 * j);
      records[j].main = {1, 2, 3, 4, 5, 6 + j};
      records[j].bonus = 43;
    }
    records[1].date = OleDateTime(days);
    // The archive is written through the store's own functions, so it is sound in every respect
    // but the date.
    ASSERT_EQ(WriteArchiveFile(home.File("loto6.arc"), BuildArchive(records)), "");
    ASSERT_TRUE(WriteFileAtomically(home.File("out.csv"), "mine"));
    CommandResult r = Cli(home, {"export", home.File("out.csv")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("2 行 2 列の日付が範囲外です"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(home.File("out.csv")).value_or(""), "mine");
  }
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// The window's analyses through the script interface: Esc at 数値入力 of 連番当選分析 and
// 最良選択分析 with nothing selected leave the chosen file as it was; a completed run replaces it.
TEST(CliTest, AnAnalysisReplacesTheChosenFileOnlyWhenItCompletes) {
  TempHome home;
  home.InstallShippedArchive();
  const std::string mine = home.File("mine.csv");
  ASSERT_TRUE(WriteFileAtomically(mine, "my data"));
  // The first run gets its file name but has the number prompt cancelled; the second gets a file
  // name and has nothing selected. Both have accepted the target file before they stop.
  CommandResult r = Cli(
      home, {"script", "-"},
      "answer file " + mine + " cancel\nmenu 32783\n" + "answer file " + mine + "\nmenu 32782\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("MSG 中止しました\n"), std::string::npos) << r.out;
  EXPECT_EQ(ReadFileBytes(mine).value_or(""), "my data");

  // 43 is the highest run length allowed. The file that survived both stopped runs is now
  // replaced.
  r = Cli(home, {"script", "-"}, "answer file " + mine + " number 43\nmenu 32783\n");
  EXPECT_NE(r.out.find("MSG 終了しました\n"), std::string::npos) << r.out;
  const std::string report = ReadFileBytes(mine).value_or("");
  EXPECT_TRUE(report.starts_with("Mode,No1,")) << report.substr(0, 40);
}

TEST(CliExhaustive, WritesTheBestSelectionsAndRefusesBadOptions) {
  TempHome home;
  home.InstallShippedArchive();
  // Chooses 3 out of the 9 positions, which gives 84 selections, and keeps the best 4 in each
  // block of the report.
  CommandResult run = Cli(home, {"analyze", "exhaustive", "--k", "3", "--positions", "1-9", "--top",
                                 "4", "--count", "30", "--out", home.File("ex.csv")});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("MSG 終了しました\n"), std::string::npos) << run.out;
  const std::optional<std::string> report = ReadFileBytes(home.File("ex.csv"));
  ASSERT_TRUE(report.has_value());
  // The header and four blocks of four rows, CP932 with CR LF as every report.
  std::size_t lines = 0;
  for (std::size_t at = report->find("\r\n"); at != std::string::npos;
       at = report->find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u + 4u * 4u);
  EXPECT_EQ(report->rfind("Mode,No1,No2,No3,", 0), 0u);
  // The header has one column for each chosen position, so with --k 3 it ends at No3.
  EXPECT_EQ(report->find("No4"), std::string::npos);
  // The batch page's reader takes the report like a best-selection report.
  CommandResult best = Cli(home, {"best-row", home.File("ex.csv")});
  EXPECT_EQ(best.exit_code, 0) << best.out << best.err;
  EXPECT_NE(best.out.find("count: 3\n"), std::string::npos) << best.out;

  // The refusals are: no --k, 4 out of just 3 positions, more than 43, an empty top list, --select
  // in place of --positions, and no --out. Each is a usage error with exit 2.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"analyze", "exhaustive", "--out", home.File("x.csv")},
           {"analyze", "exhaustive", "--k", "4", "--positions", "1-3", "--out", home.File("x.csv")},
           {"analyze", "exhaustive", "--k", "44", "--out", home.File("x.csv")},
           {"analyze", "exhaustive", "--k", "2", "--top", "0", "--out", home.File("x.csv")},
           {"analyze", "exhaustive", "--k", "2", "--select", "1-6", "--out", home.File("x.csv")},
           {"analyze", "exhaustive", "--k", "2"}}) {
    const CommandResult refused = Cli(home, args);
    EXPECT_EQ(refused.exit_code, 2) << args[2] << " " << refused.out << refused.err;
  }
  // Checked once for all of them, since every call that named an output named this file.
  EXPECT_FALSE(FileExists(home.File("x.csv")));
}

}  // namespace
}  // namespace tallyroll
