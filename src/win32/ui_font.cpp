#include "win32/ui_font.h"

#include <map>
#include <utility>

#include "win32/dpi.h"

namespace tallyroll {
namespace {

HFONT MakeFont(const wchar_t* face, int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

// One font per face and dpi, kept for the program's life as a stock font is: a window moved
// to another screen and back finds its fonts again, and no window deletes one another uses.
HFONT FontAt(const wchar_t* face, int pixels_at_96, int dpi) {
  static std::map<std::pair<const wchar_t*, int>, HFONT> fonts;
  HFONT& font = fonts[{face, dpi}];
  if (!font) font = MakeFont(face, win32::Scaled(pixels_at_96, dpi));
  return font;
}

struct TreeFont {
  HFONT font;
  BOOL redraw;
};

BOOL CALLBACK SetFontOfChild(HWND child, LPARAM tree) {
  const auto* wanted = reinterpret_cast<const TreeFont*>(tree);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(wanted->font), wanted->redraw);
  return TRUE;
}

constexpr wchar_t kUiFace[] = L"MS UI Gothic";
constexpr wchar_t kFixedFace[] = L"MS Gothic";

}  // namespace

HFONT UiFont(int dpi) {
  return FontAt(kUiFace, 12, dpi);
}

HFONT FixedFont(int dpi) {
  return FontAt(kFixedFace, 13, dpi);
}

void SetFontOfTree(HWND window, HFONT font, bool redraw) {
  TreeFont tree{font, redraw ? TRUE : FALSE};
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), tree.redraw);
  EnumChildWindows(window, SetFontOfChild, reinterpret_cast<LPARAM>(&tree));
}

}  // namespace tallyroll
