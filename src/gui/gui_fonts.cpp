#include "gui/gui_fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "gui/dialog_units.h"

namespace tallyroll {

QFont MonospaceFont(int pixel_size) {
  QFont font(QString::fromUtf8(kMonospaceFamily));
  font.setPixelSize(std::max(2, pixel_size + (pixel_size % 2)));
  font.setFixedPitch(true);
  font.setStyleHint(QFont::Monospace);
  // Kerning and fractional advances would pull pairs of characters out of their columns.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

DialogUnits UnitsFor(const QFont& ui) {
  const DialogUnits plain(ui);
  const int column =
      QFontMetrics(MonospaceFont(QFontInfo(ui).pixelSize())).horizontalAdvance(QChar('0'));
  return DialogUnits(std::max(plain.base_x(), column), plain.base_y());
}

GuiFonts ChooseFonts(const QFont& desktop, QSize dialog_units, QSize extra_pixels,
                     QSize available) {
  QFont ui = desktop;
  int pixels = QFontInfo(ui).pixelSize();
  ui.setPixelSize(pixels);
  auto fits = [&](const QFont& font) {
    const QSize size = UnitsFor(font).Size(dialog_units.width(), dialog_units.height());
    return size.width() + extra_pixels.width() <= available.width() &&
           size.height() + extra_pixels.height() <= available.height();
  };
  while (pixels > kSmallestUiPixels && available.isValid() && !fits(ui)) {
    ui.setPixelSize(--pixels);
  }
  GuiFonts fonts;
  fonts.ui = ui;
  fonts.mono = MonospaceFont(pixels);
  QFontMetrics metrics(fonts.mono);
  // The CJK fonts reserve a wide gap above and below the glyphs; rows drop a little of it.
  fonts.mono_row_height = std::max(metrics.height() - 2, fonts.mono.pixelSize() + 2);
  return fonts;
}

}  // namespace tallyroll
