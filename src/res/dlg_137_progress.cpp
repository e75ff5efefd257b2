/*
 * Describes a wait window whose message starts empty and has to be set at run time; the template
 * has no button to end it.
 */
#include "res/dlg_137_progress.h"
#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& ProgressTemplate() {
  static const DialogTemplate tpl{
      137,
      "しばらくお待ちください",
      200,
      50,
      0,
      false,
      {
          {progress_ids::kMessageStatic, ControlKind::kStatic, "", 8, 8, 184, 9},
          {progress_ids::kProgressBar, ControlKind::kProgress, "", 8, 24, 184, 12},
      }};
  return tpl;
}

}  // namespace tallyroll
