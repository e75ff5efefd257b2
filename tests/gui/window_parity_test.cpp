// The Linux window after the steps the Win32 window's test takes through its controls (the
// navigation buttons, an edit, eight positions, 計算, the jump through the number-input dialog):
// its widgets show what the dialogs hold, and what they show is written out
// (TALLYROLL_WINDOW_LISTS) for scripts/test-windows to compare with the Win32 window's.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui_test_support.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "support/temp_home.h"
#include "support/window_readings.h"

namespace tallyroll {
namespace {

constexpr int kSequenceLists[] = {1002, 1003, 1004, 1005, 1006, 1007, 1024, 1034};

std::vector<std::string> WidgetRows(QWidget* widget) {
  std::vector<std::string> rows;
  auto* view = qobject_cast<QListView*>(widget);
  if (!view) return rows;
  for (int i = 0; i < view->model()->rowCount(); ++i) {
    rows.push_back(view->model()->index(i, 0).data().toString().toStdString());
  }
  return rows;
}

// Types a text into an edit as a whole and moves the focus on, as a user does.
void TypeInto(QWidget* edit_widget, const QString& text, QWidget* next) {
  auto* edit = qobject_cast<QLineEdit*>(edit_widget);
  ASSERT_NE(edit, nullptr);
  FocusWidget(edit);
  edit->selectAll();
  TypeText(edit->window(), text);
  FocusWidget(next);
}

TEST(WindowParity, TheWidgetsShowWhatTheDialogsHoldAfterTheWin32WindowsSteps) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  // The clock of the comparison with the Win32 window.
  FixClock(ParseIsoTime("2026-12-18T12:00:07"));
  QtPrompter prompter;
  WindowReadings readings;
  std::vector<std::string> mismatches;
  std::string after_jump;
  bool jump_dialog_found = false;

  WhenMainWindowReady([&](DialogWindow& window) {
    Dialog& main = window.dialog();
    DialogView* view = window.view();
    auto read_list = [&](DialogView* in, const Dialog& owner, int id, const std::string& name) {
      const std::vector<std::string> shown = WidgetRows(in->WidgetFor(id));
      if (shown != owner.List(id).items()) mismatches.push_back(name);
      readings.Rows(name, shown);
    };
    auto read_lists = [&](const std::string& step) {
      read_list(view, main, 1038, step + " 計算結果 1038");
      read_list(view, main, 1028, step + " 当選 1028");
      const Dialog& sequence_page = *main.children().at(0).dialog;
      DialogView* page = view->PageView(sequence_page);
      for (int id : kSequenceLists) {
        read_list(page, sequence_page, id, step + " 数列 " + std::to_string(id));
      }
    };
    auto target = [&](const std::string& step) {
      const std::string shown =
          qobject_cast<QPushButton*>(view->WidgetFor(1000))->text().toStdString();
      if (shown != main.Button(1000).text()) mismatches.push_back(step + " 1000");
      readings.Text(step + " 1000", shown);
      return shown;
    };

    target("load");
    Click(view->WidgetFor(1017));
    target("<--");
    Click(view->WidgetFor(1018));
    target("++>");
    Click(view->WidgetFor(1026));
    target("<<");
    Click(view->WidgetFor(1027));
    target(">>");
    TypeInto(view->WidgetFor(1062), QStringLiteral("200"), view->WidgetFor(1020));
    readings.Text("対象の抽選回数 1062",
                  qobject_cast<QLineEdit*>(view->WidgetFor(1062))->text().toStdString());
    auto* positions = qobject_cast<QListView*>(view->WidgetFor(1021));
    for (int row : {0, 1, 2, 3, 4, 5, 6, 7}) ClickRow(positions, row, Qt::ControlModifier);
    Click(view->WidgetFor(1020));
    read_list(view, main, 1038, "計算 計算結果 1038");
    read_lists("計算");

    // The number-input dialog runs modally inside the click on the target button.
    std::function<void()> answer = [&] {
      DialogWindow* input = ActiveWindow();
      if (!input || input->dialog().template_id() != 134) {
        Later(answer, 10);
        return;
      }
      jump_dialog_found = true;
      TypeInto(input->view()->WidgetFor(1062), QStringLiteral("2000"), input->view()->WidgetFor(1));
      Click(input->view()->WidgetFor(1));
    };
    Later(answer);
    Click(view->WidgetFor(1000));
    after_jump = target("jump");
    read_lists("jump");
    view->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  FixClock(std::nullopt);

  EXPECT_TRUE(mismatches.empty()) << mismatches.front();
  EXPECT_TRUE(jump_dialog_found);
  EXPECT_EQ(after_jump, "2000");
  EXPECT_TRUE(readings.WriteIfAsked());
}

}  // namespace
}  // namespace tallyroll
