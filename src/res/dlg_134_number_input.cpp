#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& NumberInputTemplate() {
  static const DialogTemplate tpl{134, "数値入力", 330, 200, 0, false, {}};
  return tpl;
}

}  // namespace tallyroll
