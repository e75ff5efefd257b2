// A top-level window run as a modal one: its owner is disabled until the window is gone, and
// its messages go through the front end's loop (win32/window_pump.h), which gives a window of
// WS_EX_CONTROLPARENT the dialog keys.
#pragma once

#include <windows.h>

#include <string>

namespace tallyroll {

// Returns once `window` is destroyed; a WM_QUIT met on the way is posted again for the loop
// above.
void RunModal(HWND window, HWND owner);

// LF line ends as the multi-line edit control wants them (CR LF).
std::string WithCrLf(const std::string& text);

}  // namespace tallyroll
