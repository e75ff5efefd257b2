#include "app/verify_command.h"

#include "app/tallyroll_dlg.h"
#include "views/control_ids.h"

namespace tallyroll {
VerifyParams CurrentVerifyParams(CTallyrollDlg& main) {
  MainViews& views = main.views();
  VerifyParams params;
  params.selection = MaskOfPositions(views.GetPositionSelection());
  params.count = views.TargetCountValue();
  params.width = views.RangeValue();
  params.base = views.BaseValue();
  params.order = main.Check(ids::kOrderCheck).check() != 0;
  return params;
}

}  // namespace tallyroll
