// A dialog of the kit realised as a Win32 dialog from its template: the window, its controls
// bound to the dialog's models, the pages it hosts in its tab controls, and the dialog
// procedure that hands every user action to the dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stretch_plan.h"
#include "win32/control_sync.h"
#include "win32/dialog_template_memory.h"

namespace tallyroll {
class Dialog;
}

namespace tallyroll::win32 {

class RealisedDialog {
 public:
  enum class Mode { kModal, kModeless, kPage };

  // Creates the window (hidden) over `owner`; a page is created inside `host`'s window.
  RealisedDialog(Dialog& dialog, Mode mode, HWND owner, RealisedDialog* host = nullptr);
  ~RealisedDialog();
  RealisedDialog(const RealisedDialog&) = delete;
  RealisedDialog& operator=(const RealisedDialog&) = delete;

  Dialog& dialog() const { return dialog_; }
  Mode mode() const { return mode_; }
  HWND hwnd() const { return hwnd_; }
  bool has_menu() const { return menu_ != nullptr; }
  HACCEL accelerators() const { return accelerators_; }
  bool open() const { return open_; }
  // The window of a control (pages included), or null.
  HWND ControlWindow(int id) const;
  // The realised page of a hosted dialog, or null.
  RealisedDialog* PageOf(const Dialog& page) const;

  // Places the window for the first time and shows it.
  void Open();
  // Copies what changed in the models into the windows, pages included.
  void Sync();
  // Runs a user action on the dialog, then brings every window up to date. Ignored while
  // models are being synced and once the dialog (or the one hosting it) has ended.
  void Act(const std::function<void(Dialog&)>& action);
  // Windows opened over this one block it while they run.
  void Block(bool blocked);
  // The main window's status bar: the outcome of the last message after the status text.
  void ShowOutcome(const std::string& text);
  // Writes where the window stands into the dialog's placement.
  void StorePlacement();

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ListProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);
  INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Bind();
  // The tooltips of the template's controls.
  void AddToolTips();
  // Dialog units, fonts and places again, on a screen of another density.
  void Remeasure();
  void OnCommand(int id, int code, HWND from);
  bool OnNotify(const NMHDR& header);
  void Enter();
  void Escape();
  // The bound edit that has the focus, in this window or one of its pages.
  BoundControl* FocusedEdit(RealisedDialog** owner);
  BoundControl* Find(int id);
  BoundControl* FindWindow(HWND control);
  void BuildPages();
  void PlacePage(RealisedDialog& page);
  void Relayout();
  void ListScrolled(BoundControl& list);
  void MinimumSize(MINMAXINFO& info) const;
  int StatusHeight() const;
  RealisedDialog& Root();

  Dialog& dialog_;
  Mode mode_;
  RealisedDialog* host_;
  int host_control_ = 0;  // pages: the tab control they lie in
  HWND hwnd_ = nullptr;
  HMENU menu_ = nullptr;
  HACCEL accelerators_ = nullptr;
  HWND status_ = nullptr;
  HWND tooltips_ = nullptr;
  std::vector<DWORD> template_memory_;
  std::vector<BoundControl> controls_;
  std::vector<std::unique_ptr<RealisedDialog>> pages_;
  StretchPlan plan_;
  DialogScale scale_;
  PlanSize template_size_;
  std::string outcome_;
  std::uint64_t synced_revision_ = 0;
  int blocked_ = 0;
  bool open_ = false;
  bool user_selecting_ = false;
  bool destroying_ = false;
};

// The realised top-level windows, oldest first.
const std::vector<RealisedDialog*>& OpenWindows();
// The newest shown modal window: new windows and message boxes open over it.
RealisedDialog* ActiveWindow();
RealisedDialog* WindowOf(HWND hwnd);
// Brings every open window up to date and wakes the local loops of dialogs that have ended.
void SyncOpenWindows();
// True while models are copied into windows: notifications raised then are not user actions.
bool Syncing();
// True while a user action runs (it may be pumping messages, or running a modal dialog).
bool Acting();

}  // namespace tallyroll::win32
