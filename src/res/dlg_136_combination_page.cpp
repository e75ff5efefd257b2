#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& CombinationPageTemplate() {
  static const DialogTemplate tpl{136, "", 330, 200, 0, true, {}};
  return tpl;
}

}  // namespace tallyroll
