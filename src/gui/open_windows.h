// The top-level dialog windows open now, and the rule that keeps them in step with their
// models: after every handler and at every pump point each window shows what changed.
#pragma once

#include <vector>

namespace tallyroll {

class Dialog;
class DialogWindow;

void RegisterWindow(DialogWindow* window);
void UnregisterWindow(DialogWindow* window);
// Oldest first.
const std::vector<DialogWindow*>& OpenWindows();
// The newest modal window that is shown, or null; new windows and message boxes open over it.
// Modal windows go only after everything opened over them, so they are safe owners.
DialogWindow* ActiveWindow();
DialogWindow* WindowOf(const Dialog& dialog);

// Brings every open window up to date and ends the local loops of dialogs that have ended.
void SyncOpenWindows();

// True while models are copied into widgets; widget signals raised then are not user actions.
bool Syncing();

class SyncScope {
 public:
  SyncScope();
  ~SyncScope();
  SyncScope(const SyncScope&) = delete;
  SyncScope& operator=(const SyncScope&) = delete;
};

}  // namespace tallyroll
