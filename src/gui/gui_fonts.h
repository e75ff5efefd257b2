// The fonts of the windows: the desktop's UI font for captions, buttons and edits, and a
// monospaced CJK font for lists and framed tables, in which an ASCII character is exactly half
// as wide as a kanji, so that " %2d|-|%2d" rows and "+------+" frames line up.
#pragma once

#include <QFont>
#include <QSize>

#include "gui/dialog_units.h"

namespace tallyroll {

inline constexpr char kMonospaceFamily[] = "Noto Sans Mono CJK JP";
// Smallest UI font a window is shrunk to; Japanese text is hard to read below it.
inline constexpr int kSmallestUiPixels = 11;

struct GuiFonts {
  QFont ui;
  QFont mono;
  int mono_row_height = 0;  // list rows: the glyphs' extent without the font's outer gap
};

// The monospaced font at a pixel size. Only even sizes give exact half widths, so odd sizes
// are rounded up.
QFont MonospaceFont(int pixel_size);

// The dialog units of windows in the UI font `ui`. The character width behind a horizontal unit
// is never less than the list font's half-width column: a UI font with narrow Latin letters (a CJK
// one) would otherwise make the lists too narrow for the lines they were laid out for.
DialogUnits UnitsFor(const QFont& ui);

// Fonts for windows built on `desktop`. A window of `dialog_units` (dialog units) plus
// `extra_pixels` of frame and menu must fit into `available`; while it does not, the UI font is
// made smaller, down to kSmallestUiPixels.
GuiFonts ChooseFonts(const QFont& desktop, QSize dialog_units, QSize extra_pixels, QSize available);

}  // namespace tallyroll
