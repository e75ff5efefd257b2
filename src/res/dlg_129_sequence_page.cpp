#include "res/dlg_129_sequence_page.h"
#include "res/template_builder.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using K = ControlKind;

// " 数 列 ": the seven sequences side by side, each with its caption button above it, the row
// summary to their right and the 切替 toggle.
DialogTemplate Build() {
  DialogTemplate d;
  d.id = 129;
  d.width = 434;
  d.height = 210;
  d.child = true;
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(
        MakeControl(ids::kSequenceChecks[k], K::kCheckBox, "", 4 + 48 * k, 2, 44, 10));
  }
  // The sequence lists cut their lines off at their width: a number written in the widened
  // field (当選番号のみ表示) stays out of sight, so only the hit lines show theirs. One unit
  // wider than their captions, so that a line still fits at the smallest fonts.
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(MakeControl(ids::kSequenceLists[k], K::kListBox, "", 4 + 48 * k, 14, 45,
                                     192, kListExtended | kListClipped));
  }
  d.controls.push_back(
      MakeControl(ids::kRowSummaryList, K::kListBox, "", 340, 14, 40, 192, kListExtended));
  d.controls.push_back(MakeControl(ids::kToggleButton, K::kButton, "切替", 386, 14, 44, 14));
  return d;
}

}  // namespace

const DialogTemplate& SequencePageTemplate() {
  static const DialogTemplate tpl = Build();
  return tpl;
}

}  // namespace tallyroll
