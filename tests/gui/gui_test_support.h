// Helpers for tests on real widgets: one QApplication for the test program, user input sent
// as the events a mouse or keyboard would make, and a dialog that records what it was told.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"

class QAbstractItemView;
class QAction;
class QMenuBar;
class QWidget;

namespace tallyroll {

QApplication& TestApp();

// A left click (press and release) in the middle of a widget, or at a point of it.
void Click(QWidget* widget);
void ClickAt(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click and a double click on a row of a list view.
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickRow(QAbstractItemView* view, int row);
// Keys sent to the widget that has the focus in the widget's window.
void TypeText(QWidget* window, const QString& text);
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Makes the window active and gives the widget the focus, as a click into it would.
void FocusWidget(QWidget* widget);

// Runs `action` from the event loop after `ms` milliseconds: how a test acts on a window that a
// modal run shows.
void Later(std::function<void()> action, int ms = 0);
// Lets the event loop run for a while.
void Spin(int ms);

class DialogWindow;
// The item of a menu of the bar whose caption (without its mnemonic) starts with `caption`;
// null when there is none.
QAction* FindMenuItem(QMenuBar* bar, const QString& caption);
// Triggers the menu-bar item whose caption (without its mnemonic) starts with `caption`, as a
// click on it would; false when the menu has no such item.
bool TriggerMenuItem(DialogWindow& window, const QString& caption);
// Runs `action` once the main window (the one with the menu bar) is shown, loaded and on top.
// When it does not come within a minute the test fails and every open dialog is cancelled, so
// that no test waits for ever.
void WhenMainWindowReady(std::function<void(DialogWindow&)> action);

// A dialog on any template that records every notification, command and system command.
class RecordingDialog : public Dialog {
 public:
  struct Seen {
    int id;
    Notification code;
    int delta;
    std::string text;  // the control's text when the handler ran
  };

  RecordingDialog(const DialogTemplate& tpl, Prompter& prompter);

  // Records the notifications of these controls.
  void Record(int id, Notification code);
  // Records, and lets the test change the event or the models.
  void Record(int id, Notification code, std::function<void(Event&)> then);

  std::vector<Seen> seen;
  std::vector<int> commands;
  std::vector<int> sys_commands;
  std::function<bool()> on_init;
  int ok_presses = 0, cancel_presses = 0, close_presses = 0;

 protected:
  bool OnInitDialog() override { return on_init ? on_init() : true; }
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnUnhandledCommand(int command) override { commands.push_back(command); }
};

}  // namespace tallyroll
