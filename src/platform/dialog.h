// Dialog base: the controls of a template by identifier, a message map from (control, event) to
// one handler, and the end code. Front ends drive it; the system's dialogs derive from it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_template.h"
#include "platform/prompter.h"

namespace tallyroll {

enum class Notification {
  kClicked,        // button, check box, radio
  kDoubleClicked,  // list box
  kSelChange,      // list box, tab control
  kKillFocus,      // edit
  kDeltaPos,       // spin button: Event::delta is +1 (up) or -1 (down)
};

// Where a window stood on the screen, for the settings; width 0 when it was never shown.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
  bool valid() const { return width > 0 && height > 0; }
};

struct Event {
  int id = 0;
  Notification code = Notification::kClicked;
  int delta = 0;        // spin steps
  bool refuse = false;  // a delta-position handler sets it to keep the old position
};

class Dialog {
 public:
  Dialog(const DialogTemplate& tpl, Prompter& prompter);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  const DialogTemplate& templ() const { return *template_; }
  int template_id() const { return template_->id; }
  Prompter& prompter() const { return *prompter_; }

  Control* Find(int id) const;
  template <class T>
  T& Item(int id) const {
    T* control = dynamic_cast<T*>(Find(id));
    if (!control)
      throw std::logic_error("dialog " + std::to_string(template_id()) + " has no control " +
                             std::to_string(id) + " of that kind");
    return *control;
  }
  EditControl& Edit(int id) const { return Item<EditControl>(id); }
  ListBoxControl& List(int id) const { return Item<ListBoxControl>(id); }
  CheckControl& Check(int id) const { return Item<CheckControl>(id); }
  ButtonControl& Button(int id) const { return Item<ButtonControl>(id); }
  SpinControl& Spin(int id) const { return Item<SpinControl>(id); }
  TabControl& Tab(int id) const { return Item<TabControl>(id); }
  StaticControl& Static(int id) const { return Item<StaticControl>(id); }
  ProgressControl& Progress(int id) const { return Item<ProgressControl>(id); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // Front ends call these.
  bool Initialize();  // runs OnInitDialog once; false when the dialog closed itself
  bool initialized() const { return initialized_; }
  void Dispatch(Event& event);
  void Notify(int id, Notification code, int delta = 0);
  void Command(int command);     // menu command
  void SysCommand(int command);  // system-menu command
  void PressOk() { OnOK(); }
  void PressCancel() { OnCancel(); }
  void PressClose() { OnClose(); }
  // What a user does, applied to the models the way the real control would, then notified.
  // Both front ends go through these, so the window and the scripts behave alike.
  // Buttons; check boxes and radios toggle first. Buttons 1 (OK) and 2 (Cancel) without a
  // handler press OK and Cancel.
  void UserClick(int id);
  void UserSetText(int id, std::string_view text);           // an edit's text, then focus loss
  void UserSelect(int id, const std::vector<int>& indices);  // list selection, then sel-change
  void UserDoubleClick(int id);
  // One spin step (+1 up, -1 down) through the delta-position handler, which may change the
  // step or refuse it; the position then moves by what is left of the step.
  void UserSpin(int id, int delta);
  void UserSelectTab(int id, int index);

  void EndDialog(int code);
  bool ended() const { return ended_; }
  int end_code() const { return end_code_; }

  // Window state of the dialog itself (pages are shown and hidden, the main dialog disabled).
  bool shown() const { return shown_; }
  void ShowWindow(bool shown);
  bool window_enabled() const { return window_enabled_; }
  void EnableWindow(bool enabled);
  std::uint64_t revision() const { return revision_; }
  // What a status bar under the window shows; empty for a dialog without one.
  virtual std::string StatusText() const { return {}; }
  // The window's place: the front end reads it when it opens the window and writes it back
  // when the dialog has ended.
  const WindowPlacement& placement() const { return placement_; }
  void SetPlacement(const WindowPlacement& placement) { placement_ = placement; }

  // Pages placed inside a control of this dialog (a tab control).
  struct Child {
    Dialog* dialog;
    int host_control;
  };
  const std::vector<Child>& children() const { return children_; }

  // The message map. The parts that own a behaviour register their handlers here, so one
  // dialog's handlers may live in several subsystems. A later entry replaces an earlier one.
  void On(int id, Notification code, std::function<void(Event&)> handler);
  void On(int id, Notification code, std::function<void()> handler);
  void OnCommand(int command, std::function<void()> handler);
  void OnSysCommand(int command, std::function<void()> handler);
  void AddChild(Dialog* page, int host_control);

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  virtual void OnClose() { OnCancel(); }
  // Called for a menu or system command with no entry in the map.
  virtual void OnUnhandledCommand(int command) {}

 private:
  const DialogTemplate* template_;
  Prompter* prompter_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<int, Control*> by_id_;
  std::map<std::pair<int, Notification>, std::function<void(Event&)>> handlers_;
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<void()>> sys_commands_;
  std::vector<Child> children_;
  bool initialized_ = false;
  bool ended_ = false;
  int end_code_ = 0;
  bool shown_ = true;
  bool window_enabled_ = true;
  std::uint64_t revision_ = 1;
  WindowPlacement placement_;
};

}  // namespace tallyroll
