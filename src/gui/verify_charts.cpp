/*
 * Paints both charts from data the widgets keep: a setter stores it and asks for a repaint, and
 * paintEvent places everything anew from the current widget size, so a resize needs no further
 * step. Later shapes cover earlier ones, which fixes the order: background, band or grid, then the
 * data lines and the legend. The painted counters restart at zero in each paint and count what was
 * really drawn.
 */
#include "gui/verify_charts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tallyroll {
namespace {

// Plot and legend share these constants, so a changed colour stays the same in both.
const QColor kMethodColor(0xc0, 0x30, 0x20);
const QColor kChanceColor(0x20, 0x60, 0xc0);
const QColor kBandColor(0xcf, 0xe0, 0xf5);
const QColor kAboveColor(0xc0, 0x50, 0x40);
const QColor kBelowColor(0x60, 0x90, 0xc8);

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Grid lines and labels of the value axis.
void PaintValueAxis(QPainter& painter, const PlotArea& area, const ChartScale& scale, bool yen) {
  const QFontMetrics metrics = painter.fontMetrics();
  for (double tick : scale.ticks) {
    const double y = area.Y(tick, scale);
    // The line at exactly zero is darker, to part gains from losses.
    painter.setPen(tick == 0.0 ? QColor(0x80, 0x80, 0x80) : QColor(0xe0, 0xe0, 0xe0));
    painter.drawLine(QPointF(area.left, y), QPointF(area.left + area.width, y));
    painter.setPen(Qt::black);
    const QString label = yen ? Text(YenText(tick)) : QString::number(tick, 'g', 6);
    // The label's box ends 6 pixels left of the plot and is centred on the grid line: with a text
    // height of 16 and y at 100 it spans 92 to 108.
    painter.drawText(QRectF(0, y - metrics.height() / 2.0, area.left - 6, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
}

}  // namespace

ProfitChartWidget::ProfitChartWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(420, 200);
}

// The series are worked out once here, not in each paint. update() only schedules the paint, so
// painted_points() keeps its old value until that has run.
void ProfitChartWidget::SetResult(const VerifyResult& result) {
  chart_ = ProfitChartOf(result);
  update();
}

void ProfitChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  const PlotArea area = PlotAreaOf(width(), height());
  const ChartScale& scale = chart_.scale;
  const int count = static_cast<int>(chart_.draws.size());
  painted_points_ = 0;

  // An empty result has no points; only the axes, frame and legend are painted then.
  if (count > 0) {
    QPolygonF band;
    for (int i = 0; i < count; ++i)
      band << QPointF(area.X(i, count), area.Y(chart_.high[i], scale));
    // Back from right to left along the low values, so that the outline closes around the band.
    // Going left to right again would make it cross itself. The series must have one value for
    // each draw.
    for (int i = count - 1; i >= 0; --i) {
      band << QPointF(area.X(i, count), area.Y(chart_.low[i], scale));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBandColor);
    painter.drawPolygon(band);
    // A brush left set would make the drawRect of the frame below fill the whole plot.
    painter.setBrush(Qt::NoBrush);
  }
  // After the band, which would otherwise hide the grid lines.
  PaintValueAxis(painter, area, scale, true);
  const QFontMetrics metrics = painter.fontMetrics();
  painter.setPen(Qt::black);
  for (int i : LabelledPoints(count)) {
    const double x = area.X(i, count);
    painter.drawLine(QPointF(x, area.top + area.height), QPointF(x, area.top + area.height + 4));
    painter.drawText(QRectF(x - 40, area.top + area.height + 6, 80, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::number(chart_.draws[i]));
  }
  painter.drawRect(QRectF(area.left, area.top, area.width, area.height));
  painter.drawText(QRectF(area.left, area.top + area.height + 8 + metrics.height(), area.width,
                          metrics.height()),
                   Qt::AlignHCenter, QStringLiteral("抽選回"));
  painter.drawText(QPointF(area.left, area.top - 10), QStringLiteral("累計収支（円）"));

  if (count > 0) {
    QPolygonF chance, net;
    for (int i = 0; i < count; ++i) {
      chance << QPointF(area.X(i, count), area.Y(chart_.chance[i], scale));
      net << QPointF(area.X(i, count), area.Y(chart_.net[i], scale));
    }
    painter.setPen(QPen(kChanceColor, 1.5, Qt::DashLine));
    painter.drawPolyline(chance);
    painter.setPen(QPen(kMethodColor, 2));
    // After the chance line, so that the verification's own line stays on top where they meet.
    painter.drawPolyline(net);
    painter.setBrush(kMethodColor);
    // Smaller dots above 120 points, where larger ones would run together.
    const double radius = count > 120 ? 1.5 : 2.5;
    for (const QPointF& point : net) {
      painter.drawEllipse(point, radius, radius);
      ++painted_points_;
    }
    painter.setBrush(Qt::NoBrush);
  }

  // The legend, right-aligned above the plot.
  const QString labels[] = {QStringLiteral("検証"), QStringLiteral("偶然の期待値"),
                            Text(kBandLabel)};
  double x = area.left + area.width;
  // Entries are placed from the right edge leftwards, so the last goes first and they still read
  // in array order. The 34 pixels are 22 for the sample, 4 for the gap to the text and 8 between
  // entries: a label 60 wide takes 94.
  for (int i = 2; i >= 0; --i) {
    x -= metrics.horizontalAdvance(labels[i]) + 34;
    const double y = area.top - 14;
    if (i == 0) painter.setPen(QPen(kMethodColor, 2));
    if (i == 1) painter.setPen(QPen(kChanceColor, 1.5, Qt::DashLine));
    if (i == 2) {
      painter.fillRect(QRectF(x, y - 5, 22, 10), kBandColor);
    } else {
      painter.drawLine(QPointF(x, y), QPointF(x + 22, y));
    }
    painter.setPen(Qt::black);
    // The point given is the text's baseline; an ascent of 12 puts it 5 pixels below y, which
    // centres the text roughly on the sample.
    painter.drawText(QPointF(x + 26, y + metrics.ascent() / 2.0 - 1), labels[i]);
  }
}

FrequencyChartWidget::FrequencyChartWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(420, 200);
}

void FrequencyChartWidget::SetFrequency(const NumberFrequency& frequency) {
  frequency_ = frequency;
  update();
}

void FrequencyChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const PlotArea area = PlotAreaOf(width(), height());
  // Numbers index the counts directly, so entry 0 stands for none and is skipped; the loop below
  // needs entries 1 to 43.
  const int most = *std::max_element(frequency_.count.begin() + 1, frequency_.count.end());
  // Including the expected value keeps its dashed line inside the plot, and the 1.0 keeps the
  // scale from running from zero to zero when nothing was counted.
  const ChartScale scale =
      NiceScale(0.0, std::max({static_cast<double>(most), frequency_.expected, 1.0}));
  PaintValueAxis(painter, area, scale, false);
  const QFontMetrics metrics = painter.fontMetrics();
  painted_bars_ = 0;
  painted_legend_ = 0;
  const double slot = area.width / 43.0;
  // A plot 430 wide gives slots of 10 pixels; a "43" that is 12 wide needs 16 with its margin, so
  // the labels go on two lines.
  const bool stagger = metrics.horizontalAdvance(QStringLiteral("43")) + 4 > slot;
  for (int number = 1; number <= 43; ++number) {
    const double left = area.left + slot * (number - 1);
    const double top = area.Y(frequency_.count[number], scale);
    // The bar fills the middle 70% of its slot: in a slot of 10 it is 7 wide with 1.5 free on each
    // side. A count equal to the expected value takes the upper colour, as the legend says.
    painter.fillRect(QRectF(left + slot * 0.15, top, slot * 0.7, area.top + area.height - top),
                     frequency_.count[number] >= frequency_.expected ? kAboveColor : kBelowColor);
    ++painted_bars_;
    painter.setPen(Qt::black);
    // Where two digits do not fit a bar, the even numbers go one line lower.
    const bool lower = stagger && number % 2 == 0;
    // The box reaches 8 pixels past the slot on both sides, so that a number wider than its slot
    // is not cut.
    painter.drawText(QRectF(left - 8, area.top + area.height + 4 + (lower ? metrics.height() : 0),
                            slot + 16, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::number(number));
  }
  // After the bars, which would otherwise cover the line.
  const double expected_y = area.Y(frequency_.expected, scale);
  painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
  painter.drawLine(QPointF(area.left, expected_y), QPointF(area.left + area.width, expected_y));
  painter.setPen(Qt::black);
  painter.drawRect(QRectF(area.left, area.top, area.width, area.height));
  // The first arg call fills both %1 marks with the width, the second fills %2: a width of 86
  // reads 6×86/43.
  painter.drawText(QPointF(area.left, area.top - 10),
                   QStringLiteral("出現回数（最新%1回、期待値 6×%1/43 = %2回）")
                       .arg(frequency_.width)
                       .arg(frequency_.expected, 0, 'f', 2));
  painter.drawText(QRectF(0, area.top + area.height + 4, area.left - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignTop, QStringLiteral("数字"));

  // The legend, right-aligned above the plot: what the two colours and the dashed line mean.
  const QString labels[] = {QStringLiteral("期待値以上"), QStringLiteral("期待値未満"),
                            QStringLiteral("期待値")};
  double x = area.left + area.width;
  const double y = area.top - 14;
  for (int i = 2; i >= 0; --i) {
    x -= metrics.horizontalAdvance(labels[i]) + 34;
    if (i == 2) {
      painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
      painter.drawLine(QPointF(x, y), QPointF(x + 22, y));
    } else {
      // The square is centred in the 22 pixels that a line sample takes, so the texts of all
      // entries start at the same offset.
      painter.fillRect(QRectF(x + 6, y - 5, 10, 10), i == 0 ? kAboveColor : kBelowColor);
    }
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 26, y + metrics.ascent() / 2.0 - 1), labels[i]);
    ++painted_legend_;
  }
}

}  // namespace tallyroll
