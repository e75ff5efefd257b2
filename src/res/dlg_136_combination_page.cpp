#include "res/dlg_136_combination_page.h"
#include "res/template_builder.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using K = ControlKind;

// 組合せ予想: seven pattern lists of 43 positions, a count button above and a "↑" mark below
// each, and the commands that clear the patterns or copy them from and to the sequences.
DialogTemplate Build() {
  DialogTemplate d;
  d.id = 136;
  d.width = 434;
  d.height = 210;
  d.child = true;
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(
        MakeControl(ids::kSequenceChecks[k], K::kPushCheck, "0個選", 4 + 48 * k, 2, 44, 12));
  }
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(MakeControl(ids::kSequenceLists[k], K::kListBox, "", 4 + 48 * k, 16, 44,
                                     174, kListExtended));
  }
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(
        MakeControl(ids::kPatternMarks[k], K::kPushCheck, "↑", 4 + 48 * k, 192, 44, 14));
  }
  d.controls.push_back(MakeControl(ids::kPatternClearButton, K::kButton, "解除", 344, 16, 86, 14));
  d.controls.push_back(
      MakeControl(ids::kCopyFromSequencesButton, K::kButton, "数列からCopy", 344, 34, 86, 14));
  d.controls.push_back(
      MakeControl(ids::kCopyToSequencesButton, K::kButton, "数列へCopy", 344, 52, 86, 14));
  d.controls.push_back(MakeControl(ids::kPatternDrawStatic, K::kStatic, "", 344, 72, 86, 10));
  return d;
}

}  // namespace

const DialogTemplate& CombinationPageTemplate() {
  static const DialogTemplate tpl = Build();
  return tpl;
}

}  // namespace tallyroll
