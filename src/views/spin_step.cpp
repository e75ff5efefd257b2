/*
 * Takes one spin step in order: adopt the buddy's number, dispatch the event, then apply the delta
 * the handler left in it.
 */
#include "views/spin_step.h"

#include <algorithm>

#include "platform/dialog.h"
#include "platform/text.h"

namespace tallyroll {

int StepSpin(Dialog& dialog, int spin_id, int delta) {
  SpinControl& spin = dialog.Spin(spin_id);
  // The limits may be given in descending order, and std::clamp requires lo <= hi.
  const int lo = std::min(spin.lower(), spin.upper());
  const int hi = std::max(spin.lower(), spin.upper());
  if (EditControl* buddy = spin.buddy()) {
    int typed = 0;
    if (ParseLeadingInt(buddy->text(), typed) && typed >= lo && typed <= hi) spin.SetPos(typed);
  }
  Event event{spin_id, Notification::kDeltaPos, delta > 0 ? 1 : -1, false};
  dialog.Dispatch(event);
  if (!event.refuse && event.delta != 0) {
    spin.SetPos(std::clamp(spin.pos() + event.delta, lo, hi));
  }
  return spin.pos();
}

}  // namespace tallyroll
