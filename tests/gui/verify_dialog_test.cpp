// The 検証 dialog on the offscreen platform: a run on the worker thread fills the summary and
// the chart, 中止 keeps what is done, and その他 → 検証... opens it from the main window.
#include "gui/verify_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>

#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/qt_prompter.h"
#include "gui/verify_charts.h"
#include "gui_test_support.h"
#include "platform/fileio.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "verify/profit_chart.h"
#include "verify/verify_report.h"

namespace tallyroll {
namespace {

// Test count and method are left at the VerifyParams defaults, so a test that needs other values
// sets them on its copy or in the dialog's boxes.
VerifyParams CurrentParams() {
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.count = 100;
  params.width = 100;
  params.base = 0;
  return params;
}

// Lets the events run until the worker has reported its end, for at most a minute.
bool WaitForEnd(VerifyDialog& dialog) {
  // The pass limit of 5 ms lets both conditions be looked at again quickly while events keep
  // coming. A worker that never reports makes this return false after 60000 ms, so the caller's
  // ASSERT fails instead of the test hanging.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 60000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Both must hold: the run is over and the dialog has given the run button back, so the
    // summary, charts and buttons can be read afterwards.
    if (!dialog.running() && dialog.run_button()->isEnabled()) return true;
  }
  return false;
}

TEST(VerifyDialog, ARunShowsTheSummaryAndPaintsAPointPerDrawAndABarPerNumber) {
  TestApp();
  const DrawTable& history = ShippedHistory();
  VerifyDialog dialog(history, CurrentParams());
  dialog.show();
  EXPECT_EQ(dialog.draws_box()->value(), 52);
  EXPECT_FALSE(dialog.stop_button()->isEnabled());
  dialog.draws_box()->setValue(60);
  Click(dialog.run_button());
  ASSERT_TRUE(WaitForEnd(dialog));

  // The same verification is run directly, without the dialog, as the expected result. Only the
  // draw count differs from what the dialog was opened with, so it has to match the 60 set in the
  // box.
  VerifyParams params = CurrentParams();
  params.test_draws = 60;
  const VerifyResult expected = RunVerification(history, params);
  ASSERT_TRUE(dialog.result().has_value());
  // Compared for equality, not closeness: the same history and parameters must give the same
  // result on the worker thread as here.
  EXPECT_EQ(dialog.result()->totals.p_value, expected.totals.p_value);
  const QString summary = dialog.summary_label()->text();
  for (const SummaryRow& row : SummaryRows(expected)) {
    // The label holds HTML, so a row label is looked for in its escaped form; one with "<" in it
    // would stand there as "&lt;".
    EXPECT_TRUE(summary.contains(QString::fromStdString(row.label).toHtmlEscaped())) << row.label;
  }
  // 420 tickets over 60 draws are 7 for each draw.
  EXPECT_TRUE(summary.contains(QStringLiteral("60回 (420枚)"))) << summary.toStdString();
  EXPECT_FALSE(summary.contains(QStringLiteral("p = "))) << summary.toStdString();
  EXPECT_EQ(dialog.progress_bar()->value(), 60);
  EXPECT_TRUE(dialog.save_button()->isEnabled());
  EXPECT_TRUE(dialog.copy_button()->isEnabled());
  // The upper end is one less than the 2130 draws of the history, so at least one draw stays
  // before the first one tested.
  EXPECT_EQ(dialog.draws_range_label()->text(), QStringLiteral("(1〜2129回)"));

  // grab() paints the widget at once, and the chart counts its points while painting. Without it
  // the count could be that of an earlier paint.
  dialog.profit_chart()->grab();
  EXPECT_EQ(dialog.profit_chart()->painted_points(), 60);
  dialog.tabs()->setCurrentIndex(1);
  dialog.frequency_chart()->grab();
  EXPECT_EQ(dialog.frequency_chart()->painted_bars(), 43);
  EXPECT_EQ(dialog.frequency_chart()->painted_legend(), 3);

  // The pictures of the README: TALLYROLL_VERIFY_SCREENSHOT=docs/verify (both tabs).
  if (const char* shot = std::getenv("TALLYROLL_VERIFY_SCREENSHOT")) {
    // With docs/verify as the value the files are docs/verify-profit.png and
    // docs/verify-frequency.png. The events run after each change of tab so that the page is laid
    // out before it is grabbed.
    for (int tab : {0, 1}) {
      dialog.tabs()->setCurrentIndex(tab);
      QApplication::processEvents();
      const QString path = QString::fromUtf8(shot) + (tab == 0 ? "-profit.png" : "-frequency.png");
      EXPECT_TRUE(dialog.grab().save(path, "PNG"));
    }
  }
}

TEST(VerifyDialog, StopKeepsTheDrawsDoneAndSaysSo) {
  TestApp();
  const DrawTable& history = ShippedHistory();
  VerifyParams params = CurrentParams();
  params.count = 1000;
  params.width = 200;
  VerifyDialog dialog(history, params);
  dialog.show();
  dialog.method_box()->setCurrentIndex(1);  // best: long enough to be stopped
  // 2130 - 1500 = 630 draws come before the first one tested, more than the range of 200, so this
  // run is not refused.
  dialog.draws_box()->setValue(1500);
  Click(dialog.run_button());
  EXPECT_TRUE(dialog.stop_button()->isEnabled());
  EXPECT_FALSE(dialog.run_button()->isEnabled());
  QElapsedTimer timer;
  timer.start();
  // Stopping waits for two finished draws, so that there is a partial result to keep; the time
  // limit ends the wait if progress stalls.
  while (dialog.progress_bar()->value() < 2 && timer.elapsed() < 30000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  Click(dialog.stop_button());
  ASSERT_TRUE(WaitForEnd(dialog));
  const QString summary = dialog.summary_label()->text();
  EXPECT_TRUE(summary.contains(QStringLiteral("中止"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("1500回のうち完了した"))) << summary.toStdString();
  ASSERT_TRUE(dialog.result().has_value());
  // The worker may finish more draws between the last look at the progress bar and the stop, so
  // the exact number is taken from the result. Summary and chart must agree with it, and it must
  // lie between 2 and 1499.
  const int done = dialog.result()->totals.draws;
  EXPECT_TRUE(summary.contains(QStringLiteral("完了した%1回分").arg(done)));
  EXPECT_GE(done, 2);
  EXPECT_LT(done, 1500);
  dialog.profit_chart()->grab();
  EXPECT_EQ(dialog.profit_chart()->painted_points(), done);
}

// A refused run leaves nothing of the run before it: no chart, no progress, no result to save.
TEST(VerifyDialog, ARefusedRunClearsTheChart) {
  TestApp();
  VerifyDialog dialog(ShippedHistory(), CurrentParams());
  dialog.show();
  dialog.draws_box()->setValue(5);
  Click(dialog.run_button());
  ASSERT_TRUE(WaitForEnd(dialog));
  dialog.profit_chart()->grab();
  // These two show that there is something to clear; without them the zeros after the refused run
  // would prove nothing.
  ASSERT_EQ(dialog.profit_chart()->painted_points(), 5);
  ASSERT_EQ(dialog.progress_bar()->value(), 5);

  // The method that chooses again cannot run with a window wider than the draws allow.
  dialog.draws_box()->setValue(2129);
  // Testing 2129 of the 2130 draws leaves 1 before the first, and the range of 100 is not below 1.
  // The refusal comes with the click, with no worker to wait for.
  Click(dialog.run_button());
  EXPECT_FALSE(dialog.running());
  EXPECT_EQ(dialog.summary_label()->text().toStdString(),
            "個数計算範囲は最初の検証回より前の抽選の数 (1) 未満にしてください。");
  dialog.profit_chart()->grab();
  EXPECT_EQ(dialog.profit_chart()->painted_points(), 0);
  EXPECT_EQ(dialog.progress_bar()->value(), 0);
  EXPECT_FALSE(dialog.result().has_value());
  EXPECT_FALSE(dialog.save_button()->isEnabled());
}

// 保存 writes the chart as PNG and SVG and the table as the command line's CSV; Esc does not
// throw an unsaved result away without asking; every run is counted in the log.
TEST(VerifyDialog, SavesCopiesAndKeepsTheResultUntilTheUserLetsItGo) {
  TestApp();
  TempHome home;
  const std::string log = home.File("Data/verify.log");
  VerifyDialog dialog(ShippedHistory(), CurrentParams(), log);
  dialog.show();
  dialog.draws_box()->setValue(8);
  Click(dialog.run_button());
  ASSERT_TRUE(WaitForEnd(dialog));
  ASSERT_TRUE(dialog.result().has_value());
  EXPECT_TRUE(dialog.summary_label()->text().contains(QStringLiteral("検証の回数")));
  EXPECT_TRUE(IsRegularFile(log));

  // Esc asks; "no" keeps the window and its result.
  bool asked = false;
  // Both steps are queued before the events run. The question box is modal and holds up the key
  // press until it is answered, so the answer has to come from a second, later callback.
  Later([&] { PressKey(&dialog, Qt::Key_Escape); });
  Later(
      [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        asked = box != nullptr;
        if (box) box->button(QMessageBox::No)->click();
      },
      200);
  // Longer than the delay of 200 above, so the box has been answered before the checks.
  Spin(500);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.result().has_value());

  ASSERT_TRUE(dialog.SaveTo(QString::fromStdString(home.File("v.png"))));
  const std::string png = *ReadFileBytes(home.File("v.png"));
  // A PNG file starts with one byte that is not text, followed by the letters PNG, hence the
  // offset of 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(home.File("v.png"))));
  EXPECT_EQ(image.size(), QSize(800, 500));
  ASSERT_TRUE(dialog.SaveTo(QString::fromStdString(home.File("v.svg"))));
  EXPECT_EQ(*ReadFileBytes(home.File("v.svg")), ProfitChartSvg(*dialog.result()));
  ASSERT_TRUE(dialog.SaveTo(QString::fromStdString(home.File("v.csv"))));
  ASSERT_TRUE(WriteCsvFile(home.File("cli.csv"), *dialog.result()));
  EXPECT_EQ(*ReadFileBytes(home.File("v.csv")), *ReadFileBytes(home.File("cli.csv")));
  // The ending of the name picks the format; an unknown one is refused and leaves no file behind.
  EXPECT_FALSE(dialog.SaveTo(QString::fromStdString(home.File("v.txt"))));
  EXPECT_FALSE(FileExists(home.File("v.txt")));

  Click(dialog.copy_button());
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  // The copied text carries both the summary and the table: the first string is from a summary
  // row, the second from the table's header line.
  EXPECT_TRUE(copied->text().contains(QStringLiteral("当選枚数の確率")));
  EXPECT_TRUE(copied->text().contains(QStringLiteral("回,日付,位置1")));

  // Saved: Esc closes without a question.
  PressKey(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(VerifyDialog, OpensFromTheMenuWithTheMainWindowsParameters) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  InstallVerifyWindow();
  QString conditions;
  bool opened = false;
  WhenMainWindowReady([&](DialogWindow& window) {
    window.dialog().Edit(1066).SetText("123");
    QAction* verify = FindMenuItem(window.menu_bar(), QStringLiteral("検証..."));
    ASSERT_NE(verify, nullptr);
    // Queued before the trigger, which opens a modal dialog and returns only once that is closed.
    Later(
        [&] {
          auto* dialog = qobject_cast<VerifyDialog*>(QApplication::activeModalWidget());
          opened = dialog != nullptr;
          if (!dialog) return;
          // The conditions label is found by how its text begins. The text is copied out because
          // the dialog is gone when it is checked.
          for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("選択 "))) conditions = label->text();
          }
          // No run was made here, so there is no unsaved result to ask about.
          dialog->reject();
        },
        200);
    verify->trigger();
    // The range was changed for the test only: leave without the question about saving.
    window.view()->Act([](Dialog& dialog) { dialog.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(conditions.contains(QStringLiteral("個数計算範囲 123"))) << conditions.toStdString();
}

}  // namespace
}  // namespace tallyroll
