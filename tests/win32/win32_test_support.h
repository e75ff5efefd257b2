// Driving real Win32 windows from a test: pump the thread's messages until a condition holds,
// click a button as the user does, and read the text of a control.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "win32/modal_window.h"

namespace tallyroll {

// Pumps messages until `done` holds; false when it still does not after a minute.
inline bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    PumpMessages();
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

}  // namespace tallyroll
