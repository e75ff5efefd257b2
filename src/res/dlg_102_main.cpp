#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& MainTemplate() {
  static const DialogTemplate tpl{102, "NUMERALIA", 330, 200, 0, false, {}};
  return tpl;
}

}  // namespace tallyroll
