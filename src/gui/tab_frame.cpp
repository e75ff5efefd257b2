/*
 * Paints a tab widget's frame under a separate QTabBar. The strip's geometry and the painted frame
 * both take their split from panel_top(), so they meet; Relayout() runs on resize, but has to be
 * called by hand when the tabs change.
 */
#include "gui/tab_frame.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace tallyroll {

TabFrame::TabFrame(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(true);
  bar_->setFocusPolicy(Qt::TabFocus);
}

int TabFrame::panel_top() const {
  // An empty strip still keeps the room its tabs will take.
  if (bar_->count() == 0) return bar_->fontMetrics().height() + 10;
  return bar_->sizeHint().height();
}

void TabFrame::Relayout() {
  bar_->setGeometry(0, 0, width(), panel_top());
  update();
}

void TabFrame::resizeEvent(QResizeEvent*) {
  Relayout();
}

void TabFrame::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame option;
  option.initFrom(this);
  // Starts one pixel above the panel, overlapping the strip: with panel_top() 30 and height 200 it
  // covers y 29 to 199.
  option.rect = QRect(0, panel_top() - 1, width(), height() - panel_top() + 1);
  option.shape = QTabBar::RoundedNorth;
  option.tabBarSize = bar_->sizeHint();
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

}  // namespace tallyroll
