/*
 * Reads and sets window text through the wide Win32 calls, converting on each side.
 */
#include "win32/window_text.h"

#include "platform/windows/wide.h"

namespace tallyroll::win32 {

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more for the NUL: 5 characters need 6.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  // The reported length can exceed the text, so the copied count decides; 0 gives an empty string.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return windows::Narrow(text);
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
  SetWindowTextW(window, windows::Widen(text).c_str());
}

}  // namespace tallyroll::win32
