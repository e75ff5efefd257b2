#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& BatchPageTemplate() {
  static const DialogTemplate tpl{144, "", 330, 200, 0, true, {}};
  return tpl;
}

}  // namespace tallyroll
