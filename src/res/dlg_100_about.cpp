#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& AboutTemplate() {
  static const DialogTemplate tpl{100, "ﾊﾞｰｼﾞｮﾝ情報", 330, 200, 0, false, {}};
  return tpl;
}

}  // namespace tallyroll
