#include "gui/dialog_window.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "gui/dialog_view.h"
#include "gui/guide_window.h"
#include "gui/open_windows.h"
#include "gui/screen_fit.h"
#include "gui/stretch_layout.h"
#include "gui/tab_frame.h"
#include "platform/dialog.h"
#include "res/menu_commands.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

QString ToQt(const std::string& text) {
  return QString::fromUtf8(text.data(), text.size());
}

Qt::WindowFlags FlagsFor(DialogWindow::Mode mode, bool resizable) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (mode == DialogWindow::Mode::kModal)
    flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  if (resizable) flags |= Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
  return flags;
}

// Captions with the mnemonic Alt opens them with: a letter for the menus of the bar, a digit
// for the items of a menu.
QString WithMnemonic(const std::string& caption, QChar key) {
  return ToQt(caption) + QStringLiteral("(&") + key + QLatin1Char(')');
}

QChar BarMnemonic(int command_of_first_item, int index) {
  switch (command_of_first_item) {
    case kCmdAppearanceCount:
      return QLatin1Char('A');
    case kCmdPastWinning:
      return QLatin1Char('O');
    case kCmdFetchResults:
      return QLatin1Char('T');
    case kCmdExitWithoutSaving:
      return QLatin1Char('X');
    default:
      return QChar(u'1' + index);
  }
}

// The keys desktop users expect for some commands.
QKeySequence ShortcutFor(int command) {
  switch (command) {
    case kCmdExitWithoutSaving:
      return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case kCmdHelp:
      return QKeySequence(Qt::Key_F1);
    default:
      return {};
  }
}

bool Resizable(const Dialog& dialog) {
  return !PlanFor(dialog.template_id()).empty();
}

}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, const GuiFonts& fonts, Mode mode, QWidget* parent)
    : QDialog(parent, FlagsFor(mode, Resizable(dialog))), dialog_(dialog), mode_(mode) {
  const DialogTemplate& tpl = dialog.templ();
  setWindowTitle(ToQt(tpl.caption));
  setFont(fonts.ui);
  setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const bool resizable = Resizable(dialog);
  if (tpl.menu != 0 && tpl.menu == MainMenu().id) {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setNativeMenuBar(false);
    BuildMenu(MainMenu());
    layout->setMenuBar(menu_bar_);
  }
  view_ = new DialogView(dialog, fonts, this);
  if (resizable) {
    // The view fills the window and grows with it; below its template size it scrolls.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_);
    if (menu_bar_) {
      status_bar_ = new QStatusBar(this);
      status_bar_->setSizeGripEnabled(true);
      layout->addWidget(status_bar_);
    }
    const int menu = (menu_bar_ ? menu_bar_->sizeHint().height() : 0) +
                     (status_bar_ ? status_bar_->sizeHint().height() : 0);
    setMinimumSize(
        QSize(kSmallestWidth, kSmallestHeight).boundedTo(view_->template_size() + QSize(0, menu)));
  } else {
    // The view keeps its template size; a screen too small for it scrolls it, and the window
    // can be made smaller or as large as the view with room for its scroll bars.
    content_ = new QScrollArea(this);
    content_->setFrameShape(QFrame::NoFrame);
    content_->setWidgetResizable(false);
    content_->setAlignment(Qt::AlignCenter);
    content_->setWidget(view_);
    layout->addWidget(content_);
    const int bar = content_->verticalScrollBar()->sizeHint().width();
    setMaximumSize(view_->size() + QSize(bar, bar));
    setMinimumSize(view_->size().boundedTo(QSize(160, 120)));
    resize(view_->size());
  }
  view_->installEventFilter(this);
  setWindowModality(mode == Mode::kModal ? Qt::ApplicationModal : Qt::NonModal);
  // The main window's F1 is its menu's ヘルプ; every other dialog opens its own guide page.
  if (!menu_bar_) AddGuideShortcut(this, GuidePageForTemplate(dialog.template_id()));
  RegisterWindow(this);
  Sync();
}

DialogWindow::~DialogWindow() {
  UnregisterWindow(this);
}

QString DialogWindow::system_item_caption() const {
  // Only the window with the menu bar has the system menu's About entry.
  if (!menu_bar_) return {};
  return ToQt(LoadResourceString(101));
}

void DialogWindow::BuildMenu(const MenuTemplate& menu) {
  std::function<void(QMenu*, const std::vector<MenuItem>&)> fill =
      [&](QMenu* into, const std::vector<MenuItem>& items) {
        int index = 0;
        for (const MenuItem& item : items) {
          if (item.caption.empty()) {
            into->addSeparator();
          } else if (!item.items.empty()) {
            fill(into->addMenu(WithMnemonic(item.caption, QChar(u'1' + index++))), item.items);
          } else {
            const int command = item.command;
            const QString caption =
                index < 9 ? WithMnemonic(item.caption, QChar(u'1' + index)) : ToQt(item.caption);
            ++index;
            QAction* action = into->addAction(caption);
            action->setShortcut(ShortcutFor(command));
            // The keys work wherever the focus is in the window, not only in the open menu.
            if (!action->shortcut().isEmpty()) addAction(action);
            connect(action, &QAction::triggered, this,
                    [this, command] { view_->Act([command](Dialog& d) { d.Command(command); }); });
          }
        }
      };
  int index = 0;
  for (const MenuItem& item : menu.items) {
    const int first = item.items.empty() ? item.command : item.items.front().command;
    const QString caption = WithMnemonic(item.caption, BarMnemonic(first, index++));
    if (!item.items.empty()) {
      fill(menu_bar_->addMenu(caption), item.items);
    } else if (!item.caption.empty()) {
      const int command = item.command;
      QAction* action = menu_bar_->addAction(caption);
      connect(action, &QAction::triggered, this,
              [this, command] { view_->Act([command](Dialog& d) { d.Command(command); }); });
    }
  }
  // F10 opens the first menu, as on other desktops (an item of the bar itself would run).
  auto* f10 = new QAction(this);
  f10->setShortcut(QKeySequence(Qt::Key_F10));
  addAction(f10);
  connect(f10, &QAction::triggered, this, [this] {
    for (QAction* action : menu_bar_->actions()) {
      if (action->menu()) {
        menu_bar_->setActiveAction(action);
        return;
      }
    }
  });
  // A Linux window has no system menu of its own: its About entry sits behind a "?" at the
  // right end of the menu bar and in the context menu of the window's background.
  const QString caption = system_item_caption();
  if (!caption.isEmpty()) {
    auto* button = new QToolButton(menu_bar_);
    button->setText(QStringLiteral("?"));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    auto* popup = new QMenu(button);
    QAction* about = popup->addAction(caption);
    connect(about, &QAction::triggered, this,
            [this] { view_->Act([](Dialog& d) { d.SysCommand(kSysCmdAbout); }); });
    button->setMenu(popup);
    menu_bar_->setCornerWidget(button, Qt::TopRightCorner);
  }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_ || event->type() != QEvent::Wheel)
    return QDialog::eventFilter(watched, event);
  // A list, edit or spin box under the pointer that has scrolled as far as it goes passes the
  // wheel on to the view; the window's own scroll bar must not take it, or the next click would
  // land on another control.
  const auto* wheel = static_cast<QWheelEvent*>(event);
  for (QWidget* w = view_->childAt(wheel->position().toPoint()); w && w != view_;
       w = w->parentWidget()) {
    if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QComboBox*>(w)) {
      event->accept();
      return true;
    }
  }
  return false;
}

void DialogWindow::ShowSystemMenu(const QPoint& global_pos) {
  QMenu menu(this);
  QAction* about = menu.addAction(system_item_caption());
  if (menu.exec(global_pos) == about) {
    view_->Act([](Dialog& d) { d.SysCommand(kSysCmdAbout); });
  }
}

void DialogWindow::ShowOutcome(const QString& text) {
  if (!status_bar_) return;
  // One line: the first line of the message.
  outcome_ = text.section(QLatin1Char('\n'), 0, 0);
  Sync();
}

QSize DialogWindow::sizeHint() const {
  if (!scroll_) return QDialog::sizeHint();
  const int menu = (menu_bar_ ? menu_bar_->sizeHint().height() : 0) +
                   (status_bar_ ? status_bar_->sizeHint().height() : 0);
  QSize wanted = view_->template_size() + QSize(0, menu);
  QSize limit = wanted;
  if (const QScreen* where = screen()) {
    // The frame comes on top of the window; a shown window knows how large it is.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    limit = where->availableGeometry().size() - frame;
    // A large screen gives the lists most of its room, not the template's few rows.
    wanted = wanted.expandedTo(limit * kFirstScreenShare);
  }
  // Lower than the template the lists give up rows; below that the view scrolls, and the
  // other side makes room for its scroll bar.
  const QSize smallest = view_->minimumSize() + QSize(0, menu);
  const int bar = scroll_->verticalScrollBar()->sizeHint().width();
  if (smallest.height() > limit.height()) wanted.rwidth() += bar;
  if (smallest.width() > limit.width()) wanted.rheight() += bar;
  return wanted.boundedTo(limit);
}

void DialogWindow::PlaceFirstTime() {
  const WindowPlacement& place = dialog_.placement();
  const QScreen* where = screen();
  const QRect area = where ? where->availableGeometry() : QRect();
  if (place.valid()) {
    // The place it was left at, as far as it lies on this screen.
    QRect rect(place.x, place.y, place.width, place.height);
    if (area.isValid()) {
      // A size from a larger screen is made to fit this one; the user's own smaller size stays.
      rect = FittedFrame(rect, minimumSize(), area);
    }
    resize(rect.size());
    move(rect.topLeft());
    if (place.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  resize(sizeHint());
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogWindow::StorePlacement() {
  if (!open_ || !scroll_) return;
  // A maximised window keeps the size it had before, to go back to.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  // The place is the frame's top left, where move() puts it back, so that the window does not
  // creep by its border on every start; the size is the client area's.
  if (!isMaximized()) frame_offset_ = geometry().topLeft() - frameGeometry().topLeft();
  WindowPlacement place;
  place.x = normal.x() - frame_offset_.x();
  place.y = normal.y() - frame_offset_.y();
  place.width = normal.width();
  place.height = normal.height();
  place.maximized = isMaximized();
  dialog_.SetPlacement(place);
}

void DialogWindow::Open() {
  if (!open_ && content_) FitContent();
  if (!open_ && scroll_ && !parentWidget()) {
    PlaceFirstTime();
    // Showing the window stores where it comes to stand: the place it was left at is kept.
    const WindowPlacement left_at = dialog_.placement();
    open_ = true;
    Sync();
    // A window moved before it was shown may have put its client area there, not its frame:
    // the frame goes where it was left, as far as the screen allows.
    if (left_at.valid() && !left_at.maximized && isVisible() &&
        frameGeometry().topLeft() != QPoint(left_at.x, left_at.y)) {
      move(left_at.x, left_at.y);
      FitIntoScreen(this);
    }
    // Only a shown window knows its frame; the first size leaves room for it.
    if (!left_at.valid() && frameGeometry().size() != size()) {
      const QPoint centre = frameGeometry().center();
      resize(sizeHint());
      move(centre - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
      FitIntoScreen(this);
    }
    return;
  } else if (!open_ && !parentWidget()) {
    // Dialogs open centred over their owner (Qt places owned ones), else on the screen.
    QRect area;
    if (DialogWindow* over = ActiveWindow(); over && over != this) {
      area = over->frameGeometry();
    } else if (QScreen* where = screen()) {
      area = where->availableGeometry();
    }
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  }
  open_ = true;
  Sync();
}

void DialogWindow::FitContent() {
  QSize wanted = view_->size();
  QSize limit = maximumSize();
  if (const QScreen* where = screen()) {
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    limit = limit.boundedTo(where->availableGeometry().size() - frame);
  }
  // Where one side has to scroll, the other makes room for its scroll bar.
  const int bar = content_->verticalScrollBar()->sizeHint().width();
  if (wanted.height() > limit.height()) wanted.rwidth() += bar;
  if (wanted.width() > limit.width()) wanted.rheight() += bar;
  resize(wanted.boundedTo(limit));
}

void DialogWindow::Sync() {
  SyncScope scope;
  // The place is taken while the window still stands there.
  if (dialog_.ended() && isVisible()) StorePlacement();
  view_->Sync();
  if (status_bar_) {
    const QString text = ToQt(dialog_.StatusText());
    const QString shown = outcome_.isEmpty() ? text : text + QStringLiteral("    ") + outcome_;
    if (status_bar_->currentMessage() != shown) status_bar_->showMessage(shown);
  }
  if (synced_revision_ != dialog_.revision()) {
    synced_revision_ = dialog_.revision();
    // The view and the menu go, not the window itself: windows opened over a disabled one
    // (a message during the load) must stay usable.
    view_->setEnabled(dialog_.window_enabled());
    if (menu_bar_) menu_bar_->setEnabled(dialog_.window_enabled());
  }
  const bool wanted = open_ && dialog_.shown() && !dialog_.ended();
  if (isVisible() != wanted) setVisible(wanted);
}

void DialogWindow::RunUntilEnded() {
  if (dialog_.ended()) return;
  QEventLoop loop;
  loop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  loop_ = nullptr;
}

void DialogWindow::QuitIfEnded() {
  if (loop_ && dialog_.ended()) loop_->quit();
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  if (mode_ != Mode::kModal || !dialog_.window_enabled()) {
    event->ignore();
    return;
  }
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Enter presses the push button that has the focus; anywhere else it is OK, in a dialog
    // that has an OK button. The main window has none: Enter there never ends the program.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && !button->isCheckable() && button->isEnabled()) {
      button->click();
    } else if (dialog_.Find(kIdOk)) {
      view_->Act([](Dialog& d) { d.PressOk(); });
    }
    return;
  }
  if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    view_->Act([](Dialog& d) { d.PressCancel(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void DialogWindow::reject() {
  if (mode_ == Mode::kModal && dialog_.window_enabled()) {
    view_->Act([](Dialog& d) { d.PressCancel(); });
  }
}

void DialogWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (isVisible()) StorePlacement();
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isVisible()) StorePlacement();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The window goes when its dialog has ended; the close box only asks the dialog.
  event->ignore();
  if (mode_ == Mode::kModal && dialog_.window_enabled()) {
    view_->Act([](Dialog& d) { d.PressClose(); });
  }
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (system_item_caption().isEmpty()) {
    event->ignore();
    return;
  }
  QWidget* under = childAt(event->pos());
  const bool background = !under || under == view_ || under == menu_bar_ ||
                          qobject_cast<QLabel*>(under) || qobject_cast<QGroupBox*>(under) ||
                          qobject_cast<TabFrame*>(under) || qobject_cast<DialogView*>(under);
  if (!background) {
    event->ignore();
    return;
  }
  ShowSystemMenu(event->globalPos());
}

}  // namespace tallyroll
