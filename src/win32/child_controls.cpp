/*
 * Creates child controls at a provisional 10 by 10 size and positions them later without touching
 * z-order or focus.
 */
#include "win32/child_controls.h"

#include <algorithm>

#include "platform/windows/wide.h"

namespace tallyroll::win32 {

HWND MakeControl(HWND parent, const wchar_t* window_class, const std::string& text, DWORD style,
                 int id, DWORD extended) {
  // For a child window the menu argument carries the control's identifier, the one GetDlgItem
  // looks for.
  return CreateWindowExW(extended, window_class, windows::Widen(text).c_str(),
                         WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

void Place(HWND window, int x, int y, int width, int height) {
  SetWindowPos(window, nullptr, x, y, std::max(width, 1), std::max(height, 1),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tallyroll::win32
