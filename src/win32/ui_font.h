// The fonts of the Win32 windows: the dialog font the templates name, and a fixed-width one for
// the columns of results.
#pragma once

#include <windows.h>

namespace tallyroll {

HFONT UiFont();
HFONT FixedFont();
// Gives `window` and every child of it `font`.
void SetFontOfTree(HWND window, HFONT font);

}  // namespace tallyroll
