// The main window's status bar and captions: a rewrite by the checks of the parameter edits is
// said there, and a restart (new draws, an import) shows the new dialog's texts, not the old.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/qt_prompter.h"
#include "gui_test_support.h"
#include "platform/profile.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

QString StatusOf(DialogWindow& window) {
  return window.status_bar()->currentMessage();
}

TEST(MainWindowStatus, AnEditRewrittenByTheChecksSaysSo) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  QString after_rewrite, after_kept, range_shown;
  WhenMainWindowReady([&](DialogWindow& window) {
    auto* count = qobject_cast<QLineEdit*>(window.view()->WidgetFor(ids::kCountEdit));
    FocusWidget(count);
    count->selectAll();
    TypeText(&window, QStringLiteral("99999"));
    FocusWidget(window.view()->WidgetFor(ids::kBaseEdit));  // leaving the edit runs the checks
    after_rewrite = StatusOf(window);
    range_shown = qobject_cast<QLineEdit*>(window.view()->WidgetFor(ids::kRangeEdit))->text();
    // A check that keeps what was typed takes the notice away.
    FocusWidget(window.view()->WidgetFor(ids::kRangeEdit));
    FocusWidget(window.view()->WidgetFor(ids::kCountEdit));
    after_kept = StatusOf(window);
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  EXPECT_EQ(range_shown, QStringLiteral("1"));
  EXPECT_TRUE(after_rewrite.contains(QStringLiteral("入力値を直しました")))
      << after_rewrite.toStdString();
  EXPECT_TRUE(after_rewrite.contains(QStringLiteral("対象の抽選回数 99999 → ")))
      << after_rewrite.toStdString();
  EXPECT_TRUE(after_rewrite.contains(QStringLiteral("個数計算範囲 ")))
      << after_rewrite.toStdString();
  EXPECT_FALSE(after_kept.contains(QStringLiteral("入力値を直しました")))
      << after_kept.toStdString();
}

TEST(MainWindowStatus, ARestartShowsTheNewDialogsTexts) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  QString before, after, caption_after, expected_after, expected_caption;
  int runs = 0;
  std::function<void(DialogWindow&)> act = [&](DialogWindow& window) {
    if (++runs == 1) {
      window.dialog().UserSetText(ids::kRangeEdit, "30");
      window.ShowOutcome(QStringLiteral("取り込みました"));
      before = StatusOf(window);
      WhenMainWindowReady(act);
      window.view()->Act([](Dialog& d) { d.EndDialog(kEndRestart); });
      return;
    }
    after = StatusOf(window);
    expected_after = QString::fromStdString(window.dialog().StatusText());
    caption_after = qobject_cast<QLabel*>(window.view()->WidgetFor(ids::kPositionCaption))->text();
    expected_caption = QString::fromStdString(window.dialog().Static(ids::kPositionCaption).text());
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  };
  // The settings select three positions: the caption counts them from the start.
  for (int i : {3, 9, 30})
    WriteProfileText(home.File("Tallyroll.ini"), "expectation", "select" + std::to_string(i), "1");
  WhenMainWindowReady(act);
  RunTallyrollApp(prompter);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(caption_after, QStringLiteral("3選択"));
  EXPECT_TRUE(before.contains(QStringLiteral("取り込みました")));
  EXPECT_EQ(after, expected_after);
  EXPECT_EQ(caption_after, expected_caption);
}

}  // namespace
}  // namespace tallyroll
