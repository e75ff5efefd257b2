#include "win32/ui_font.h"

namespace tallyroll {
namespace {

HFONT MakeFont(const wchar_t* face, int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

BOOL CALLBACK SetFontOfChild(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

}  // namespace

HFONT UiFont() {
  // Kept for the program's life, as a stock font is.
  static const HFONT font = MakeFont(L"MS UI Gothic", 12);
  return font;
}

HFONT FixedFont() {
  static const HFONT font = MakeFont(L"MS Gothic", 13);
  return font;
}

void SetFontOfTree(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EnumChildWindows(window, SetFontOfChild, reinterpret_cast<LPARAM>(font));
}

}  // namespace tallyroll
