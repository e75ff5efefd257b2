// The window a desktop user lives in: OK and Cancel buttons of every dialog, a main window that
// fits common screens and grows with them, lists that scroll together and show whole lines, and
// a size and tab remembered in the settings file. CI runs these once more under ja_JP.UTF-8, so
// they hold for both UI fonts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTranslator>
#include <filesystem>

#include "app/small_dialogs.h"
#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui/tab_frame.h"
#include "gui/translations.h"
#include "gui_test_support.h"
#include "guide_test_support.h"
#include "mail/mail_settings_dialog.h"
#include "platform/profile.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Buttons 1 and 2 end the About box and the mail settings dialog with their codes, clicked or
// pressed with Space.
TEST(DialogButtons, OkAndCancelEndTheDialogsThatHaveNoHandlerForThem) {
  TestApp();
  const GuiFonts fonts = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  struct Case {
    const char* name;
    int button;
    bool space;
  };
  const std::vector<Case> cases = {
      {"click OK", kIdOk, false},
      {"Space on OK", kIdOk, true},
      {"click Cancel", kIdCancel, false},
      {"Space on Cancel", kIdCancel, true},
  };
  for (const Case& c : cases) {
    RecordingPrompter prompter;
    AboutDialog about(prompter, {});
    MailSettingsDialog mail(MailSettings{"smtp.example", "a@example", "b@example", "A"}, prompter);
    for (Dialog* dialog : {static_cast<Dialog*>(&about), static_cast<Dialog*>(&mail)}) {
      QWidget* button = nullptr;
      DialogWindow window(*dialog, fonts, DialogWindow::Mode::kModal);
      dialog->Initialize();
      window.Open();
      button = window.view()->WidgetFor(c.button);
      if (!button) {
        // The About box has no Cancel button.
        EXPECT_EQ(dialog, &about) << c.name;
        continue;
      }
      if (c.space) {
        FocusWidget(button);
        PressKey(&window, Qt::Key_Space);
      } else {
        Click(button);
      }
      EXPECT_TRUE(dialog->ended()) << c.name << " in " << dialog->templ().caption;
      EXPECT_EQ(dialog->end_code(), c.button) << c.name << " in " << dialog->templ().caption;
    }
    // The texts the dialog ends with are the ones it was given.
    EXPECT_EQ(mail.settings().server, "smtp.example") << c.name;
  }
}

struct Screen {
  const char* name;
  QSize size;  // what a window may take of it: the screen less a panel
};

const std::vector<Screen> kScreens = {
    {"1024x600", {1024, 570}}, {"1366x768", {1366, 738}}, {"1920x1080", {1920, 1050}}};

// Widgets of the window's views, pages included, that are shown.
std::vector<QWidget*> ShownControls(DialogWindow& window) {
  std::vector<QWidget*> shown;
  for (QWidget* w : window.view()->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window.view()) || qobject_cast<DialogView*>(w)) continue;
    if (qobject_cast<DialogView*>(w->parentWidget()) || qobject_cast<TabFrame*>(w->parentWidget()))
      shown.push_back(w);
  }
  return shown;
}

struct LayoutSeen {
  std::vector<std::string> faults;
  int sequence_rows = 0, sequence_rows_shown = 0;
  bool draw_list_grew = false;
  bool scrolled_together = false;
};

void CheckLayout(DialogWindow& window, const Screen& screen, LayoutSeen& seen) {
  auto fault = [&](const std::string& what) {
    seen.faults.push_back(std::string(screen.name) + ": " + what);
  };
  if (window.minimumSize().width() > screen.size.width() ||
      window.minimumSize().height() > screen.size.height()) {
    fault("the smallest window does not fit");
  }
  window.showNormal();
  window.resize(screen.size.boundedTo(window.maximumSize()));
  QApplication::processEvents();
  if (window.width() > screen.size.width() || window.height() > screen.size.height())
    fault("the window is larger than the screen");
  QScrollArea* scroll = window.scroll_area();
  if (!scroll) return fault("the main window does not scroll");
  DialogView* view = window.view();
  // Whatever does not fit the window can be scrolled to.
  const QSize hidden = view->size() - scroll->viewport()->size();
  if (hidden.width() > scroll->horizontalScrollBar()->maximum() ||
      hidden.height() > scroll->verticalScrollBar()->maximum()) {
    fault("part of the view cannot be scrolled to");
  }
  for (QWidget* w : ShownControls(window)) {
    const QRect in_view(w->mapTo(view, QPoint(0, 0)), w->size());
    if (!view->rect().contains(in_view)) fault("a control lies outside the window");
    if (auto* list = qobject_cast<QListView*>(w); list && list->model()->rowCount() > 0) {
      const int row = list->visualRect(list->model()->index(0, 0)).height();
      if (row > 0 && list->viewport()->height() % row != 0)
        fault("a list cuts its last line (height " + std::to_string(list->viewport()->height()) +
              ", rows of " + std::to_string(row) + ")");
    }
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
      const QFontMetrics metrics(label->font());
      for (const QString& line : label->text().split('\n')) {
        if (metrics.horizontalAdvance(line) > label->width())
          fault("label \"" + line.toStdString() + "\" is cut off");
      }
      if (metrics.height() * label->text().count('\n') + metrics.ascent() > label->height())
        fault("label \"" + label->text().toStdString() + "\" is cut at the bottom");
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->fontMetrics().horizontalAdvance(button->text()) > button->width())
        fault("button \"" + button->text().toStdString() + "\" is cut off");
    }
  }
  // The seven sequence lists show one rank per line across all seven, and every rank when the
  // screen is large.
  Dialog& sequence_page = *window.dialog().children()[0].dialog;
  DialogView* page = view->PageView(sequence_page);
  auto* first = qobject_cast<QListView*>(page->WidgetFor(1002));
  const int row = first->visualRect(first->model()->index(0, 0)).height();
  seen.sequence_rows = first->model()->rowCount();
  seen.sequence_rows_shown = row > 0 ? first->viewport()->height() / row : 0;
  const ControlTemplate* draws = nullptr;
  for (const ControlTemplate& t : window.dialog().templ().controls) {
    if (t.id == 1028) draws = &t;
  }
  seen.draw_list_grew = view->WidgetFor(1028)->height() >
                        view->units().Y(draws->y + draws->height) - view->units().Y(draws->y) + 1;
  if (first->verticalScrollBar()->maximum() > 0) {
    first->verticalScrollBar()->setValue(3);
    seen.scrolled_together = true;
    for (int id : {1003, 1004, 1005, 1006, 1007, 1024, 1034}) {
      auto* other = qobject_cast<QListView*>(page->WidgetFor(id));
      seen.scrolled_together &= other->verticalScrollBar()->value() == 3;
    }
    first->verticalScrollBar()->setValue(0);
  }
}

TEST(MainWindowLayout, FitsGrowsAndShowsWholeLinesOnCommonScreens) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  std::vector<LayoutSeen> seen(kScreens.size());
  QSize first_size, smallest_frame;
  WhenMainWindowReady([&](DialogWindow& window) {
    first_size = window.frameGeometry().size();
    smallest_frame = window.minimumSize() + first_size - window.size();
    for (std::size_t i = 0; i < kScreens.size(); ++i) CheckLayout(window, kScreens[i], seen[i]);
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  // The first size fits the screen, frame included (the default offscreen screen is only as
  // wide as the smallest window).
  const QSize screen =
      QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(smallest_frame);
  EXPECT_LE(first_size.width(), screen.width());
  EXPECT_LE(first_size.height(), screen.height());
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    for (const std::string& fault : seen[i].faults) ADD_FAILURE() << fault;
    EXPECT_GT(seen[i].sequence_rows, 0) << kScreens[i].name;
  }
  EXPECT_TRUE(seen.front().scrolled_together) << "the sequence lists scroll together";
  // A large screen shows every rank; where the UI font is too tall for that, the sequence lists
  // take all the room there is before the draw list grows.
  if (seen.back().sequence_rows_shown < seen.back().sequence_rows) {
    EXPECT_FALSE(seen.back().draw_list_grew) << seen.back().sequence_rows_shown << " ranks shown";
  }
  EXPECT_GT(seen.back().sequence_rows_shown, seen.front().sequence_rows_shown)
      << "the lists grow with the window";
}

// Size, place and tab are written when the settings are saved, and the next start opens so.
TEST(MainWindowLayout, SizePlaceAndTabAreRememberedWhenSaved) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  WhenMainWindowReady([&](DialogWindow& window) {
    window.resize(1200, 700);
    window.move(20, 30);
    QTabBar* tabs = qobject_cast<TabFrame*>(window.view()->WidgetFor(1067))->tab_bar();
    ClickAt(tabs, tabs->tabRect(1).center());
    EXPECT_TRUE(TriggerMenuItem(window, QStringLiteral("保存して終了")));
  });
  EXPECT_EQ(RunTallyrollApp(prompter), kIdOk);
  const std::string ini = home.File("Tallyroll.ini");
  EXPECT_EQ(GetProfileInteger(ini, "window", "Width", 0), 1200);
  EXPECT_EQ(GetProfileInteger(ini, "window", "Height", 0), 700);
  EXPECT_EQ(GetProfileInteger(ini, "window", "Tab", -1), 1);

  QSize reopened;
  int tab = -1;
  WhenMainWindowReady([&](DialogWindow& window) {
    reopened = window.size();
    tab = window.dialog().Tab(1067).cur_sel();
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  // The offscreen screen may be smaller than the saved size: the window never exceeds it.
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_EQ(reopened, QSize(1200, 700).boundedTo(screen));
  EXPECT_EQ(tab, 1);
}

// Esc with a changed setting asks; キャンセル stays, いいえ leaves without saving.
TEST(MainWindowLayout, EscWithChangedSettingsAsksBeforeLeaving) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  QStringList asked;
  bool open_after_cancel = false;
  WhenMainWindowReady([&](DialogWindow& window) {
    window.dialog().UserSetText(1064, "5");
    auto answer = [&](QMessageBox::StandardButton which) {
      Later(
          [&asked, which] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
              asked << box->text();
              box->button(which)->click();
            }
          },
          50);
    };
    answer(QMessageBox::Cancel);
    PressKey(&window, Qt::Key_Escape);
    open_after_cancel = !window.dialog().ended();
    answer(QMessageBox::No);
    PressKey(&window, Qt::Key_Escape);
  });
  EXPECT_EQ(RunTallyrollApp(prompter), kIdCancel);
  EXPECT_EQ(asked, QStringList({"設定を保存しますか?", "設定を保存しますか?"}));
  EXPECT_TRUE(open_after_cancel);
  EXPECT_FALSE(std::filesystem::exists(home.File("Tallyroll.ini")));
}

// Keys, tooltips and the status bar of the main window, and Qt's own texts in Japanese.
TEST(MainWindowConventions, KeysTooltipsStatusBarAndQtTranslations) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  struct Seen {
    QString quit_key_item, help_key_item, status_after_load, guide_page;
    std::vector<std::string> without_tooltip;
    bool f10_bound = false;
  } seen;
  WhenMainWindowReady([&](DialogWindow& window) {
    for (QAction* action : window.actions()) {
      if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q))
        seen.quit_key_item = action->text();
      if (action->shortcut() == QKeySequence(Qt::Key_F1)) seen.help_key_item = action->text();
    }
    for (const ControlTemplate& tpl : window.dialog().templ().controls) {
      const bool acts = tpl.kind == ControlKind::kButton || tpl.kind == ControlKind::kEdit ||
                        tpl.kind == ControlKind::kCheckBox || tpl.kind == ControlKind::kPushCheck;
      if (acts && window.view()->WidgetFor(tpl.id)->toolTip().isEmpty())
        seen.without_tooltip.push_back(std::to_string(tpl.id) + " " + tpl.caption);
    }
    // The buttons of the sequence page (切替) too.
    Dialog& sequence_page = *window.dialog().children()[0].dialog;
    for (const ControlTemplate& tpl : sequence_page.templ().controls) {
      if (tpl.kind == ControlKind::kButton &&
          window.view()->PageView(sequence_page)->WidgetFor(tpl.id)->toolTip().isEmpty())
        seen.without_tooltip.push_back(std::to_string(tpl.id) + " " + tpl.caption);
    }
    seen.status_after_load = window.status_bar()->currentMessage();
    // F1 opens the guide at the page of the main window.
    FocusWidget(window.view()->WidgetFor(1021));
    PressKey(&window, Qt::Key_F1);
    seen.guide_page = OpenGuidePage();
    CloseGuideWindows();
    // F10 is bound in the window (the offscreen platform opens no menu pop-ups to look at).
    for (QAction* action : window.actions()) {
      seen.f10_bound |= action->shortcut() == QKeySequence(Qt::Key_F10);
    }
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  EXPECT_TRUE(seen.quit_key_item.startsWith(QStringLiteral("保存せずに終了")))
      << seen.quit_key_item.toStdString();
  EXPECT_TRUE(seen.help_key_item.startsWith(QStringLiteral("ヘルプ")));
  EXPECT_TRUE(seen.without_tooltip.empty()) << seen.without_tooltip.front();
  EXPECT_TRUE(seen.status_after_load.startsWith(QStringLiteral("第")))
      << seen.status_after_load.toStdString();
  EXPECT_TRUE(seen.status_after_load.contains(QStringLiteral("〜第2130回")))
      << seen.status_after_load.toStdString();
  EXPECT_TRUE(seen.guide_page.endsWith(QStringLiteral("/guide/main-window.md")))
      << seen.guide_page.toStdString();
  EXPECT_TRUE(seen.f10_bound);

  // Debian's Qt translations make the buttons of Qt's own dialogs Japanese.
  QTranslator* japanese = InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
  ASSERT_NE(japanese, nullptr);
  QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::Cancel);
  QString cancel = box.button(QMessageBox::Cancel)->text();
  // The kind of a folder in the file dialog's list, which Qt's own translation leaves English.
  const QString folder_kind = QFileIconProvider().type(QFileInfo(QDir::tempPath()));
  delete japanese;  // takes itself and what it brought out of the application
  EXPECT_NE(cancel.remove('&'), QStringLiteral("Cancel"));
  EXPECT_EQ(folder_kind, QStringLiteral("フォルダ"));
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Folder"));
}

}  // namespace
}  // namespace tallyroll
