#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& ProgressTemplate() {
  static const DialogTemplate tpl{137, "しばらくお待ちください", 330, 200, 0, false, {}};
  return tpl;
}

}  // namespace tallyroll
