/*
 * Drives real widgets from the GUI thread: mouse and key input is built as Qt events and delivered
 * with sendEvent, so the handlers have run by the time a helper returns. What must happen while a
 * modal run blocks the test goes through timers tied to the one QApplication, which TestApp
 * creates on first use. WhenMainWindowReady polls with such a timer until the window can be used,
 * then passes it to the test's action. RecordingDialog works on the dialog side: its handlers
 * append what they are told to public vectors and counters, which the test reads afterwards.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "gui/dialog_window.h"
#include "gui/open_windows.h"

namespace tallyroll {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static. The application is made once and stays until the process ends.
QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    // A test closes its last window and the next one opens new ones; with Qt's default, that
    // closing would ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    return created;
  }();
  return *app;
}

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers) {
  const QPointF local(pos);
  const QPointF global(widget->mapToGlobal(pos));
  // Qt reports the buttons held after the event: none once the left button is released, the left
  // one after a press or double click.
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, modifiers);
  QApplication::sendEvent(widget, &event);
}

// A window remembers its focus child even while it is not the active window, so keys find their
// target without activation.
QWidget* KeyTarget(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus ? focus : window;
}

}  // namespace

void Click(QWidget* widget) {
  ClickAt(widget, widget->rect().center());
}

void ClickAt(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers) {
  SendMouse(widget, QEvent::MouseButtonPress, pos, modifiers);
  SendMouse(widget, QEvent::MouseButtonRelease, pos, modifiers);
}

// visualRect is in viewport coordinates, so the click goes to the viewport, and scrolling comes
// first to bring the row's rectangle inside it.
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers) {
  view->scrollTo(view->model()->index(row, 0));
  const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
  ClickAt(view->viewport(), at, modifiers);
}

// Qt's sequence for a double click: press, release, then MouseButtonDblClick in place of the
// second press, and a release.
void DoubleClickRow(QAbstractItemView* view, int row) {
  view->scrollTo(view->model()->index(row, 0));
  const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
  ClickAt(view->viewport(), at);
  SendMouse(view->viewport(), QEvent::MouseButtonDblClick, at, Qt::NoModifier);
  SendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::NoModifier);
}

// The events carry the character as text with key code 0, so "50" becomes four events. The target
// is looked up for each one: a handler that moves the focus redirects the rest.
void TypeText(QWidget* window, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(KeyTarget(window), &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(KeyTarget(window), &release);
  }
}

void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(KeyTarget(window), &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(KeyTarget(window), &release);
}

QAction* FindMenuItem(QMenuBar* bar, const QString& caption) {
  if (!bar) return nullptr;
  for (QAction* action : bar->findChildren<QAction*>()) {
    if (action->menu()) continue;
    // text() returns a copy, so stripping the '&' leaves the action's own caption as it was.
    if (action->text().remove(QLatin1Char('&')).startsWith(caption)) return action;
  }
  return nullptr;
}

bool TriggerMenuItem(DialogWindow& window, const QString& caption) {
  QAction* action = FindMenuItem(window.menu_bar(), caption);
  if (action) action->trigger();
  return action != nullptr;
}

void FocusWidget(QWidget* widget) {
  QWidget* window = widget->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  widget->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
}

void Later(std::function<void()> action, int ms) {
  QTimer::singleShot(ms, &TestApp(), std::move(action));
}

void Spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void WhenMainWindowReady(std::function<void(DialogWindow&)> action) {
  auto* timer = new QTimer(&TestApp());
  auto* started = new QElapsedTimer;
  started->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, started, action] {
    DialogWindow* window = ActiveWindow();
    const bool ready = window && window->menu_bar() && window->isVisible() &&
                       window->dialog().initialized() && window->dialog().window_enabled() &&
                       !window->dialog().ended();
    if (!ready && started->elapsed() < 60000) return;
    // Stopped before the action runs, because the action may process events and another tick would
    // start it again. The timer is deleted later since this code runs in its own slot.
    timer->stop();
    timer->deleteLater();
    delete started;
    if (ready) {
      action(*window);
    } else {
      ADD_FAILURE() << "the main window did not open";
      for (DialogWindow* open : OpenWindows()) open->dialog().EndDialog(kIdCancel);
      SyncOpenWindows();
    }
  });
  timer->start(20);
}

RecordingDialog::RecordingDialog(const DialogTemplate& tpl, Prompter& prompter)
    : Dialog(tpl, prompter) {
  OnSysCommand(16, [this] { sys_commands.push_back(16); });
}

void RecordingDialog::Record(int id, Notification code) {
  Record(id, code, {});
}

void RecordingDialog::Record(int id, Notification code, std::function<void(Event&)> then) {
  On(id, code, [this, then](Event& event) {
    // The text is copied before `then` runs, so the entry keeps what the control held before the
    // test's callback changed it.
    Control* control = Find(event.id);
    seen.push_back({event.id, event.code, event.delta, control ? control->text() : ""});
    if (then) then(event);
  });
}

void RecordingDialog::OnOK() {
  ++ok_presses;
  EndDialog(kIdOk);
}

void RecordingDialog::OnCancel() {
  ++cancel_presses;
  EndDialog(kIdCancel);
}

// Cancel and close both end with kIdCancel; the separate counters tell a test which of them it
// was.
void RecordingDialog::OnClose() {
  ++close_presses;
  EndDialog(kIdCancel);
}

}  // namespace tallyroll

// Fontconfig keeps its caches until the process ends and never frees them; the leak checker of
// sanitizer builds is told so, leaving every leak of our own code reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
