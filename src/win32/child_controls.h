// The standard controls of a window built in code (not from a template): made with their
// identifier, placed in pixels.
#pragma once

#include <windows.h>

#include <string>

namespace tallyroll::win32 {

// A visible child control of `parent`; the window procedure of `parent` lays it out later.
HWND MakeControl(HWND parent, const wchar_t* window_class, const std::string& text, DWORD style,
                 int id, DWORD extended = 0);

// Moves and sizes a control; sizes below one pixel are raised to one.
void Place(HWND window, int x, int y, int width, int height);

}  // namespace tallyroll::win32
