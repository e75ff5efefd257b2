/*
 * Runs a callback on the main dialog and prints controls as text. The callback is wrapped in a
 * main runner that the prompter holds while RunTallyrollApp is going; the runner can be called
 * again for a restarted dialog.
 */
#include "cli/main_dialog_session.h"

#include <ostream>

#include "app/tallyroll_app.h"
#include "app/tallyroll_dlg.h"
#include "cli/scripted_prompter.h"

namespace tallyroll {

int RunOnMainDialog(ScriptedPrompter& prompter, const std::function<void(CTallyrollDlg&)>& act,
                    bool* started) {
  // Kept outside the runner so that it outlives a restart: `act` runs at most once.
  bool acted = false;
  prompter.SetMainRunner([&](Dialog& dialog) {
    if (!acted && dialog.Initialize()) {
      acted = true;
      act(static_cast<CTallyrollDlg&>(dialog));
    }
    // A command that rewrote the history restarts the dialog; the new one only loads.
    if (!dialog.initialized()) dialog.Initialize();
    // `act` may have ended the dialog itself; its end code is then kept.
    if (!dialog.ended()) dialog.PressCancel();
    return dialog.end_code();
  });
  int code = RunTallyrollApp(prompter);
  if (started) *started = acted;
  return code;
}

void DumpControl(std::ostream& out, const std::string& ref, const Control& control) {
  // Lists are tested first because they print one line per item instead of text and state.
  if (const auto* list = dynamic_cast<const ListBoxControl*>(&control)) {
    out << "[" << ref << "]\n";
    for (int i = 0; i < list->count(); ++i) {
      out << (list->IsSelected(i) ? "+" : " ") << list->item(i) << "\n";
    }
    return;
  }
  out << "[" << ref << "] " << control.text();
  if (const auto* check = dynamic_cast<const CheckControl*>(&control); check && check->check()) {
    out << " checked";
  }
  if (!control.enabled()) out << " disabled";
  if (!control.visible()) out << " hidden";
  out << "\n";
}

}  // namespace tallyroll
