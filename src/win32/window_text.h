// A window's text as the program's own UTF-8, and back.
#pragma once

#include <windows.h>

#include <string>

namespace tallyroll::win32 {

std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& text);

}  // namespace tallyroll::win32
