// The 検証 dialog on the offscreen platform: a run on the worker thread fills the summary and
// the chart, 中止 keeps what is done, and その他 → 検証... opens it from the main window.
#include "gui/verify_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "verify/verify_report.h"

namespace tallyroll {
namespace {

// Drives the dialog through its own buttons while the test thread pumps Qt events, so that a run
// on the worker can report back. Each test starts from these parameters, changes its own copy
// where needed, and reads the outcome from the labels, the progress bar and the charts' paint
// counters. After a run is started, WaitForEnd has to succeed before the summary is read.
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
  // Events must be pumped here, because the dialog lives on this thread and could not react to the
  // worker if the loop merely slept. An idle worker is not enough: the run button must be enabled
  // again too.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 60000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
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

  // The expected summary comes from running the same verification directly, with test_draws set to
  // the 60 entered in the box.
  VerifyParams params = CurrentParams();
  params.test_draws = 60;
  const VerifyResult expected = RunVerification(history, params);
  EXPECT_EQ(dialog.summary_label()->text().toStdString(), SummarySentence(expected));
  // 420 tickets over 60 draws is 7 tickets per draw.
  EXPECT_TRUE(dialog.summary_label()->text().startsWith(QStringLiteral("60回で420枚、5等 ")));
  EXPECT_EQ(dialog.progress_bar()->value(), 60);

  // grab() renders the widget at once, so the paint counter is filled before it is read, without
  // waiting for a paint event.
  dialog.profit_chart()->grab();
  EXPECT_EQ(dialog.profit_chart()->painted_points(), 60);
  dialog.tabs()->setCurrentIndex(1);
  dialog.frequency_chart()->grab();
  EXPECT_EQ(dialog.frequency_chart()->painted_bars(), 43);

  // The pictures of the README: TALLYROLL_VERIFY_SCREENSHOT=docs/verify (both tabs).
  if (const char* shot = std::getenv("TALLYROLL_VERIFY_SCREENSHOT")) {
    // A value of docs/verify gives docs/verify-profit.png for tab 0 and docs/verify-frequency.png
    // for tab 1.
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
  dialog.draws_box()->setValue(1500);
  Click(dialog.run_button());
  EXPECT_TRUE(dialog.stop_button()->isEnabled());
  EXPECT_FALSE(dialog.run_button()->isEnabled());
  QElapsedTimer timer;
  timer.start();
  // Waits for two finished draws so that the stopped run has something to keep; the check for at
  // least 2 below depends on it. After 30 seconds the loop gives up and that check decides.
  while (dialog.progress_bar()->value() < 2 && timer.elapsed() < 30000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  Click(dialog.stop_button());
  ASSERT_TRUE(WaitForEnd(dialog));
  const QString summary = dialog.summary_label()->text();
  EXPECT_TRUE(summary.contains(QStringLiteral("中止"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("1500回のうち完了した"))) << summary.toStdString();
  // Takes the text before the first 回で as the count; if it is not a number, toInt() gives 0 and
  // the lower bound fails.
  const int done = summary.section(QStringLiteral("回で"), 0, 0).toInt();
  EXPECT_GE(done, 2);
  EXPECT_LT(done, 1500);
  dialog.profit_chart()->grab();
  EXPECT_EQ(dialog.profit_chart()->painted_points(), done);
}

TEST(VerifyDialog, RefusesParametersThatCannotRun) {
  TestApp();
  VerifyParams params = CurrentParams();
  // Three positions instead of the required six, so the click must end in a message with no run
  // started.
  params.selection = MaskOfPositions({1, 2, 3});
  VerifyDialog dialog(ShippedHistory(), params);
  dialog.show();
  Click(dialog.run_button());
  EXPECT_FALSE(dialog.running());
  EXPECT_EQ(dialog.summary_label()->text().toStdString(),
            "選択はちょうど6つの位置にしてください。");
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
    // Queued before trigger(), because the modal dialog holds control until it closes; this
    // callback is what inspects and rejects it.
    Later(
        [&] {
          auto* dialog = qobject_cast<VerifyDialog*>(QApplication::activeModalWidget());
          opened = dialog != nullptr;
          // Without a dialog, opened stays false and the check after the run reports it, instead
          // of a null pointer being used here.
          if (!dialog) return;
          for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("選択 "))) conditions = label->text();
          }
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
