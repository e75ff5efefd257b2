/*
 * Converts between Qt's geometry types and the plain structs of the stretch plan; the two public
 * functions only translate arguments and results, and leave the arithmetic to the overloads that
 * take a DialogScale.
 */
#include "gui/stretch_layout.h"

namespace tallyroll {
namespace {

DialogScale ScaleOf(const DialogUnits& units) {
  return DialogScale{units.base_x(), units.base_y()};
}

}  // namespace

QSize ShrinkableSize(const StretchPlan& plan, const DialogUnits& units) {
  const PlanSize size = ShrinkableSize(plan, ScaleOf(units));
  return QSize(size.width, size.height);
}

QRect StretchedRect(const StretchPlan& plan, const DialogUnits& units, const ControlTemplate& tpl,
                    QSize extra) {
  const PlanRect rect =
      StretchedRect(plan, ScaleOf(units), tpl, PlanSize{extra.width(), extra.height()});
  return QRect(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace tallyroll
