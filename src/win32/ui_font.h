// The fonts of the Win32 windows built in code: the dialog font the templates name, and a
// fixed-width one for the columns of results, each made for the dpi of the window it is for.
#pragma once

#include <windows.h>

namespace tallyroll {

HFONT UiFont(int dpi);
HFONT FixedFont(int dpi);
// Gives `window` and every child of it `font`, redrawn when `redraw`.
void SetFontOfTree(HWND window, HFONT font, bool redraw = false);

}  // namespace tallyroll
