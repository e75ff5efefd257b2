#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& DeletionPageTemplate() {
  static const DialogTemplate tpl{130, "", 330, 200, 0, true, {}};
  return tpl;
}

}  // namespace tallyroll
