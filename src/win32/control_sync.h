// One control of a realised dialog: its model, its window, and what the window shows of the
// model, so that a sync touches only what changed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_template.h"

namespace tallyroll::win32 {

struct BoundControl {
  Control* model = nullptr;
  const ControlTemplate* tpl = nullptr;
  HWND hwnd = nullptr;
  std::uint64_t synced_revision = 0;
  // The key Alt takes to the control (a label: to the edit after it), shown after its text.
  char mnemonic = 0;
  // List boxes: the rows shown, the first row and the caret last applied.
  std::vector<std::string> shown_items;
  int applied_top = 0;
  int applied_caret = -1;
  // Edits: Enter applied the text, so leaving the edit does not apply it a second time.
  bool text_applied = false;
  // Tab controls: the captions shown.
  std::vector<std::string> shown_tabs;
};

// Copies what changed in the model into the window. `user_selecting` keeps a list's caret
// where the user put it.
void SyncControl(BoundControl& control, bool user_selecting = false);

// The selected rows of a list box window, ascending.
std::vector<int> SelectedRows(HWND list, bool multi);

}  // namespace tallyroll::win32
