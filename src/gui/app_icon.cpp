/*
 * Paints a shaded ball with a white face and a bold 6 at six pixel sizes and puts the pixmaps into
 * one icon, so each size is drawn for itself rather than scaled from another.
 */
#include "gui/app_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <algorithm>

namespace tallyroll {
namespace {

QPixmap Ball(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF ball(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
  QRadialGradient shade(ball.center() - QPointF(size * 0.18, size * 0.18), size * 0.6);
  shade.setColorAt(0.0, QColor(255, 236, 170));
  shade.setColorAt(1.0, QColor(214, 120, 20));
  painter.setBrush(shade);
  // The rim widens with the ball: 1 pixel at size 16, 4.5 at 128.
  painter.setPen(QPen(QColor(140, 70, 10), size / 32.0 + 0.5));
  painter.drawEllipse(ball);
  painter.setBrush(Qt::white);
  painter.setPen(Qt::NoPen);
  const QRectF face(size * 0.27, size * 0.27, size * 0.46, size * 0.46);
  painter.drawEllipse(face);
  QFont font;
  font.setBold(true);
  // At size 16 the factor gives 5, so the floor of 6 applies; 24 gives 8.
  font.setPixelSize(std::max(6, static_cast<int>(size * 0.36)));
  painter.setFont(font);
  painter.setPen(QColor(60, 30, 0));
  painter.drawText(face, Qt::AlignCenter, QStringLiteral("6"));
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Ball(size));
  return icon;
}

}  // namespace tallyroll
