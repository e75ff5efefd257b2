// A top-level window built in code rather than from a template (検証, 購入番号の当選確認): its
// window class, its creation at a size for its screen's dpi, the procedure that hands its
// messages to the object, and the modal run over its owner.
#pragma once

#include <windows.h>

#include <string>

#include "win32/dpi.h"

namespace tallyroll {

class BuiltWindow {
 public:
  BuiltWindow(const BuiltWindow&) = delete;
  BuiltWindow& operator=(const BuiltWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  HWND control(int id) const { return GetDlgItem(hwnd_, id); }
  bool open() const { return hwnd_ != nullptr; }
  // The dpi the window is laid out for.
  int dpi() const { return dpi_; }
  // Runs the window as a modal one over its owner; returns once it is destroyed.
  void RunModal();

 protected:
  explicit BuiltWindow(HWND owner) : owner_(owner) {}
  // A window still open is destroyed without its object (the derived part is gone by now).
  virtual ~BuiltWindow();

  // Registers `window_class` and makes the window with `title`: `open_size` (pixels at 96 dpi)
  // scaled for the owner's screen, and again for its own should it open on another. False when
  // the window could not be made.
  bool Create(const wchar_t* window_class, const std::string& title, SIZE open_size);
  // The window's messages from WM_NCCREATE on.
  virtual LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;
  // On WM_DESTROY: the object takes none of the window's messages any more.
  void Detach();

  HWND owner_;
  HWND hwnd_ = nullptr;
  int dpi_ = win32::kBaseDpi;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace tallyroll
