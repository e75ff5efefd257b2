// Dialog units to pixels. A template gives positions in units of the dialog font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of its
// height, so a layout keeps its proportions whatever font the desktop uses.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace tallyroll {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int base_x, int base_y) : base_x_(base_x), base_y_(base_y) {}

  int base_x() const { return base_x_; }
  int base_y() const { return base_y_; }

  int X(int units) const;
  int Y(int units) const;
  // Converts the edges, not the extent, so that controls which touch in units touch on screen.
  QRect Rect(int x, int y, int width, int height) const;
  QSize Size(int width, int height) const;

 private:
  int base_x_;
  int base_y_;
};

}  // namespace tallyroll
