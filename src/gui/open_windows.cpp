/*
 * Keeps the registered dialog windows in one list, in the order they registered, along with a
 * depth counter for nested SyncScopes. The lookups walk that list, and SyncOpenWindows makes two
 * passes over a copy of it.
 */
#include "gui/open_windows.h"

#include <algorithm>

#include "gui/dialog_window.h"

namespace tallyroll {
namespace {

std::vector<DialogWindow*>& Windows() {
  static std::vector<DialogWindow*> windows;
  return windows;
}

int& SyncDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

void RegisterWindow(DialogWindow* window) {
  Windows().push_back(window);
}

void UnregisterWindow(DialogWindow* window) {
  auto& windows = Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

const std::vector<DialogWindow*>& OpenWindows() {
  return Windows();
}

DialogWindow* ActiveWindow() {
  const auto& windows = Windows();
  // Searches from the back: with modal A, modal B and modeless C registered in that order and
  // shown, the result is B.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->isVisible() && (*it)->mode() == DialogWindow::Mode::kModal) return *it;
  }
  return nullptr;
}

DialogWindow* WindowOf(const Dialog& dialog) {
  for (DialogWindow* window : Windows()) {
    if (&window->dialog() == &dialog) return window;
  }
  return nullptr;
}

void SyncOpenWindows() {
  // A copy: syncing never opens or closes windows, but be safe against it.
  const std::vector<DialogWindow*> windows = Windows();
  for (DialogWindow* window : windows) window->Sync();
  // A second pass, so that each window has been synced before the first loop is asked to quit.
  for (DialogWindow* window : windows) window->QuitIfEnded();
}

bool Syncing() {
  return SyncDepth() > 0;
}

SyncScope::SyncScope() {
  ++SyncDepth();
}

SyncScope::~SyncScope() {
  --SyncDepth();
}

}  // namespace tallyroll
