// A top-level window run as a modal one: its owner is disabled until the window is gone, and
// the messages of the thread go through IsDialogMessage so that Tab and the mnemonics move
// between its controls.
#pragma once

#include <windows.h>

#include <string>

namespace tallyroll {

// Returns once `window` is destroyed; a WM_QUIT met on the way is posted again for the loop
// above.
void RunModal(HWND window, HWND owner);

// Handles the messages waiting for the thread, then returns.
void PumpMessages();

// The text of a window or control, in UTF-8.
std::string TextOf(HWND window);
void SetText(HWND window, const std::string& text);
// LF line ends as the multi-line edit control wants them (CR LF).
std::string WithCrLf(const std::string& text);

}  // namespace tallyroll
