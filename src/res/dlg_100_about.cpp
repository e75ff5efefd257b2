/*
 * Describes the About box as constant data: an icon, name and version texts, a support button and
 * OK. The template is built on the first call, and later calls return a reference to that same
 * object.
 */
#include "res/dlg_100_about.h"
#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& AboutTemplate() {
  static const DialogTemplate tpl{
      100,
      "ﾊﾞｰｼﾞｮﾝ情報",
      200,
      80,
      0,
      false,
      {
          {-1, ControlKind::kIcon, "", 10, 10, 21, 20},
          {-1, ControlKind::kStatic, "Numeralia", 40, 10, 100, 9},
          {-1, ControlKind::kStatic, "Version", 40, 24, 34, 9},
          {about_ids::kVersionStatic, ControlKind::kStatic, "0.00.0", 76, 24, 60, 9},
          {-1, ControlKind::kStatic, "Numeraliaのサポートは", 40, 40, 96, 9},
          {about_ids::kSupportButton, ControlKind::kButton, "こちら", 138, 37, 40, 14},
          {1, ControlKind::kButton, "OK", 144, 60, 50, 14},
      }};
  return tpl;
}

}  // namespace tallyroll
