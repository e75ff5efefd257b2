// Driving real Win32 windows from a test: pump the thread's messages until a condition holds,
// click a button as the user does, and read the text of a control.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/fileio.h"
#include "win32/dib_canvas.h"
#include "win32/modal_window.h"
#include "win32/window_pump.h"
#include "win32/window_text.h"

namespace tallyroll {

// Pumps messages until `done` holds; false when it still does not after a minute.
inline bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    win32::HandlePendingMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

inline void Click(HWND button) {
  SendMessageW(button, BM_CLICK, 0, 0);
}

inline bool Enabled(HWND control) {
  return IsWindowEnabled(control) != FALSE;
}

// Once a top-level window of `window_class` is open (run modally by the code under test), calls
// `look` with it and closes it; the thread's timer fires from inside that window's message loop.
inline void CloseWhenOpen(const wchar_t* window_class, std::function<void(HWND)> look) {
  static const wchar_t* wanted;
  static std::function<void(HWND)> seen;
  wanted = window_class;
  seen = std::move(look);
  SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR timer, DWORD) {
    HWND window = FindWindowW(wanted, nullptr);
    if (!window || !IsWindowVisible(window)) return;
    KillTimer(nullptr, timer);
    seen(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
}

// Saves the picture of the window's client area as PNG at the name in the environment variable
// `variable`, when it is set (the README's pictures). Wine's PrintWindow leaves the children
// out, so the picture is read from the window's own DC once everything is painted.
inline bool SaveScreenshot(HWND window, const char* variable) {
  const char* path = std::getenv(variable);
  if (!path) return true;
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  win32::HandlePendingMessages();
  RECT client{};
  GetClientRect(window, &client);
  DibCanvas canvas(client.right, client.bottom);
  HDC dc = GetDC(window);
  const bool copied =
      BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), dc, 0, 0, SRCCOPY) != FALSE;
  ReleaseDC(window, dc);
  const std::optional<std::string> png = canvas.Png();
  return copied && png && WriteFileAtomically(path, *png);
}

}  // namespace tallyroll
