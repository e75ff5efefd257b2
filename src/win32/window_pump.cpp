#include "win32/window_pump.h"

#include <cwchar>

#include "platform/dialog.h"
#include "win32/realised_dialog.h"

namespace tallyroll::win32 {
namespace {

// A dialog, or a window of plain controls that asks for the dialog keys (WS_EX_CONTROLPARENT:
// Tab, the arrows and the mnemonics move between its controls).
bool TakesDialogKeys(HWND window) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"#32770") == 0 ||
         (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

}  // namespace

void DispatchOne(MSG& msg) {
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root) {
    RealisedDialog* window = WindowOf(root);
    if (window && window->accelerators() && IsWindowEnabled(root) &&
        TranslateAcceleratorW(root, window->accelerators(), &msg)) {
      return;
    }
    if (TakesDialogKeys(root) && IsDialogMessageW(root, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void RunLoopUntil(const std::function<bool()>& done) {
  MSG msg;
  while (!done()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Leave the quit for the outer loops.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (got == -1) return;
    DispatchOne(msg);
  }
}

void HandlePendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchOne(msg);
  }
}

}  // namespace tallyroll::win32
