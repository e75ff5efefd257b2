// The stretch plan of app/stretch_plan.h in Qt's geometry types and the window's dialog units.
#pragma once

#include <QRect>
#include <QSize>

#include "app/stretch_plan.h"
#include "gui/dialog_units.h"
#include "platform/dialog_template.h"

namespace tallyroll {

// Pixels the plan lets a dialog be smaller than its template, along each axis.
QSize ShrinkableSize(const StretchPlan& plan, const DialogUnits& units);

// Where a control of `tpl` lies when its dialog has `extra` pixels more than the template
// (fewer, down to ShrinkableSize, where `extra` is negative).
QRect StretchedRect(const StretchPlan& plan, const DialogUnits& units, const ControlTemplate& tpl,
                    QSize extra);

}  // namespace tallyroll
