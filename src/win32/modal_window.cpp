/*
 * Holds the caller in a message loop until a window is gone, and converts line ends.
 */
#include "win32/modal_window.h"

#include "win32/window_pump.h"

namespace tallyroll {

void RunModal(HWND window, HWND owner) {
  // An owner that was already disabled stays so afterwards.
  const bool disabled = owner && IsWindowEnabled(owner);
  if (disabled) EnableWindow(owner, FALSE);
  win32::RunLoopUntil([window] { return !IsWindow(window); });
  if (disabled) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An existing CR LF passes through unchanged.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace tallyroll
