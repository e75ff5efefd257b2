#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& SequencePageTemplate() {
  static const DialogTemplate tpl{129, "", 330, 200, 0, true, {}};
  return tpl;
}

}  // namespace tallyroll
