/*
 * Copies selection, count, range, base and order from what ReadParams returns; the other fields of
 * VerifyParams keep their defaults.
 */
#include "app/verify_command.h"

#include "app/tallyroll_dlg.h"

namespace tallyroll {
VerifyParams CurrentVerifyParams(CTallyrollDlg& main) {
  const AnalysisParams& current = main.views().ReadParams();
  VerifyParams params;
  params.selection = current.positions;
  params.count = current.count;
  params.width = current.range;
  params.base = current.base;
  params.order = current.order;
  return params;
}

}  // namespace tallyroll
