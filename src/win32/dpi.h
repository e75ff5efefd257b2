// The density of the screen a window stands on. The program declares itself aware of each
// screen's density, so Windows draws it unscaled: sizes laid out in pixels are meant at 96 dpi
// and go through Scaled with the window's own dpi.
#pragma once

#include <windows.h>

namespace tallyroll::win32 {

inline constexpr int kBaseDpi = 96;
// Sent when a window moves to a screen of another density, or the screen's setting changes:
// the new dpi in HIWORD(wParam), the rectangle the window should take at lParam.
inline constexpr UINT kDpiChangedMessage = 0x02E0;

// The dpi `window` is shown at: GetDpiForWindow where the system has it (Windows 10 1607 and
// later), else the screen's LOGPIXELSY. A null window gives the system's dpi.
int DpiOf(HWND window);

// `pixels` at 96 dpi, at `dpi`, rounded as MulDiv does.
int Scaled(int pixels, int dpi);

// A system measure (GetSystemMetrics' index) at `dpi`.
int SystemMetricAt(int index, int dpi);

// The outer size of a new top-level window laid out for `width` x `height` at 96 dpi, at
// `dpi`, kept within the work area of the screen `beside` stands on (the main screen for null).
SIZE WindowSizeAt(int width, int height, int dpi, HWND beside);

// Moves `window` to the rectangle a kDpiChangedMessage's lParam suggests.
void MoveToSuggested(HWND window, LPARAM suggested);

// For tests: DpiOf answers `dpi` for every window until it is called with 0.
void ForceDpi(int dpi);

}  // namespace tallyroll::win32
