#include "gui/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace tallyroll {
namespace {

// Rounded a * b / c, the way dialog layouts have always been mapped.
int MulDiv(int a, int b, int c) {
  long long product = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics metrics(font);
  // The average width of the 52 Latin letters, rounded to the nearest pixel.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  base_x_ = std::max(1, (letters / 26 + 1) / 2);
  base_y_ = std::max(1, metrics.height());
}

int DialogUnits::X(int units) const {
  return MulDiv(units, base_x_, 4);
}

int DialogUnits::Y(int units) const {
  return MulDiv(units, base_y_, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  const int left = X(x), top = Y(y);
  return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QSize DialogUnits::Size(int width, int height) const {
  return QSize(X(width), Y(height));
}

}  // namespace tallyroll
