// The main window's menu bar from menu 139, its keys, and the About entry of its system menu.
#pragma once

#include <windows.h>

#include "platform/dialog_template.h"

namespace tallyroll::win32 {

// The menu bar of `menu`, with Alt mnemonics on every caption.
HMENU BuildMenuBar(const MenuTemplate& menu);
// Ctrl+Q (終了 without saving) and F1 (ヘルプ), wherever the focus is in the window.
HACCEL BuildMenuAccelerators();
// The system menu's About entry (string 101), command kSysCmdAbout.
void AddAboutToSystemMenu(HWND window);

}  // namespace tallyroll::win32
