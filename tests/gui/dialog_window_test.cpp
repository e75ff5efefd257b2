// The main dialog's template on real widgets: user actions reach the dialog's handlers, and
// what the handlers change in the models reaches the widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "gui/dialog_units.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/gui_fonts.h"
#include "gui/open_windows.h"
#include "gui/spin_buttons.h"
#include "gui/tab_frame.h"
#include "gui_test_support.h"
#include "platform/text.h"
#include "res/templates.h"
#include "support/recording_prompter.h"

namespace tallyroll {
namespace {

using N = Notification;

// Drives a DialogWindow built from the main template with clicks and keys and checks both
// directions between widgets and the dialog's control models. A user action must update the model
// before the handler runs, and a model change must show on the widget without raising a
// notification. Tests register handlers with Record() and starting contents in `on_init` before
// they call Open(). Once the window is open, a change made directly in a model reaches the screen
// through SyncOpenWindows(), so checks on widgets come after that call. Two further groups cover
// font choice and the keys that end a dialog.
class MainTemplateWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because Qt needs its application object before fonts are asked for or widgets
    // are made.
    TestApp();
    // The empty sizes give no screen to fit into, so the UI font keeps the desktop size.
    fonts_ = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  }

  // The window goes while the dialog it was built on still exists.
  void TearDown() override { window_.reset(); }

  void Open() {
    window_ = std::make_unique<DialogWindow>(dialog_, fonts_, DialogWindow::Mode::kModal);
    // `on_init` fills the models here, before the window opens, so a test finds them on screen as
    // soon as Open() returns.
    dialog_.Initialize();
    window_->Open();
    SyncOpenWindows();
  }

  template <class W>
  W* Widget(int id) const {
    // The result is null when the id has no widget or one of another class, so asking for W also
    // checks which kind of widget a control became.
    return qobject_cast<W*>(window_->view()->WidgetFor(id));
  }

  // Keeps the order of arrival, so a test can compare a sequence such as a selection change
  // followed by a double click.
  std::vector<N> Codes(int id) const {
    std::vector<N> codes;
    for (const auto& seen : dialog_.seen) {
      if (seen.id == id) codes.push_back(seen.code);
    }
    return codes;
  }

  // Declared before `dialog_`, which is constructed with it.
  RecordingPrompter prompter_;
  RecordingDialog dialog_{MainTemplate(), prompter_};
  GuiFonts fonts_;
  std::unique_ptr<DialogWindow> window_;
};

TEST_F(MainTemplateWindow, ButtonsAndCheckBoxesReachTheirHandlersAndShowTheModel) {
  dialog_.Record(1026, N::kClicked);
  dialog_.Record(1068, N::kClicked);
  // This handler refuses the click: the box must stay unchecked on screen.
  dialog_.Record(1069, N::kClicked, [this](Event&) { dialog_.Check(1069).SetCheck(0); });
  dialog_.Record(1072, N::kClicked);
  dialog_.Record(1033, N::kClicked);
  dialog_.on_init = [this] {
    dialog_.Button(1033).Enable(false);
    return true;
  };
  Open();

  Click(Widget<QPushButton>(1026));
  EXPECT_EQ(Codes(1026), std::vector<N>{N::kClicked});

  Click(Widget<QCheckBox>(1068));
  EXPECT_EQ(dialog_.Check(1068).check(), 1);
  EXPECT_TRUE(Widget<QCheckBox>(1068)->isChecked());
  EXPECT_EQ(Codes(1068), std::vector<N>{N::kClicked});

  Click(Widget<QCheckBox>(1069));
  EXPECT_EQ(Codes(1069), std::vector<N>{N::kClicked});
  EXPECT_EQ(dialog_.Check(1069).check(), 0);
  // A QCheckBox checks itself when clicked, so the 0 set by the handler has to be carried back to
  // the widget; otherwise the screen and the model would disagree.
  EXPECT_FALSE(Widget<QCheckBox>(1069)->isChecked());

  // 1072 is a check box in the dialog's model but a checkable push button on screen, hence the two
  // different lookups.
  auto* up = Widget<QPushButton>(1072);
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(up->isCheckable());
  Click(up);
  EXPECT_EQ(dialog_.Check(1072).check(), 1);
  EXPECT_TRUE(up->isChecked());

  // A control the dialog disabled takes no clicks.
  EXPECT_FALSE(Widget<QPushButton>(1033)->isEnabled());
  Click(Widget<QPushButton>(1033));
  EXPECT_TRUE(Codes(1033).empty());
}

TEST_F(MainTemplateWindow, ListSelectionAndDoubleClickReachTheModelFirst) {
  dialog_.Record(1021, N::kSelChange);
  dialog_.Record(1028, N::kSelChange);
  dialog_.Record(1028, N::kDoubleClicked);
  std::vector<int> selected_in_handler;
  dialog_.Record(1036, N::kSelChange);
  // The selection is copied while the handler runs. Finding row 2 in it afterwards proves that the
  // model was updated before the notification, not after it.
  dialog_.Record(1036, N::kDoubleClicked,
                 [&](Event&) { selected_in_handler = dialog_.List(1036).SelectedItems(); });
  dialog_.on_init = [this] {
    std::vector<std::string> rows;
    for (int i = 1; i <= 43; ++i) rows.push_back(Format("%2d", i));
    dialog_.List(1021).SetItems(rows);
    dialog_.List(1028).SetItems({"a", "b", "c"});
    dialog_.List(1036).SetItems({"x", "y", "z"});
    // 1036 and 1028 share one place in the window, so the list to be clicked must be the one
    // shown.
    dialog_.List(1036).Show(true);
    dialog_.List(1028).Show(false);
    return true;
  };
  Open();

  auto* positions = Widget<QListView>(1021);
  ClickRow(positions, 3);
  EXPECT_EQ(dialog_.List(1021).SelectedItems(), std::vector<int>({3}));
  // Rows count from 0. The plain click selects row 3 and the Ctrl click adds row 40 without
  // dropping it, with one notification for each click.
  ClickRow(positions, 40, Qt::ControlModifier);
  EXPECT_EQ(dialog_.List(1021).SelectedItems(), std::vector<int>({3, 40}));
  EXPECT_EQ(Codes(1021), std::vector<N>({N::kSelChange, N::kSelChange}));

  DoubleClickRow(Widget<QListView>(1036), 2);
  EXPECT_EQ(selected_in_handler, std::vector<int>({2}));
  // The first press of the double click selects the row; the second adds no further selection
  // change.
  EXPECT_EQ(Codes(1036), std::vector<N>({N::kSelChange, N::kDoubleClicked}));

  // A single-selection list under it, shown again by the dialog.
  dialog_.List(1028).Show(true);
  dialog_.List(1036).Show(false);
  // Without this the list would still be hidden on screen and could not take the click.
  SyncOpenWindows();
  ClickRow(Widget<QListView>(1028), 1);
  EXPECT_EQ(dialog_.List(1028).cur_sel(), 1);
  EXPECT_EQ(Codes(1028), std::vector<N>({N::kSelChange}));
}

TEST_F(MainTemplateWindow, EditsTakeTypedTextAndReportFocusLossWithIt) {
  dialog_.Record(1062, N::kKillFocus);
  dialog_.Record(1064, N::kKillFocus);
  dialog_.on_init = [this] {
    dialog_.Edit(1062).SetText("12");
    return true;
  };
  Open();

  auto* count = Widget<QLineEdit>(1062);
  FocusWidget(count);
  // Selecting the old "12" makes the typed characters replace it: "35x0" loses its letter and
  // leaves "350".
  count->selectAll();
  TypeText(window_.get(), "35x0");  // a number edit takes no letters
  EXPECT_EQ(dialog_.Edit(1062).text(), "350");
  EXPECT_TRUE(dialog_.seen.empty()) << "typing is no notification";

  FocusWidget(Widget<QLineEdit>(1064));
  ASSERT_EQ(Codes(1062), std::vector<N>{N::kKillFocus});
  // The notification was recorded with the edit's text, so the handler already sees the typed
  // value and not the initial "12".
  EXPECT_EQ(dialog_.seen[0].text, "350");

  // The dialog's limit holds for typed text too.
  dialog_.Edit(1064).SetLimit(2);
  // The limit is set on an open window and needs a sync to reach the widget. The focus is still on
  // 1064, so the four typed digits go there and only the first two are kept.
  SyncOpenWindows();
  TypeText(window_.get(), "1234");
  EXPECT_EQ(Widget<QLineEdit>(1064)->text(), "12");
  EXPECT_EQ(dialog_.Edit(1064).text(), "12");
}

TEST_F(MainTemplateWindow, SpinStepsGoThroughTheHandlerWhichMayRefuseThem) {
  bool refuse = false;
  std::vector<int> deltas;
  // The handler captures `refuse` by reference, so the test can change its answer between clicks.
  dialog_.Record(1063, N::kDeltaPos, [&](Event& event) {
    deltas.push_back(event.delta);
    event.refuse = refuse;
  });
  dialog_.on_init = [this] {
    dialog_.Spin(1063).SetRange(1, 10);
    dialog_.Spin(1063).SetPos(5);
    return true;
  };
  Open();
  auto* arrows = Widget<SpinButtons>(1063);
  auto* buddy = Widget<QLineEdit>(1062);
  // 1062 is the edit paired with the spin control and shows its position, here 5 from `on_init`.
  EXPECT_EQ(buddy->text(), "5");

  Click(arrows->up());
  EXPECT_EQ(dialog_.Spin(1063).pos(), 6);
  EXPECT_EQ(buddy->text(), "6");

  refuse = true;
  // Both steps reach the handler and are refused, so the model and the edit both stay at 6.
  Click(arrows->up());
  Click(arrows->down());
  EXPECT_EQ(dialog_.Spin(1063).pos(), 6);
  EXPECT_EQ(buddy->text(), "6");

  refuse = false;
  FocusWidget(buddy);
  // The Down key in the paired edit takes the same route as the arrow, as a step of -1.
  PressKey(window_.get(), Qt::Key_Down);
  EXPECT_EQ(dialog_.Spin(1063).pos(), 5);
  EXPECT_EQ(buddy->text(), "5");
  // Refused steps are in the list too: 5 to 6, two refused at 6, then 6 back to 5.
  EXPECT_EQ(deltas, std::vector<int>({+1, +1, -1, -1}));

  // At the end of the range the step reaches the handler, the position stays in range.
  dialog_.Spin(1063).SetPos(10);
  SyncOpenWindows();
  // `refuse` is false by now, so it is the range and not the handler that holds the position at
  // 10.
  Click(arrows->up());
  EXPECT_EQ(dialog_.Spin(1063).pos(), 10);
  EXPECT_EQ(buddy->text(), "10");
}

TEST_F(MainTemplateWindow, TabsSwitchThroughTheDialogAndHostPages) {
  const std::array<int, 5> lists = {1028, 1036, 1039, 1040, 1041};
  // Switching the lists is the dialog's work: the handler shows the list whose index equals the
  // selected tab and hides the others. It reads cur_sel(), so the model must hold the new tab
  // before the notification.
  dialog_.Record(1167, N::kSelChange, [&](Event&) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
      dialog_.List(lists[i]).Show(static_cast<int>(i) == dialog_.Tab(1167).cur_sel());
    }
  });
  DialogTemplate page_template;
  page_template.id = 9001;
  page_template.width = 100;
  page_template.height = 40;
  page_template.child = true;
  // Id 7 is looked up in the page's own view and its click is recorded by the page's own dialog.
  page_template.controls.push_back({7, ControlKind::kButton, "頁", 4, 4, 40, 14});
  RecordingDialog page(page_template, prompter_);
  page.Record(7, N::kClicked);
  dialog_.on_init = [&] {
    for (const char* caption : {"当選", "一個", "二個組", "三個組", "その他"}) {
      // Inserting at count() appends, so the tabs keep the order of the captions.
      dialog_.Tab(1167).InsertItem(dialog_.Tab(1167).count(), caption);
    }
    dialog_.Tab(1067).InsertItem(0, " 数 列 ");
    dialog_.AddChild(&page, 1067);
    return true;
  };
  Open();

  auto* lower = Widget<TabFrame>(1167);
  ASSERT_EQ(lower->tab_bar()->count(), 5);
  EXPECT_EQ(lower->tab_bar()->tabText(2), "二個組");
  // A tab is not a widget of its own, so the click goes to the middle of its rectangle in the bar.
  // Index 2 must bring up lists[2], which is 1039.
  ClickAt(lower->tab_bar(), lower->tab_bar()->tabRect(2).center());
  EXPECT_EQ(dialog_.Tab(1167).cur_sel(), 2);
  EXPECT_EQ(Codes(1167), std::vector<N>{N::kSelChange});
  EXPECT_TRUE(Widget<QListView>(1039)->isVisible());
  for (int id : {1028, 1036, 1040, 1041}) EXPECT_FALSE(Widget<QListView>(id)->isVisible()) << id;

  // The page sits in the tab control's panel, and shows and hides with its dialog.
  DialogView* page_view = window_->view()->PageView(page);
  ASSERT_NE(page_view, nullptr);
  auto* host = Widget<TabFrame>(1067);
  EXPECT_EQ(page_view->parentWidget(), host);
  // Relative to the host, since the tab control is the page's parent: one pixel in from the left
  // and below the tabs.
  EXPECT_EQ(page_view->pos(), QPoint(1, host->panel_top()));
  EXPECT_TRUE(page_view->isVisible());
  Click(qobject_cast<QPushButton*>(page_view->WidgetFor(7)));
  ASSERT_EQ(page.seen.size(), 1u);
  // This changes only the page's dialog; the sync then hides its view.
  page.ShowWindow(false);
  SyncOpenWindows();
  EXPECT_FALSE(page_view->isVisible());
}

TEST_F(MainTemplateWindow, DirtyModelsReachTheWidgetsWithoutNotifying) {
  // Qt widgets also emit change signals when code sets their value. Recording these controls makes
  // any such echo from a sync show up in `seen`, which must stay empty.
  for (int id : {1021, 1028, 1067, 1167, 1062, 1068}) {
    dialog_.Record(id, id == 1062 ? N::kKillFocus : id == 1068 ? N::kClicked : N::kSelChange);
  }
  Open();
  dialog_.Static(1034).SetText("7選択");
  dialog_.Button(1000).SetText("2038");
  dialog_.Button(1020).Enable(false);
  dialog_.List(1061).Show(false);
  dialog_.Check(1068).SetCheck(1);
  dialog_.Edit(1062).SetText("347");
  ListBoxControl& positions = dialog_.List(1021);
  // The rows go in before the selection, which refers to them by index.
  positions.SetItems({" 1", " 2", " 3", " 4"});
  positions.SetSel(1, true);
  positions.SetSel(3, true);
  dialog_.List(1028).SetItems({"one", "two"});
  dialog_.List(1028).SetCurSel(1);
  dialog_.Tab(1167).InsertItem(0, "当選");
  dialog_.Tab(1167).InsertItem(1, "一個");
  dialog_.Tab(1167).SetCurSel(1);
  SyncOpenWindows();

  EXPECT_EQ(Widget<QLabel>(1034)->text(), "7選択");
  EXPECT_EQ(Widget<QPushButton>(1000)->text(), "2038");
  EXPECT_FALSE(Widget<QPushButton>(1020)->isEnabled());
  EXPECT_FALSE(Widget<QListView>(1061)->isVisible());
  EXPECT_TRUE(Widget<QCheckBox>(1068)->isChecked());
  EXPECT_EQ(Widget<QLineEdit>(1062)->text(), "347");
  auto* list = Widget<QListView>(1021);
  ASSERT_EQ(list->model()->rowCount(), 4);
  EXPECT_EQ(list->model()->index(2, 0).data().toString(), " 3");
  std::vector<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  // Qt does not promise an order for selected indexes, so they are sorted before comparing.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, std::vector<int>({1, 3}));
  EXPECT_EQ(Widget<QListView>(1028)->currentIndex().row(), 1);
  EXPECT_EQ(Widget<TabFrame>(1167)->tab_bar()->currentIndex(), 1);
  EXPECT_TRUE(dialog_.seen.empty()) << "syncing raised " << dialog_.seen.size() << " notifications";

  // A model changed back to what the widget shows is a no-op, not a reset of the selection.
  positions.SetSel(3, false);
  positions.SetSel(3, true);
  SyncOpenWindows();
  EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 2);
}

TEST_F(MainTemplateWindow, ManyThousandRowsFillAtOnceAndAppendKeepsTheScroll) {
  Open();
  std::vector<std::string> rows;
  for (int i = 0; i < 12341; ++i) rows.push_back(Format("%5d| 1| 2| 3| 4| 5| 6|-|%2d", i, i % 43));
  ListBoxControl& list = dialog_.List(1028);
  QElapsedTimer timer;
  timer.start();
  list.SetItems(rows);
  SyncOpenWindows();
  auto* view = Widget<QListView>(1028);
  view->scrollToBottom();
  // Handling events and repainting force the layout and drawing that Qt would otherwise put off,
  // so the measured time includes them.
  QApplication::processEvents();
  view->viewport()->repaint();
  EXPECT_LT(timer.elapsed(), 1000);
  ASSERT_EQ(view->model()->rowCount(), 12341);
  // Three pixels above the bottom edge lies the last row, 12340, because rows count from 0.
  EXPECT_EQ(view->indexAt(QPoint(2, view->viewport()->height() - 3)).row(), 12340);
  // Rows are as wide as the widest one: nothing is cut off.
  EXPECT_GE(view->visualRect(view->model()->index(0, 0)).width(),
            view->fontMetrics().horizontalAdvance(QString::fromStdString(rows[0])));

  // A line added at the end (progress lines) leaves the view where the user put it.
  list.SetTopIndex(100);
  SyncOpenWindows();
  const int top = view->indexAt(QPoint(2, 2)).row();
  EXPECT_EQ(top, 100);
  list.AddString("added");
  SyncOpenWindows();
  // The row at the same point near the top must still be 100; a reset of the whole model could
  // send the view back to the start.
  EXPECT_EQ(view->indexAt(QPoint(2, 2)).row(), top);
  EXPECT_EQ(view->model()->rowCount(), 12342);
}

TEST_F(MainTemplateWindow, ListsUseTheMonospacedFontWithAsciiHalfAKanji) {
  Open();
  auto* list = Widget<QListView>(1021);
  // QFontInfo tells which font is really in use, so a silent substitution by another family fails
  // here.
  EXPECT_EQ(QFontInfo(list->font()).family(), kMonospaceFamily);
  const QFontMetrics metrics(list->font());
  const int ascii = metrics.horizontalAdvance(QChar('A'));
  EXPECT_GT(ascii, 0);
  EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("漢")), 2 * ascii);
  EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("ｷ")), ascii);
  // The text has eight ASCII characters, so it takes eight half-width columns.
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral(" 12|-|34")), 8 * ascii);
  // Eight ASCII characters must be as wide as four kanji, or table borders and headings would
  // drift apart.
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("+------+")),
            metrics.horizontalAdvance(QString::fromUtf8("当選番号")));
  // Captions keep the UI font.
  EXPECT_NE(QFontInfo(Widget<QPushButton>(1020)->font()).family(), kMonospaceFamily);
}

TEST_F(MainTemplateWindow, OddFontSizesAreMadeEvenSoColumnsStayExact) {
  // A kanji is normally one em wide, so at 13 pixels half of it would be 6.5 and rounding could
  // break the 2:1 ratio. 12 is included as a size that is already even.
  for (int pixels : {11, 12, 13, 15}) {
    const QFontMetrics metrics(MonospaceFont(pixels));
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("漢")),
              2 * metrics.horizontalAdvance(QChar('0')))
        << pixels;
  }
}

TEST(WindowFonts, ALargeDesktopFontShrinksUntilTheMainWindowFitsTheScreen) {
  TestApp();
  const QSize main_units(MainTemplate().width, MainTemplate().height);
  const QSize frame(16, 64);
  // Works out the window size anew for each font: the template is measured in dialog units, which
  // grow with the font, while the frame is a fixed number of pixels.
  auto fits = [&](const QFont& font, QSize screen) {
    const QSize size = UnitsFor(font).Size(main_units.width(), main_units.height()) + frame;
    return size.width() <= screen.width() && size.height() <= screen.height();
  };
  struct Case {
    int desktop_pixels;
    QSize screen;
  };
  // Which branch below a case takes depends on the font's metrics, so the expectations are worked
  // out instead of listed. The last case has no valid screen and must keep the desktop size.
  for (const Case& c : std::vector<Case>{{12, {1280, 800}},
                                         {18, {1280, 800}},
                                         {15, {1920, 1080}},
                                         {16, {640, 480}},
                                         {16, QSize()}}) {
    QFont desktop = QApplication::font();
    desktop.setPixelSize(c.desktop_pixels);
    const GuiFonts fonts = ChooseFonts(desktop, main_units, frame, c.screen);
    const int chosen = fonts.ui.pixelSize();
    EXPECT_LE(chosen, c.desktop_pixels);
    if (!c.screen.isValid() || fits(desktop, c.screen)) {
      EXPECT_EQ(chosen, c.desktop_pixels) << "a font that fits is kept";
    } else if (chosen > kSmallestUiPixels) {
      EXPECT_TRUE(fits(fonts.ui, c.screen)) << chosen;
      QFont larger = fonts.ui;
      // If one pixel more also fitted, the font would have been shrunk further than needed.
      larger.setPixelSize(chosen + 1);
      EXPECT_FALSE(fits(larger, c.screen)) << "the largest size that fits, not any";
    } else {
      EXPECT_EQ(chosen, kSmallestUiPixels) << "never below the readable size";
    }
    // The list font follows at an even size, so its columns stay exact.
    EXPECT_EQ(fonts.mono.pixelSize() % 2, 0);
    // Even and at most one pixel away: a UI font of 13 allows 12 or 14, and one of 12 allows only
    // 12.
    EXPECT_LE(std::abs(fonts.mono.pixelSize() - chosen), 1);
  }
}

TEST_F(MainTemplateWindow, CaptionMenuAndSystemItemRouteCommands) {
  Open();
  EXPECT_EQ(window_->windowTitle(), "NUMERALIA");
  QMenuBar* bar = window_->menu_bar();
  ASSERT_NE(bar, nullptr);
  // Captions carry the mnemonic Alt opens them with: "出力(&O)".
  const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
  // The caption is taken by value because remove() edits the string in place; the action keeps its
  // mnemonic.
  auto plain = [&](QString text) { return text.remove(mnemonic); };
  QStringList titles;
  for (QAction* action : bar->actions()) titles << action->text();
  EXPECT_EQ(titles, QStringList({"出現回数(&A)", "出力(&O)", "その他(&T)", "終了(&X)"}));

  // Looks at each top entry before the items of its menu, one level deep, and returns the first
  // match. An entry on the bar itself can therefore be found and triggered like a menu item.
  auto find = [&](const QString& text) -> QAction* {
    for (QAction* top : bar->actions()) {
      if (plain(top->text()) == text) return top;
      if (top->menu()) {
        for (QAction* item : top->menu()->actions()) {
          if (plain(item->text()) == text) return item;
        }
      }
    }
    return nullptr;
  };
  for (const char* caption :
       {"出現回数", "過去当選分析", "一時ファイル削除", "Numeraliaについて"}) {
    ASSERT_NE(find(caption), nullptr) << caption;
    find(caption)->trigger();
  }
  // The commands arrive in the order in which the captions above were triggered.
  EXPECT_EQ(dialog_.commands, std::vector<int>({32786, 32781, 32788, 32774}));

  auto* corner = qobject_cast<QToolButton*>(bar->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(corner->menu(), nullptr);
  ASSERT_EQ(corner->menu()->actions().size(), 1);
  QAction* about = corner->menu()->actions().first();
  EXPECT_EQ(about->text(), QString::fromStdString(LoadResourceString(101)));
  about->trigger();
  // The item in the corner menu goes to `sys_commands`, apart from the ordinary commands.
  EXPECT_EQ(dialog_.sys_commands, std::vector<int>({16}));
}

TEST_F(MainTemplateWindow, TheWindowFitsTheScreenAndCaptionsFitTheirControls) {
  Open();
  // Gives the window its natural size before it is measured.
  window_->adjustSize();
  // Frame and title bar take about 40 pixels of 800.
  EXPECT_LE(window_->width(), 1280);
  EXPECT_LE(window_->height(), 760);
  for (const ControlTemplate& tpl : MainTemplate().controls) {
    // Only buttons and check boxes are measured; both are QAbstractButtons, so one cast serves for
    // the two.
    if (tpl.kind != ControlKind::kButton && tpl.kind != ControlKind::kCheckBox) continue;
    auto* button = qobject_cast<QAbstractButton*>(window_->view()->WidgetFor(tpl.id));
    ASSERT_NE(button, nullptr) << tpl.id;
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    EXPECT_LE(text, button->width()) << tpl.id << " " << tpl.caption;
  }
}

// Enter, Esc and the close box, each on a fresh window. The main template has no OK button:
// Enter applies an edit and never ends the program.
TEST(MainTemplateKeys, EnterEscAndCloseEndTheDialogTheWayItSays) {
  TestApp();
  const GuiFonts fonts = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  // The fields after `act` are the expected result. Counts of 0 matter as much as the others: they
  // catch a key that also triggers OK, Cancel or a click. A dialog that stays open has code 0.
  struct Case {
    const char* name;
    int focus;  // control with the focus
    std::function<void(DialogWindow&)> act;
    bool ended;
    int code, oks, cancels, closes, clicks_1020, applies_1062;
  };
  // Esc and the close box both end with kIdCancel but are counted separately, as a cancel press
  // and as a close press.
  const std::vector<Case> cases = {
      {"Enter in an edit applies it and stays", 1062,
       [](DialogWindow& w) { PressKey(&w, Qt::Key_Return); }, false, 0, 0, 0, 0, 0, 1},
      {"Enter on the keypad in a list does nothing", 1021,
       [](DialogWindow& w) { PressKey(&w, Qt::Key_Enter, Qt::KeypadModifier); }, false, 0, 0, 0, 0,
       0, 0},
      {"Enter on a push button presses it", 1020,
       [](DialogWindow& w) { PressKey(&w, Qt::Key_Return); }, false, 0, 0, 0, 0, 1, 0},
      {"Enter on the push-like check box does nothing", 1072,
       [](DialogWindow& w) { PressKey(&w, Qt::Key_Return); }, false, 0, 0, 0, 0, 0, 0},
      {"Esc is Cancel", 1062, [](DialogWindow& w) { PressKey(&w, Qt::Key_Escape); }, true,
       kIdCancel, 0, 1, 0, 0, 0},
      {"the close box asks the dialog", 1062, [](DialogWindow& w) { w.close(); }, true, kIdCancel,
       0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    RecordingPrompter prompter;
    // A new dialog for each case starts all its counters at zero.
    RecordingDialog dialog(MainTemplate(), prompter);
    dialog.Record(1020, Notification::kClicked);
    // An edit is applied through its focus-loss notification, so that is what Enter has to raise
    // once.
    dialog.Record(1062, Notification::kKillFocus);
    DialogWindow window(dialog, fonts, DialogWindow::Mode::kModal);
    dialog.Initialize();
    window.Open();
    FocusWidget(window.view()->WidgetFor(c.focus));
    c.act(window);
    // Leaving the edit after Enter does not apply the same value a second time.
    if (!dialog.ended()) FocusWidget(window.view()->WidgetFor(1021));
    EXPECT_EQ(dialog.ended(), c.ended) << c.name;
    EXPECT_EQ(dialog.end_code(), c.code) << c.name;
    EXPECT_EQ(dialog.ok_presses, c.oks) << c.name;
    EXPECT_EQ(dialog.cancel_presses, c.cancels) << c.name;
    EXPECT_EQ(dialog.close_presses, c.closes) << c.name;
    // Counts by id alone, which is enough because only one code is recorded for each of the two
    // controls.
    auto count = [&](int id) {
      return static_cast<int>(std::count_if(dialog.seen.begin(), dialog.seen.end(),
                                            [id](const auto& s) { return s.id == id; }));
    };
    EXPECT_EQ(count(1020), c.clicks_1020) << c.name;
    EXPECT_EQ(count(1062), c.applies_1062) << c.name;
    // An ended dialog takes no more input and its window goes.
    if (c.ended) {
      EXPECT_FALSE(window.isVisible()) << c.name;
      // A second Esc must change nothing: the count stays 1 after Esc and 0 after the close box.
      PressKey(&window, Qt::Key_Escape);
      EXPECT_EQ(dialog.cancel_presses, c.cancels) << c.name;
    }
  }
}

}  // namespace
}  // namespace tallyroll
