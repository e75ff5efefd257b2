// 実行 in automatic mode, the mails, the hidden buttons and the settings section "command".
#include "batch/batch_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/fake_owner.h"
#include "batch/report_fixtures.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "scoring/winning_stats_table.h"
#include "support/mail_text.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

// The mail tests compare this text with the last line of a body, so it has to match what the page
// writes character for character.
const std::string kCaution = "注意：この結果は、予想です。くれぐれも過剰な購入にはご注意下さい。";

// A past-winning report of two patterns; the second won more and last won one draw back.
std::string PastWinningReport() {
  // Two steps go into each table: rare wins only at 2030, often at both 2030 and 2031. A run that
  // simply took the first block would therefore show one win, while the right choice shows two
  // wins and two units.
  std::string text = PastWinningReportHeader();
  WinningStatsTable rare, often;
  StepScore win;
  win.units[5] = 1;
  rare.AddStep(2030, win);
  rare.AddStep(2031, StepScore{});
  often.AddStep(2030, win);
  often.AddStep(2031, win);
  text += rare.ReportBlock(ReportLabelText("( 0, 0, 0, 0, 0, 7, 9)_2001_1"));
  text += often.ReportBlock(ReportLabelText("( 0, 0, 0, 0, 3,12,30)_2002_5"));
  return text;
}

// Puts the page into automatic mode with three completed analyses that tests then alter one field
// at a time. The page is declared last because its constructor takes the prompter and the owner,
// which must exist before it and outlive it.
class AutomaticRun : public ::testing::Test {
 protected:
  AutomaticRun() : page(prompter, owner) {
    page.Initialize();
    page.UserClick(kAutomaticRadio);
    // Each brace list gives the report's path, its text and the value the analysis returns; 1
    // stands for a completed analysis and 0 for a stopped one.
    owner.past = {home.File("Data_past.csv"), PastWinningReport(), 1};
    // After the positions of a row come its wins, its units and how many draws back it last won.
    // With the default gap of 1 the run takes {4, 12, 30}, at 4 wins, 6 units and gap 1, and
    // passes over {3, 12, 31}, whose gap is 2.
    owner.best = {home.File("Data_best.csv"),
                  SelectionReport(3, {{{3, 12, 31}, 2, 2, 2}, {{4, 12, 30}, 4, 6, 1}}), 1};
    // The second row has the larger gap, 9 against 3, but also more wins, 2 against 1, so it wins
    // only if the gap is ignored.
    owner.deletion = {home.File("Data_deletion.csv"),
                      SelectionReport(2, {{{12, 30}, 1, 1, 3}, {{4, 30}, 2, 2, 9}}), 1};
    page.SetSmtpTimeouts({2000, 5000});
  }
  const std::vector<std::string>& Shown() const { return page.List(kResultList).items(); }
  bool ShownLine(const std::string& line) const {
    return std::find(Shown().begin(), Shown().end(), line) != Shown().end();
  }
  // Returns nothing because ASSERT_TRUE can be used only in a function that returns void. Call it
  // before the run is clicked, since the mail settings are taken from the owner.
  void UseServer(const SmtpTestServer& server) {
    ASSERT_TRUE(server.running()) << server.error();
    owner.mail = {server.address(), "batch@example.com", "reader@example.com", "予想"};
    owner.mail.security = MailSecurity::kNone;
  }

  TempHome home;
  RecordingPrompter prompter;
  FakeOwner owner;
  BatchPage page;
};

// The calls have to come in this order, as the selection set after one analysis is the starting
// point of the next. The fake records a selection after dropping values outside 1 to 43 and
// sorting the rest.
TEST_F(AutomaticRun, RunsTheThreeAnalysesAndCarriesEachResultToTheNext) {
  page.UserClick(kRunButton);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"past", "best", "deletion"}));
  // Past-winning: the zero padding of its pattern is no position.
  ASSERT_EQ(owner.selections_set.size(), 3u);
  EXPECT_EQ(owner.selections_set[0], (std::vector<int>{3, 12, 30}));
  EXPECT_EQ(owner.selections_set[1], (std::vector<int>{4, 12, 30}));
  EXPECT_EQ(owner.selections_set[2], (std::vector<int>{4, 30}));  // any gap: most wins
  const auto& shown = Shown();
  EXPECT_EQ(shown.front(), "01.一等分析処理実行を開始....");
  EXPECT_EQ(shown[1], "02.一等分析処理実行を終了....");
  EXPECT_EQ(shown[3], "  過去当選分析");
  EXPECT_EQ(shown[4], "  過去340回中、2回、2口出現しています。");
  EXPECT_EQ(shown[6], "  | 数列番号|  3 | 12 | 30 |");
  EXPECT_TRUE(ShownLine("  最良選択分析"));
  EXPECT_TRUE(ShownLine("  ６個数字分析（７個から６個に絞る）"));
  EXPECT_TRUE(ShownLine("  過去340回中、2回、2口出現しています。"));
  EXPECT_EQ(shown.back(), "計算終了....");
  // The path is overwritten by each analysis, so after a full run it names the deletion report,
  // the last one made.
  EXPECT_EQ(page.report_path(), owner.deletion.report_path);
  // The busy state is counted, so 0 shows that each entry made during the run was also left.
  EXPECT_EQ(owner.busy_depth, 0);
}

TEST_F(AutomaticRun, OnlyTheDeletionAnalysisHasNoProgressLinesAndAnyGap) {
  // Both other analyses are switched off, so the deletion table comes without their output before
  // it: its title stands at index 1, where the full run has the past-winning title at index 3.
  page.Check(kPastWinningCheck).SetCheck(0);
  page.Check(kBestSelectionCheck).SetCheck(0);
  page.UserClick(kRunButton);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"deletion"});
  const auto& shown = Shown();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const std::string& l) { return l.find("一等分析処理") != l.npos; }),
            0);
  EXPECT_EQ(shown[1], "  ６個数字分析（７個から６個に絞る）");
  EXPECT_EQ(shown[2], "  過去340回中、2回、2口出現しています。");  // no lowered-target line
  EXPECT_EQ(owner.selections_set, (std::vector<std::vector<int>>{{4, 30}}));
}

// The gap is lowered from 5 until a row has it: nothing is found at 5 or 4, and {4, 5, 6} matches
// at 3. It is taken although {1, 2, 3} has 6 wins against 2, because the nearest lower gap comes
// before the number of wins.
TEST_F(AutomaticRun, FallsBackToASmallerGapAndSaysSo) {
  page.Check(kPastWinningCheck).SetCheck(0);
  page.Check(kBestDeletionCheck).SetCheck(0);
  page.Edit(kBestSelectionGapEdit).SetText("5");
  owner.best.report_text = SelectionReport(3, {{{1, 2, 3}, 6, 6, 2}, {{4, 5, 6}, 2, 4, 3}});
  page.UserClick(kRunButton);
  // The line about the lowered gap goes in ahead of the statistics, which moves them to index 3
  // and the positions to index 5.
  EXPECT_EQ(Shown()[2], "  5回前に当選した実績がなかったので、3回前に当選した検索に変更しました");
  EXPECT_EQ(Shown()[3], "  過去340回中、2回、4口出現しています。");
  EXPECT_EQ(Shown()[5], "  | 数列番号|  4 |  5 |  6 |");
}

TEST_F(AutomaticRun, NoMatchingRowShowsTheTableWithoutStatistics) {
  // Target 1, and no selection won at the newest step.
  page.Check(kBestSelectionCheck).SetCheck(0);
  page.Check(kBestDeletionCheck).SetCheck(0);
  // The only row last won 4 draws back. The search goes down from the target and never up, so with
  // target 1 this row is not used, and the selection must be left as it was.
  owner.past.report_text = SelectionReport(7, {{{1, 2, 3, 4, 5, 6, 7}, 3, 3, 4}});
  page.UserClick(kRunButton);
  EXPECT_EQ(Shown()[3], "  過去当選分析");
  EXPECT_EQ(Shown()[4], "  過去340回の抽選があり、当選回数は、”計算”ボタンを押してください。");
  EXPECT_EQ(Shown()[6], "  | 数列番号|");
  EXPECT_TRUE(owner.selections_set.empty());
  // A missing match is no failure: the run still ends with the line of a completed one.
  EXPECT_EQ(Shown().back(), "計算終了....");
}

TEST_F(AutomaticRun, StoppedAnalysisDeletesItsReportAndEndsTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  UseServer(server);
  page.Check(kMailCheck).SetCheck(1);
  // The fake writes its report even when it returns 0, so the file does exist for a moment and the
  // page has to remove it. The report of the completed past-winning analysis must survive.
  owner.best.result = 0;
  page.UserClick(kRunButton);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"past", "best"}));
  EXPECT_FALSE(FileExists(owner.best.report_path));
  EXPECT_TRUE(FileExists(owner.past.report_path));
  EXPECT_EQ(Shown().back(), "計算中止....");
  // The stop may be noticed at more than one level of the run, but it is to be told once.
  EXPECT_EQ(std::count(Shown().begin(), Shown().end(), "計算中止...."), 1);
  // Mailing is switched on and the server is up, so an empty mailbox means that the stopped run
  // sent nothing. The table of the first analysis must not remain in the body either.
  EXPECT_TRUE(server.Messages().empty());
  EXPECT_TRUE(page.mail_body().empty());
  EXPECT_EQ(owner.busy_depth, 0);
#endif
}

TEST_F(AutomaticRun, UnreadableReportEndsTheRunWithALine) {
  owner.past.report_text.clear();  // the analysis says it completed but left no file
  page.UserClick(kRunButton);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"past"});
  // The result 1 alone is not enough to go on: the page needs the file, and without it neither of
  // the later analyses is started.
  EXPECT_EQ(Shown()[2], "分析結果を読み込めませんでした：" + owner.past.report_path);
  EXPECT_EQ(Shown().back(), "計算中止....");
}

TEST_F(AutomaticRun, ResultMailHoldsTheLastTableAndTheCaution) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  UseServer(server);
  // With only this box checked, a single mail goes out at the end of the run. Its body has the
  // deletion table and nothing of the two earlier ones.
  page.Check(kMailCheck).SetCheck(1);
  page.UserClick(kRunButton);
  const auto messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const ReceivedMail mail = ReadReceivedMail(messages[0]);
  EXPECT_EQ(mail.subject, "2038回Loto6予想");
  ASSERT_FALSE(mail.body.empty());
  // The list shows this title indented by two blanks, while the mail has it without them.
  EXPECT_EQ(mail.body.front(), "６個数字分析（７個から６個に絞る）");
  EXPECT_EQ(mail.body[2], " 結, 4,30");
  EXPECT_EQ(mail.body.back(), kCaution);
  EXPECT_EQ(mail.body.size(), 11u);  // title, statistics, positions, seven rows, caution
  const auto& shown = Shown();
  EXPECT_EQ(shown[shown.size() - 2], "メール送信しました");
  EXPECT_EQ(shown.back(), "計算終了....");
#endif
}

TEST_F(AutomaticRun, MailEachTableAndNoResultMail) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  UseServer(server);
  page.Check(kMailCheck).SetCheck(1);
  // This box moves the mailing from the end of the run to each table, so three analyses give three
  // mails and the mail at the end is dropped.
  page.Check(kMailEachCheck).SetCheck(1);
  page.UserClick(kRunButton);
  const auto messages = server.Messages();
  ASSERT_EQ(messages.size(), 3u);
  // The body is emptied before each analysis, so each mail holds its own table only.
  EXPECT_EQ(ReadReceivedMail(messages[0]).body.front(), "過去当選分析");
  EXPECT_EQ(ReadReceivedMail(messages[1]).body.front(), "最良選択分析");
  EXPECT_EQ(ReadReceivedMail(messages[2]).body.size(), 11u);
  // The two kinds of mail have different lines in the list: this indented one for a table's mail,
  // the one below for the mail at the end of the run. Checking both tells which path was taken.
  EXPECT_EQ(std::count(Shown().begin(), Shown().end(), "  メールを送信しました。"), 3);
  EXPECT_FALSE(ShownLine("メール送信しました"));
#endif
}

TEST_F(AutomaticRun, RefusedMailIsNotReportedAsSent) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  // The connection succeeds here and the server turns down the message itself, so a page that
  // looked only at the connection would wrongly report success.
  SmtpTestServer server(SmtpTestServer::Mode::kRefuseMessage);
  UseServer(server);
  page.Check(kMailCheck).SetCheck(1);
  page.UserClick(kRunButton);
  EXPECT_FALSE(ShownLine("メール送信しました"));
  EXPECT_EQ(Shown()[Shown().size() - 2], "メールを送信できませんでした。");
  EXPECT_FALSE(prompter.messages.empty());  // the mail's own message about the refusal
  // A mail that fails does not turn a completed calculation into a stopped one.
  EXPECT_EQ(Shown().back(), "計算終了....");
#endif
}

TEST_F(AutomaticRun, AMailToAServerThatCannotBeReachedSaysWhichServerAndWhatToCheck) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  // A port without a listener makes the connection itself fail, which is a different step from the
  // refusal above and needs its own message.
  const std::string server = "127.0.0.1:" + std::to_string(SmtpTestServer::UnusedPort());
  owner.mail = {server, "batch@example.com", "reader@example.com", "予想"};
  owner.mail.security = MailSecurity::kNone;
  page.Check(kMailCheck).SetCheck(1);
  page.UserClick(kRunButton);
  EXPECT_EQ(Shown()[Shown().size() - 2], "メールを送信できませんでした。");
  ASSERT_EQ(prompter.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this compares the
  // beginning of the message and leaves the rest free.
  EXPECT_EQ(prompter.messages[0].rfind(
                "サーバーソケットに接続失敗\nサーバー: " + server + "　手順: 接続\n", 0),
            0u)
      << prompter.messages[0];
  // The beginning checked above does not contain this word, so it has to come from the advice that
  // follows.
  EXPECT_NE(prompter.messages[0].find("ポート"), std::string::npos) << prompter.messages[0];
#endif
}

// Does not use the fixture, which would switch to automatic mode; a newly initialized page is in
// manual mode.
TEST(ManualRunMail, SecondMailRepeatsTheFirstTableAndItsCaution) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  FakeOwner owner;
  owner.mail = {server.address(), "batch@example.com", "reader@example.com", ""};
  owner.mail.security = MailSecurity::kNone;
  BatchPage page(prompter, owner);
  page.Initialize();
  page.Check(kMailCheck).SetCheck(1);
  // These two inputs give the two tables of the run: the position selection, set directly so that
  // nothing is recorded, and row 0 of the first pattern list, which carries the number 1.
  owner.positions = {1, 3};
  owner.SelectPattern(1, {0});
  page.UserClick(kRunButton);

  const auto messages = server.Messages();
  ASSERT_EQ(messages.size(), 2u);
  const ReceivedMail first = ReadReceivedMail(messages[0]);
  const ReceivedMail second = ReadReceivedMail(messages[1]);
  ASSERT_EQ(first.body.size(), 11u);
  EXPECT_EQ(first.body.back(), kCaution);
  ASSERT_GT(second.body.size(), first.body.size());
  // The body is not emptied between the tables of a manual run. The second mail thus starts with
  // all 11 lines of the first, caution included, and its own table begins at index 11, with the
  // positions two lines later at 13.
  EXPECT_TRUE(std::equal(first.body.begin(), first.body.end(), second.body.begin()));
  EXPECT_EQ(second.body[11], "手動");
  EXPECT_EQ(second.body[13], " 結, 1");
  EXPECT_EQ(second.body.back(), kCaution);
  const auto& shown = page.List(kResultList).items();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "  メールを送信しました。"), 2);
  EXPECT_EQ(shown.back(), "計算終了....");
#endif
}

TEST(BatchPageCommands, HiddenButtonsRunInsideTheBusyState) {
  RecordingPrompter prompter;
  FakeOwner owner;
  BatchPage page(prompter, owner);
  page.Initialize();
  EXPECT_FALSE(page.Button(kSequenceAnalysisButton).visible());
  EXPECT_FALSE(page.Button(kTargetCountButton).visible());
  // These controls belong to automatic mode, yet they are visible while the page is still in
  // manual mode.
  for (int id : {kAutomaticRadio, kPastWinningCheck, kBestDeletionCheck, kMailEachCheck,
                 kPastWinningGapEdit, kBestSelectionGapSpin}) {
    EXPECT_TRUE(page.Find(id)->visible()) << id;
  }
  page.UserClick(kSequenceAnalysisButton);
  page.UserClick(kTargetCountButton);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"sequence-analysis", "target-count"}));
  // One entry for each click, and a depth of 0 afterwards, show that both commands enter the busy
  // state and leave it again.
  EXPECT_EQ(owner.busy_entries, 2);
  EXPECT_EQ(owner.busy_depth, 0);
}

struct Keys {
  std::string calcmode, calc1, calc2, calc3, mail1, mail2, mail3, edit1, edit2;
};

// Reads the file itself and not the page, so a test sees what was really stored. The fallback text
// is no value the page writes, which makes a key that was never saved stand out. The order must be
// that of the fields in Keys.
Keys ReadKeys(const std::string& ini) {
  auto get = [&](const char* key) { return GetProfileText(ini, "command", key, "<missing>"); };
  return {get("calcmode"), get("calc1"), get("calc2"), get("calc3"), get("mail1"),
          get("mail2"),    get("mail3"), get("edit1"), get("edit2")};
}

TEST(BatchPageSettings, DefaultsSaveAndLoad) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  RecordingPrompter prompter;
  FakeOwner owner;
  {
    BatchPage page(prompter, owner);
    page.LoadSettings(ini);  // no file: the defaults stay
    page.Initialize();
    EXPECT_EQ(page.Check(kManualRadio).check(), 1);
    EXPECT_EQ(page.Check(kAutomaticRadio).check(), 0);
    EXPECT_EQ(page.Edit(kPastWinningGapEdit).text(), "1");
    EXPECT_EQ(page.Spin(kPastWinningGapSpin).lower(), 1);
    EXPECT_EQ(page.Spin(kPastWinningGapSpin).upper(), 100);
    // Loading must not create the file; only saving does.
    EXPECT_FALSE(FileExists(ini));
    page.SaveSettings(ini);
    // A calcmode of 1 means manual mode and 0 automatic, so the default page stores 1.
    const Keys k = ReadKeys(ini);
    EXPECT_EQ((std::vector<std::string>{k.calcmode, k.calc1, k.calc2, k.calc3, k.mail1, k.mail2,
                                        k.mail3, k.edit1, k.edit2}),
              (std::vector<std::string>{"1", "1", "1", "1", "0", "0", "0", "1", "1"}));
  }
  // Stored values: automatic mode, 7 counts as checked, a text edit stays as written, and the
  // keys that are missing keep what the page has.
  WriteProfileText(ini, "command", "calcmode", "0");
  WriteProfileText(ini, "command", "calc2", "0");
  WriteProfileText(ini, "command", "mail1", "7");
  WriteProfileText(ini, "command", "edit1", "12");
  WriteProfileText(ini, "command", "edit2", "abc");
  WriteProfileText(ini, "command", "mail3", "None");
  BatchPage page(prompter, owner);
  // Checked beforehand so that the 0 expected below can only come from the file, not from the
  // box's initial state.
  page.Check(kSortCheck).SetCheck(1);
  page.LoadSettings(ini);
  EXPECT_EQ(page.Check(kAutomaticRadio).check(), 1);
  EXPECT_EQ(page.Check(kManualRadio).check(), 0);
  EXPECT_EQ(page.Check(kBestSelectionCheck).check(), 0);
  EXPECT_EQ(page.Check(kMailCheck).check(), 1);
  EXPECT_EQ(page.Check(kSortCheck).check(), 0);  // "None" is a text, read as the integer 0
  EXPECT_EQ(page.Edit(kPastWinningGapEdit).text(), "12");
  // The spin has to follow the edit's loaded text, or its next step would start from an old
  // number.
  EXPECT_EQ(page.Spin(kPastWinningGapSpin).pos(), 12);
  EXPECT_EQ(page.Edit(kBestSelectionGapEdit).text(), "abc");
  // Saving again shows which values are brought into a standard form: the 7 of mail1 comes back as
  // 1, while the text of edit2 is kept as it was.
  page.SaveSettings(ini);
  EXPECT_EQ(ReadKeys(ini).calcmode, "0");
  EXPECT_EQ(ReadKeys(ini).mail1, "1");
  EXPECT_EQ(ReadKeys(ini).edit2, "abc");
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// The command line reads the page's settings without the page: whatever the section "command"
// holds, it must come to the options the page holds after loading the same file.
TEST(BatchOptionsOfTheSettings, AreWhatThePageReadsFromTheSameFile) {
  // The texts cover no stored keys, all nine keys, integers beyond 0 and 1 with gaps that are not
  // plain numbers, and keys without a value.
  const char* const sections[] = {
      "",
      ("[command]\ncalcmode=0\ncalc1=0\ncalc2=1\ncalc3=0\nmail1=1\nmail2=0\nmail3=1\n"
       "edit1=3\nedit2=12\n"),
      "[command]\ncalcmode=5\nmail2=7\nedit1=abc\nedit2=4x\n",
      "[command]\ncalcmode=\ncalc1=-1\nedit1=\n",
  };
  for (const char* section : sections) {
    SCOPED_TRACE(section);
    // A new directory for each text keeps the settings of one case from reaching the next.
    TempHome home;
    const std::string ini = home.File("Tallyroll.ini");
    // Without a text no file is written at all, so that case compares the defaults of both
    // readers.
    if (*section) {
      ASSERT_TRUE(WriteFileAtomically(ini, section));
    }
    RecordingPrompter prompter;
    FakeOwner owner;
    BatchPage page(prompter, owner);
    page.Initialize();
    page.LoadSettings(ini);
    // No expected values are written out: the page is the reference, so a change to how it reads a
    // key must be made in LoadBatchOptions too.
    const BatchOptions expected = page.ReadOptions();
    const BatchOptions read = LoadBatchOptions(ini);
    EXPECT_EQ(read.automatic, expected.automatic);
    EXPECT_EQ(read.sorted, expected.sorted);
    EXPECT_EQ(read.mail_each, expected.mail_each);
    EXPECT_EQ(read.mail, expected.mail);
    EXPECT_EQ(read.plan, expected.plan);
  }
}

}  // namespace
}  // namespace tallyroll
