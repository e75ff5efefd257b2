/*
 * Keeps template 134 as one static object, built on the first call and returned by reference, so
 * all callers share it.
 */
#include "res/dlg_134_number_input.h"
#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& NumberInputTemplate() {
  // Fields are positional: in the spin's entry the 0 fills the style slot so that the last value
  // lands in buddy.
  static const DialogTemplate tpl{
      134,
      "数値入力",
      200,
      74,
      0,
      false,
      {
          {number_input_ids::kPromptStatic, ControlKind::kStatic, "数値を入れてください", 8, 8, 184,
           9},
          {number_input_ids::kValueEdit, ControlKind::kEdit, "", 8, 22, 60, 13, kEditNumber},
          {number_input_ids::kValueSpin, ControlKind::kSpin, "", 68, 22, 10, 13, 0,
           number_input_ids::kValueEdit},
          {number_input_ids::kSuffixStatic, ControlKind::kStatic, "の予想画面にする", 82, 24, 110,
           9},
          {1, ControlKind::kButton, "OK", 88, 52, 50, 14},
          {2, ControlKind::kButton, "ｷｬﾝｾﾙ", 142, 52, 50, 14},
      }};
  return tpl;
}

}  // namespace tallyroll
