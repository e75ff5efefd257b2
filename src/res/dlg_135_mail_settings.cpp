#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& MailSettingsTemplate() {
  static const DialogTemplate tpl{135, "", 330, 200, 0, false, {}};
  return tpl;
}

}  // namespace tallyroll
