/*
 * Registers a window class on demand, makes one top-level window of it and routes that window's
 * messages to the C++ object behind it. Create passes the object as the creation parameter;
 * Procedure picks it up at WM_NCCREATE, stores it in the window's user data and calls Handle from
 * then on. Detach cuts the link in both directions, after which messages go to DefWindowProcW.
 */
#include "win32/built_window.h"

// After windows.h, which it builds on.
#include <commctrl.h>

#include "platform/windows/wide.h"
#include "win32/modal_window.h"

namespace tallyroll {

BuiltWindow::~BuiltWindow() {
  if (HWND window = hwnd_) {
    // Detach comes first because DestroyWindow sends messages at once, and Handle is pure virtual
    // by the time this destructor runs. It also clears hwnd_, hence the local copy.
    Detach();
    DestroyWindow(window);
  }
}

bool BuiltWindow::Create(const wchar_t* window_class, const std::string& title, SIZE open_size) {
  static const bool controls_ready = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                       ICC_PROGRESS_CLASS};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)controls_ready;
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = Procedure;
  description.hInstance = GetModuleHandleW(nullptr);
  description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  description.lpszClassName = window_class;
  // A second window of the same class finds it registered already, which counts as success.
  if (!RegisterClassExW(&description) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  dpi_ = win32::DpiOf(owner_);
  const SIZE size = win32::WindowSizeAt(open_size.cx, open_size.cy, dpi_, owner_);
  CreateWindowExW(WS_EX_CONTROLPARENT, window_class, windows::Widen(title).c_str(),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                  size.cy, owner_, nullptr, GetModuleHandleW(nullptr), this);
  // Procedure has set hwnd_ while CreateWindowExW was still running.
  if (!hwnd_) return false;
  // With 600 pixels asked for, an owner at 96 dpi gives 600; a window that lands on a 144 dpi
  // screen is then resized to 900.
  if (win32::DpiOf(hwnd_) != dpi_) {
    dpi_ = win32::DpiOf(hwnd_);
    const SIZE own = win32::WindowSizeAt(open_size.cx, open_size.cy, dpi_, hwnd_);
    SetWindowPos(hwnd_, nullptr, 0, 0, own.cx, own.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

void BuiltWindow::Detach() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
}

void BuiltWindow::RunModal() {
  if (hwnd_) tallyroll::RunModal(hwnd_, owner_);
}

LRESULT CALLBACK BuiltWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<BuiltWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<BuiltWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no object is stored
  // yet.
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->Handle(message, wparam, lparam);
}

}  // namespace tallyroll
