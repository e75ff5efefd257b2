// The real main window on a temporary home with the shipped history: it loads, the navigation
// buttons move the analysis window, the widgets show what the dialog holds, Enter stays in the
// window and 保存して終了 ends the program with the settings saved.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui/tab_frame.h"
#include "gui_test_support.h"
#include "platform/dialog.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// The rows as the view's model displays them. A null widget or one that is no QListView gives an
// empty list, which would equal an empty model list; the tests therefore also check that there are
// rows.
QStringList WidgetRows(QWidget* widget) {
  QStringList rows;
  auto* view = qobject_cast<QListView*>(widget);
  if (!view) return rows;
  for (int i = 0; i < view->model()->rowCount(); ++i) {
    rows << view->model()->index(i, 0).data().toString();
  }
  return rows;
}

// The same rows as the dialog holds them, converted from UTF-8 so that they compare directly with
// what WidgetRows returns.
QStringList ModelRows(const ListBoxControl& list) {
  QStringList rows;
  for (const std::string& item : list.items()) rows << QString::fromStdString(item);
  return rows;
}

TEST(MainWindow, LoadsTheShippedHistoryNavigatesAndSavesOnEnter) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;

  // Filled while the program runs and checked after it has ended. The flags start at the value
  // that fails: stop_enabled_after begins true and is expected false, the others begin false and
  // are expected true, so a step that was not reached shows up.
  struct Seen {
    QString caption, target_after_load, after_previous, after_next, after_first, after_last;
    int draw_rows = 0;
    bool draw_rows_match = false, sequence_rows_match = false, sequence_page_visible = false;
    bool deletion_page_shown = false, sequence_page_hidden = false;
    int picked = 0;
    QString picked_caption;
    QStringList results;
    bool results_match = false, calculate_enabled_after = false, stop_enabled_after = true;
    bool open_after_enter = false;
  } seen;

  // A function of its own because a failed ASSERT returns from the function it stands in: it
  // leaves this lambda, and the caller still goes on to end the program. Inside the caller it
  // would skip that and leave RunTallyrollApp waiting.
  auto explore = [&](DialogWindow& ready) {
    DialogWindow* window = &ready;
    Dialog& main = window->dialog();
    DialogView* view = window->view();
    auto target = [&] { return qobject_cast<QPushButton*>(view->WidgetFor(1000))->text(); };
    seen.caption = window->windowTitle();
    seen.target_after_load = target();

    seen.draw_rows = static_cast<int>(WidgetRows(view->WidgetFor(1028)).size());
    seen.draw_rows_match = WidgetRows(view->WidgetFor(1028)) == ModelRows(main.List(1028));

    // Guards the access to children()[0] below.
    ASSERT_GE(main.children().size(), 4u);
    Dialog& sequence_page = *main.children()[0].dialog;
    DialogView* sequence_view = view->PageView(sequence_page);
    ASSERT_NE(sequence_view, nullptr);
    seen.sequence_page_visible = sequence_view->isVisible();
    const ListBoxControl& first_sequence = sequence_page.List(1002);
    seen.sequence_rows_match =
        first_sequence.count() > 0 &&
        WidgetRows(sequence_view->WidgetFor(1002)) == ModelRows(first_sequence);

    Click(view->WidgetFor(1017));  // <--
    // Click delivers its events before it returns, so the caption can be read at once. The target
    // goes from 2131 to 2130, back to 2131, to an early draw and again to 2131.
    seen.after_previous = target();
    Click(view->WidgetFor(1018));  // ++>
    seen.after_next = target();
    Click(view->WidgetFor(1026));  // <<
    seen.after_first = target();
    Click(view->WidgetFor(1027));  // >>
    seen.after_last = target();

    // 計算 scores the picked positions over the past draws into 計算結果.
    auto* positions = qobject_cast<QListView*>(view->WidgetFor(1021));
    // Ctrl makes each click add its row to the selection instead of replacing it, so eight clicks
    // leave eight rows picked and the caption reads "8選択".
    for (int row : {0, 1, 2, 3, 4, 5, 6, 7}) ClickRow(positions, row, Qt::ControlModifier);
    seen.picked = static_cast<int>(main.List(1021).SelCount());
    seen.picked_caption = qobject_cast<QLabel*>(view->WidgetFor(1034))->text();
    Click(view->WidgetFor(1020));
    // Read straight after the click, so the scoring must be complete when Click returns. The
    // button states below confirm it: 1020 is enabled again and 1033 is not.
    seen.results = WidgetRows(view->WidgetFor(1038));
    seen.results_match = seen.results == ModelRows(main.List(1038));
    seen.calculate_enabled_after = view->WidgetFor(1020)->isEnabled();
    seen.stop_enabled_after = view->WidgetFor(1033)->isEnabled();

    // The fourth tab, 削除数字, shows its page instead of the sequence page.
    QTabBar* tabs = qobject_cast<TabFrame*>(view->WidgetFor(1067))->tab_bar();
    // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the frame
    // around it. Index 3 is the fourth tab.
    ClickAt(tabs, tabs->tabRect(3).center());
    for (const Dialog::Child& child : main.children()) {
      // The page is found by its template id and not by its place among the children. If none has
      // it, deletion_page_shown stays false and the test fails.
      if (child.dialog->template_id() == 130) {
        seen.deletion_page_shown = view->PageView(*child.dialog)->isVisible();
      }
    }
    seen.sequence_page_hidden = !sequence_view->isVisible();
  };
  WhenMainWindowReady([&](DialogWindow& window) {
    explore(window);
    // Whatever failed above, the run ends: Enter stays in the window, 保存して終了 saves.
    FocusWidget(window.view()->WidgetFor(1062));
    PressKey(&window, Qt::Key_Return);
    // Must be read before the menu item is triggered, because that ends the dialog itself.
    seen.open_after_enter = !window.dialog().ended();
    EXPECT_TRUE(TriggerMenuItem(window, QStringLiteral("保存して終了")));
  });
  // Blocks until the main dialog ends; the lambda above runs from a timer inside this call.
  EXPECT_EQ(RunTallyrollApp(prompter), kIdOk);

  EXPECT_EQ(seen.caption, "NUMERALIA");
  EXPECT_EQ(seen.target_after_load, "2131") << "the coming draw N + 1";
  EXPECT_GE(seen.draw_rows, 2130);
  EXPECT_TRUE(seen.draw_rows_match);
  EXPECT_TRUE(seen.sequence_page_visible);
  EXPECT_TRUE(seen.sequence_rows_match);
  EXPECT_EQ(seen.after_previous, "2130");
  EXPECT_EQ(seen.after_next, "2131");
  EXPECT_LT(seen.after_first.toInt(), 2130);
  EXPECT_GT(seen.after_first.toInt(), 0);
  EXPECT_EQ(seen.after_last, "2131");
  EXPECT_EQ(seen.picked, 8);
  EXPECT_EQ(seen.picked_caption, "8選択");
  EXPECT_FALSE(seen.results.isEmpty());
  EXPECT_TRUE(seen.results_match);
  EXPECT_TRUE(seen.calculate_enabled_after);
  EXPECT_FALSE(seen.stop_enabled_after);
  EXPECT_TRUE(seen.deletion_page_shown);
  EXPECT_TRUE(seen.sequence_page_hidden);
  EXPECT_TRUE(seen.open_after_enter) << "Enter in an edit does not end the program";
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(home.File("Tallyroll.ini"))))
      << "OK saves the settings";
}

TEST(MainWindow, SequenceListsCutTheWidenedNumbersOffWithoutScrolling) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  {
    // The block closes the stream, so the setting is on disk before the program starts and reads
    // it.
    std::ofstream ini(home.File("Tallyroll.ini"));
    ini << "[option]\nMinValue3=1\n";  // 当選番号のみ表示
  }
  QtPrompter prompter;

  // scroll_range and scroll_bar_visible start at failing values. The widths start at 0, which
  // would pass, so the two lines are asserted non-empty before the widths are compared.
  struct Seen {
    QString hit_line, wide_line;
    int viewport = 0, hit_width = 0, wide_hidden_from = 0, row_width = 0, scroll_range = -1;
    bool scroll_bar_visible = true;
  } seen;
  WhenMainWindowReady([&](DialogWindow& window) {
    DialogView* view = window.view();
    Click(view->WidgetFor(1017));  // <--: the target draw exists, so the lines are widened
    Dialog& sequence_page = *window.dialog().children()[0].dialog;
    const ListBoxControl& list = sequence_page.List(1002);
    for (int i = 0; i < list.count(); ++i) {
      const QString line = QString::fromStdString(list.item(i));
      // Takes the first selected line as the hit, and as the widened line the first unselected one
      // of 12 characters. Either stays empty when the list has no such line.
      if (list.IsSelected(i) && seen.hit_line.isEmpty()) seen.hit_line = line;
      if (line.size() == 12 && !list.IsSelected(i) && seen.wide_line.isEmpty()) {
        seen.wide_line = line;
      }
    }
    auto* widget = qobject_cast<QListView*>(view->PageView(sequence_page)->WidgetFor(1002));
    const QFontMetrics metrics(widget->font());
    // Item text starts this far into its row, as the item delegate lays it out.
    const int margin =
        widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    seen.viewport = widget->viewport()->width();
    // Where the hit's text ends, counted from the left edge of the row: it must lie within the
    // viewport for the line to be fully readable.
    seen.hit_width = margin + metrics.horizontalAdvance(seen.hit_line);
    // The number of a widened line starts after its last '|' and the padding.
    const int digit = static_cast<int>(
        seen.wide_line.indexOf(QRegularExpression("[0-9]"), seen.wide_line.lastIndexOf('|')));
    // Measures the text in front of the number. In a line like "ab|  7" the last '|' is at 2 and
    // the digit at 5, so the width of "ab|  " is taken. If that reaches the viewport's edge, the
    // number starts outside and nothing of it shows.
    seen.wide_hidden_from = margin + metrics.horizontalAdvance(seen.wide_line.left(digit));
    // A row wider than the viewport would give the list something to scroll to; the range of 0 and
    // the hidden bar below check the same from the scroll bar's side.
    seen.row_width = widget->visualRect(widget->model()->index(0, 0)).width();
    seen.scroll_range = widget->horizontalScrollBar()->maximum();
    seen.scroll_bar_visible = widget->horizontalScrollBar()->isVisible();
    EXPECT_TRUE(TriggerMenuItem(window, QStringLiteral("保存して終了")));
  });
  EXPECT_EQ(RunTallyrollApp(prompter), kIdOk);

  ASSERT_FALSE(seen.hit_line.isEmpty());
  ASSERT_FALSE(seen.wide_line.isEmpty()) << "no widened line";
  EXPECT_LE(seen.hit_width, seen.viewport) << seen.hit_line.toStdString() << " is cut off";
  EXPECT_GE(seen.wide_hidden_from, seen.viewport) << seen.wide_line.toStdString() << " shows";
  EXPECT_LE(seen.row_width, seen.viewport);
  EXPECT_EQ(seen.scroll_range, 0);
  EXPECT_FALSE(seen.scroll_bar_visible);
}

// The home is left without an archive. WhenMainWindowReady would not do here, since no main window
// is expected, so the test has its own timer that answers the boxes.
TEST(MainWindow, AMissingArchiveEndsTheProgramWithItsMessage) {
  TestApp();
  TempHome home;
  QtPrompter prompter;
  QString message, offered;
  bool main_window_seen = false;
  QTimer poll;
  int polls = 0;
  // The timer keeps firing inside the event loop of a modal box, so one handler deals with both
  // boxes in turn. The main window is looked for on each tick, before the boxes, so that a brief
  // appearance is noticed too.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (DialogWindow* window = ActiveWindow(); window && window->menu_bar())
      main_window_seen = true;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      // The message, then the offer of a history: declined.
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        message = box->text();
        ok->click();
      } else {
        offered = box->text();
        // button() gives null for a button the box lacks, so Cancel is taken when there is one and
        // No otherwise.
        box->button(box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No)
            ->click();
      }
    } else if (++polls > 3000) {
      // Ticks without a message box are counted: 3000 of them at 20 ms are about a minute. Then
      // the open dialogs are ended so that RunTallyrollApp can return.
      ADD_FAILURE() << "no message came";
      for (DialogWindow* open : OpenWindows()) open->dialog().EndDialog(kIdCancel);
    }
  });
  poll.start(20);
  EXPECT_EQ(RunTallyrollApp(prompter), kIdCancel);
  poll.stop();
  EXPECT_EQ(message, "データがありません");
  EXPECT_TRUE(offered.contains(QStringLiteral("取り込"))) << offered.toStdString();
  EXPECT_FALSE(main_window_seen);
  // Ending this way must not leave a settings file behind.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(home.File("Tallyroll.ini"))));
}

}  // namespace
}  // namespace tallyroll
