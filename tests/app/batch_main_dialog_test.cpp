// The batch page inside the real main dialog, on the shipped history: the analyses write their
// reports into the work folder, the page reads them back and mails the last table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tallyroll_app.h"
#include "app/tallyroll_dlg.h"
#include "batch/batch_page.h"
#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "session/batch_tables.h"
#include "session/best_report_row.h"
#include "support/mail_text.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

const std::string kCaution = "注意：この結果は、予想です。くれぐれも過剰な購入にはご注意下さい。";

std::vector<std::string> ReportsIn(const std::string& folder) {
  std::vector<std::string> reports;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".csv") reports.push_back(entry.path().string());
  }
  return reports;
}

class BatchInMainDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.error();
    home.InstallShippedArchive();
    const std::string ini = home.File("Tallyroll.ini");
    WriteProfileText(ini, "mail", "server", server.address());
    WriteProfileText(ini, "mail", "fromAddress", "tallyroll@example.com");
    WriteProfileText(ini, "mail", "toAddress", "reader@example.com");
    WriteProfileText(ini, "mail", "name", "予想");
    WriteProfileText(ini, "mail", "security", "none");
    WriteProfileText(ini, "expectation", "count", "340");
    WriteProfileText(ini, "expectation", "range", "1696");
    WriteProfileText(ini, "command", "calcmode", "0");
    WriteProfileText(ini, "command", "mail1", "1");
  }
  void TearDown() override { SetPumpHook({}); }

  // Runs the application with `act` as what the user does on the open main dialog.
  void Run(std::function<void(CTallyrollDlg&)> act) {
    prompter.modal_actions.push_back([act](Dialog& d) {
      auto& main = static_cast<CTallyrollDlg&>(d);
      act(main);
      main.PressCancel();
    });
    RunTallyrollApp(prompter);
  }

  SmtpTestServer server;
  TempHome home;
  RecordingPrompter prompter;
};

TEST_F(BatchInMainDialog, AutomaticRunMailsTheLastTableFromTheWorkFolderReports) {
  std::vector<std::string> shown;
  std::vector<std::vector<int>> sequence_rows;  // what the sequence page shows afterwards
  std::string last_report;
  bool busy_after = true;
  Run([&](CTallyrollDlg& main) {
    main.UserSelectTab(ids::kMainTab, 2);
    BatchPage& page = main.batch_page();
    ASSERT_EQ(page.Check(kAutomaticRadio).check(), 1);
    page.UserClick(kRunButton);
    shown = page.List(kResultList).items();
    last_report = page.report_path();
    busy_after = main.Button(ids::kStopButton).enabled() || !page.window_enabled();
    for (int k = 1; k <= 7; ++k) {
      const ListBoxControl& list =
          main.views().sequence_page().page().List(ids::kSequenceLists[k - 1]);
      std::vector<int> row;
      for (const std::string& item : list.items()) row.push_back(SequenceRowNumber(item));
      sequence_rows.push_back(row);
    }
  });

  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "01.一等分析処理実行を開始....");
  EXPECT_EQ(shown[1], "02.一等分析処理実行を終了....");
  EXPECT_EQ(shown[shown.size() - 2], "メール送信しました");
  EXPECT_EQ(shown.back(), "計算終了....");
  EXPECT_FALSE(busy_after);

  // Three reports, all in the work folder; the last one read is the best-deletion report.
  const std::vector<std::string> reports = ReportsIn(WorkFolder());
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_EQ(last_report.rfind(WorkFolder() + "/", 0), 0u) << last_report;
  ASSERT_TRUE(FileExists(last_report));

  // One mail: the best-deletion table and the caution line.
  const auto messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const ReceivedMail mail = ReadReceivedMail(messages[0]);
  EXPECT_EQ(mail.subject, "2131回Loto6予想");
  ASSERT_EQ(mail.body.size(), 11u);
  EXPECT_EQ(mail.body[0], "６個数字分析（７個から６個に絞る）");
  EXPECT_EQ(mail.body.back(), kCaution);

  // The table is the best row of that report, read independently, with any gap.
  std::array<int, kMaxReportNumbers> numbers{};
  int count = 0, target = -1, units = -1, wins = -1;
  ASSERT_TRUE(SelectBestReportRow(last_report, numbers, count, target, units, wins));
  ASSERT_GT(count, 0);
  std::vector<int> positions(numbers.begin(), numbers.begin() + count);
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(mail.body[1], Format("過去340回中、%d回、%d口出現しています。", wins, units));
  EXPECT_EQ(mail.body[2], NumberListLine(" 結,", positions));
  // Its rows are the numbers of the coming draw's sequences at those positions.
  for (int m = 1; m <= 7; ++m) {
    std::vector<int> row;
    for (int p : positions) row.push_back(sequence_rows[m - 1].at(p - 1));
    EXPECT_EQ(mail.body[2 + m], NumberListLine(Format("%d予,", m), row)) << m;
  }
}

TEST_F(BatchInMainDialog, StoppingAnAnalysisDeletesItsReportAndSendsNoMail) {
  std::vector<std::string> shown;
  std::string stopped_report;
  bool stop_enabled_after = true;
  Run([&](CTallyrollDlg& main) {
    main.UserSelectTab(ids::kMainTab, 2);
    BatchPage& page = main.batch_page();
    // 計算中止 a few evaluations into the past-winning report (it is written beside its name
    // and only put in place when the run completes).
    int pumps = 0;
    SetPumpHook([&] {
      if (page.report_path().empty() || !main.Button(ids::kStopButton).enabled()) return;
      if (main.flags().ReportFileOpen && ++pumps == 3) {
        main.UserClick(ids::kStopButton);
        SetPumpHook({});
      }
    });
    page.UserClick(kRunButton);
    shown = page.List(kResultList).items();
    stopped_report = page.report_path();
    stop_enabled_after = main.Button(ids::kStopButton).enabled();
  });

  EXPECT_EQ(shown, (std::vector<std::string>{"01.一等分析処理実行を開始....", "計算中止...."}));
  ASSERT_FALSE(stopped_report.empty());
  EXPECT_FALSE(FileExists(stopped_report));
  EXPECT_TRUE(ReportsIn(WorkFolder()).empty());
  EXPECT_TRUE(server.Messages().empty());
  EXPECT_FALSE(stop_enabled_after);
}

}  // namespace
}  // namespace tallyroll
