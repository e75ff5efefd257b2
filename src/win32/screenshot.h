// --screenshot: a PNG of the main window as soon as it is shown and loaded; then the window
// closes.
#pragma once

#include <string>

namespace tallyroll::win32 {

// Watches for the main window; `*done` tells whether the picture was written.
void TakeScreenshotWhenReady(const std::string& path, bool* done);
// Writes the picture of a window (frame included) to `path` as PNG.
bool WriteWindowPng(void* hwnd, const std::string& path);

}  // namespace tallyroll::win32
