// 最新データ取得 from the window's menu against a server that stalls: the downloads run off
// the GUI thread, so the window keeps drawing and answering, the progress window shows the
// fetch, and 中止 ends it at once without touching the history.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>

#include "app/tallyroll_app.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui/task_progress_window.h"
#include "gui_test_support.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "retrieval/retrieve_latest_results.h"
#include "support/http_server.h"
#include "support/official_files.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Matches the object name and visibility, because topLevelWidgets() also lists hidden windows.
// Null means that no progress window is up at this moment.
QWidget* ProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == kTaskProgressObjectName && w->isVisible()) return w;
  }
  return nullptr;
}

// An event filter that counts the Paint events of the widget it is installed on. It hands each
// event on to the base class, which does not swallow it, so the watched window still draws.
class CountPaints : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// The stop is pressed by a timer 1.5 s into the fetch, while trigger() has not yet returned. The
// callbacks only fill `seen`; the expectations run after the application has ended, so a failed
// one cannot leave a window open.
TEST(FetchWindow, StaysResponsiveAgainstAStallingServerAndStopsAtTheStopButton) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  // Taken before any fetch, as the state the stopped fetch must leave behind.
  const std::string archive_before = ReadFileBytes(home.File("loto6.arc")).value();
  std::filesystem::create_directories(home.File("www"));
  TestHttpServer server(home.File("www"));
  server.SetDefaultMode(TestHttpServer::Mode::kStall);  // every source hangs mid-answer
  const std::string ini = home.File("Tallyroll.ini");
  // The profile has to point the sources at the local server before RunTallyrollApp starts.
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "official", server.Url("/csv/")));
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "csv", server.Url("/all.csv")));
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "host", server.host()));
  FixClock(CivilTime{2026, 12, 18, 12, 0, 0});
  QtPrompter prompter;

  struct Seen {
    bool action_found = false, progress_shown = false, stop_found = false;
    QString label, message, caption;
    int ticks_before_stop = 0, paints_before_stop = 0;
    // -1 means never measured. If no message box came after the stop, stop_to_end_ms stays -1 and
    // the EXPECT_GE against 0 below fails.
    qint64 fetch_ms = -1, stop_to_end_ms = -1;
  } seen;
  int ticks = 0;
  CountPaints painted;
  // Stays invalid until the stop button is clicked, which is how the answering timer tells a box
  // after the stop from one before it.
  QElapsedTimer since_stop;

  WhenMainWindowReady([&](DialogWindow& window) {
    QAction* fetch = FindMenuItem(window.menu_bar(), QStringLiteral("最新データ取得"));
    seen.action_found = fetch != nullptr;
    if (fetch) {
      // A redraw asked for every 20 ms, and counted: it only happens while the loop runs.
      window.installEventFilter(&painted);
      QTimer ticker;
      QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        window.update();
      });
      ticker.start(20);
      // Queued before trigger(), since that call comes back only when the fetch is over. Whatever
      // must happen during the fetch has to be waiting in the event loop by then.
      Later(
          [&] {
            // Both counts are copied before the click, so that they cover only the stalled time
            // and not the closing of the windows.
            seen.ticks_before_stop = ticks;
            seen.paints_before_stop = painted.paints;
            QWidget* progress = ProgressWindow();
            seen.progress_shown = progress != nullptr;
            if (!progress) return;
            seen.caption = progress->windowTitle();
            if (auto* label = progress->findChild<QLabel*>()) seen.label = label->text();
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
              if (button->text() != QString::fromUtf8(kTaskStopButtonText)) continue;
              seen.stop_found = true;
              // Started before the click, so that the time the click itself takes is measured too.
              since_stop.start();
              Click(button);
            }
          },
          1500);
      // The outcome's message box, answered when it comes.
      QTimer answer;
      // The message box runs its own event loop inside trigger(), so only a timer can answer it.
      // Polling every 50 ms adds up to about that much to the measured stop time.
      QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          if (since_stop.isValid()) seen.stop_to_end_ms = since_stop.elapsed();
          seen.message = box->text();
          box->button(QMessageBox::Ok)->click();
        }
      });
      answer.start(50);
      QElapsedTimer took;
      took.start();
      fetch->trigger();  // returns when the fetch has ended and its message was answered
      seen.fetch_ms = took.elapsed();
      window.removeEventFilter(&painted);
    }
    // Outside the `if`, so that the application ends even when the menu item was not found.
    window.dialog().EndDialog(kIdCancel);
    SyncOpenWindows();
  });
  RunTallyrollApp(prompter);
  FixClock(std::nullopt);

  ASSERT_TRUE(seen.action_found);
  EXPECT_TRUE(seen.progress_shown);
  EXPECT_EQ(seen.caption, QString::fromUtf8(kFetchCaption));
  EXPECT_EQ(seen.label.toStdString(), "一覧 loto6.csv");
  EXPECT_TRUE(seen.stop_found);
  // 1.5 s of a stalled download: about 75 ticks and as many redraws when nothing blocks.
  EXPECT_GE(seen.ticks_before_stop, 30);
  // Lower than the tick limit because Qt may merge several update() calls into one paint.
  EXPECT_GE(seen.paints_before_stop, 10);
  EXPECT_EQ(seen.message, QString::fromUtf8(kFetchStoppedMessage));
  EXPECT_GE(seen.stop_to_end_ms, 0);
  EXPECT_LT(seen.stop_to_end_ms, 3000) << "中止 must not wait for the stalled download";
  // Covers the 1500 ms before the stop, the stop itself and the answering of the box.
  EXPECT_LT(seen.fetch_ms, 10000);
  // Compared inside EXPECT_TRUE, so that a mismatch does not print the bytes of both archives.
  EXPECT_TRUE(ReadFileBytes(home.File("loto6.arc")).value() == archive_before);
}

// Here the server answers, and the application opens a second main window on the extended history.
// The first callback therefore registers another one for that window before it returns.
TEST(FetchWindow, AFetchSaysWhatItAddedAndTheRestartedWindowKeepsItInTheStatusBar) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  std::filesystem::create_directories(home.File("www/csv"));
  TestHttpServer server(home.File("www"));
  // Draw 2131, made up for the test, after the shipped 2130 of 20 August 2026.
  DrawRecord draw;
  draw.number = 2131;
  draw.date = DrawDateOf(2026, 8, 24);
  draw.main = {5, 13, 15, 23, 27, 42};
  draw.bonus = 16;
  draw.units = {1, 6, 239, 12129, 196521};
  draw.prize = {471702200, 11912400, 322900, 6700, 1000};
  ASSERT_TRUE(WriteFileAtomically(home.File("www/csv/loto6.csv"), OfficialListFile({draw})));
  // The draw file's name ends in the draw number, 2131, and goes with draw.number above.
  ASSERT_TRUE(WriteFileAtomically(home.File("www/csv/A1022131.CSV"), OfficialDrawFile(draw)));
  const std::string ini = home.File("Tallyroll.ini");
  // Only this source is asked, and the expected message names it in its second line.
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "sources", "official"));
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "official", server.Url("/csv/")));
  FixClock(CivilTime{2026, 12, 18, 12, 0, 0});
  QtPrompter prompter;

  QString message, status;
  bool restarted = false;
  WhenMainWindowReady([&](DialogWindow& window) {
    QAction* fetch = FindMenuItem(window.menu_bar(), QStringLiteral("最新データ取得"));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        message = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
    answer.start(50);
    if (fetch) fetch->trigger();
    // If the fetch has already ended the dialog, its end code must stand. Cancelling is only for a
    // fetch that left the window open, which would otherwise keep the application running.
    if (!window.dialog().ended()) window.dialog().EndDialog(kIdCancel);
    SyncOpenWindows();
    // The window the new history opens in.
    WhenMainWindowReady([&](DialogWindow& again) {
      restarted = true;
      // Without a status bar `status` stays empty and the search for the message below fails.
      if (again.status_bar()) status = again.status_bar()->currentMessage();
      again.dialog().EndDialog(kIdCancel);
      SyncOpenWindows();
    });
  });
  RunTallyrollApp(prompter);
  FixClock(std::nullopt);

  EXPECT_EQ(message.toStdString(), "第2131回の 1 回分を追加しました\n取得元: official 第2131回");
  ASSERT_TRUE(restarted);
  // The status bar needs to contain only the first line of the message, so this is a search and
  // not a comparison.
  EXPECT_NE(status.toStdString().find("第2131回の 1 回分を追加しました"), std::string::npos)
      << status.toStdString();
}

}  // namespace
}  // namespace tallyroll
