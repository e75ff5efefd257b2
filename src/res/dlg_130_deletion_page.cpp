/*
 * Builds the page for striking out numbers as one flat list of controls, once, on first use. Three
 * grids of 43 buttons place themselves by the same row and column arithmetic and differ only in
 * origin, spacing and the function that supplies the id. Controls that stay out of sight are still
 * created, with a trailing false, so their ids exist in the template like the others.
 */
#include "res/dlg_130_deletion_page.h"
#include "res/template_builder.h"
#include "res/templates.h"

#include <string>

namespace tallyroll {
namespace {

using K = ControlKind;

using namespace deletion_ids;

// 削除数字: 43 number buttons, the quick choices and the condition. The appearance list, the
// flags by appearance rank with the numbers they name, and the AND condition stay hidden.
DialogTemplate Build() {
  DialogTemplate d;
  d.id = 130;
  // Together with the height of 210 this fits the main dialog's tab control, which is 438 by 232.
  d.width = 434;
  d.height = 210;
  d.child = true;
  auto& c = d.controls;
  c.push_back(MakeControl(-1, K::kGroupBox, "削除数字", 4, 2, 300, 84));
  for (int n = 1; n <= 43; ++n) {
    // Eleven to a row, counted from 0: 12 gives column 0 of row 1, at (10, 31). 43 gives column 9
    // of row 3, at (244, 65), and ends at 80, inside the group box that closes at 86.
    const int col = (n - 1) % 11, row = (n - 1) / 11;
    c.push_back(MakeControl(NumberButtonId(n), K::kPushCheck, std::to_string(n), 10 + 26 * col,
                            14 + 17 * row, 24, 15));
  }
  // Quick choices for the number buttons.
  c.push_back(MakeControl(-1, K::kGroupBox, "", 310, 2, 120, 48));
  c.push_back(MakeControl(kEvenPreset, K::kRadio, "全偶数削除", 316, 10, 108, 11));
  c.push_back(MakeControl(kOddPreset, K::kRadio, "全奇数削除", 316, 22, 108, 11));
  c.push_back(MakeControl(kAllValidPreset, K::kRadio, "全有効", 316, 34, 108, 11));
  c.push_back(MakeControl(-1, K::kGroupBox, "", 310, 52, 120, 36));
  // Hidden, and on the same spot as the OR button below; to show both, one must be moved.
  c.push_back(MakeControl(kAndRadio, K::kRadio, "AND", 316, 60, 50, 11, 0, false));
  c.push_back(MakeControl(kApplyRadio, K::kRadio, "OR", 316, 60, 50, 11));
  c.push_back(MakeControl(kNoneRadio, K::kRadio, "なし", 316, 72, 50, 11));
  c.push_back(MakeControl(kClearButton, K::kButton, "クリア", 310, 92, 56, 14));
  c.push_back(MakeControl(kInvertButton, K::kButton, "反転", 374, 92, 56, 14));
  // Never shown: the appearance list and what hangs on it.
  c.push_back(
      MakeControl(kAppearanceCaption, K::kStatic, "本数字出現回数", 4, 92, 100, 9, 0, false));
  c.push_back(MakeControl(kAppearanceList, K::kListBox, "", 4, 102, 100, 104, kListSorted, false));
  c.push_back(MakeControl(kRankCaption, K::kStatic, "", 110, 92, 60, 9, 0, false));
  c.push_back(MakeControl(kDerivedCaption, K::kStatic, "", 176, 92, 60, 9, 0, false));
  c.push_back(MakeControl(kRankToNumbersButton, K::kButton, "←", 110, 102, 24, 14, 0, false));
  c.push_back(MakeControl(kRankClearButton, K::kButton, "クリア", 138, 102, 40, 14, 0, false));
  c.push_back(MakeControl(kRankInvertButton, K::kButton, "反転", 182, 102, 40, 14, 0, false));
  c.push_back(MakeControl(-1, K::kGroupBox, "", 110, 120, 194, 86, 0, false));
  for (int r = 1; r <= 43; ++r) {
    // The same arithmetic on a tighter grid. The last row starts at 124 + 3 * 10 = 154 and ends at
    // 163, just clear of the derived buttons that begin at 166.
    const int col = (r - 1) % 11, row = (r - 1) / 11;
    c.push_back(MakeControl(RankButtonId(r), K::kPushCheck, std::to_string(r), 114 + 17 * col,
                            124 + 10 * row, 16, 9, 0, false));
  }
  for (int n = 1; n <= 43; ++n) {
    // The last row ends at 166 + 30 + 9 = 205, one unit inside the group box around both hidden
    // grids, so neither grid can gain a row without a taller box.
    const int col = (n - 1) % 11, row = (n - 1) / 11;
    c.push_back(MakeControl(DerivedButtonId(n), K::kPushCheck, std::to_string(n), 114 + 17 * col,
                            166 + 10 * row, 16, 9, 0, false));
  }
  // The five hidden radios have no caption and step down by 11 for a height of 10.
  c.push_back(MakeControl(kRankPresets[0], K::kRadio, "", 310, 120, 40, 10, 0, false));
  c.push_back(MakeControl(kRankPresets[1], K::kRadio, "", 310, 131, 40, 10, 0, false));
  c.push_back(MakeControl(kRankPresets[2], K::kRadio, "", 310, 142, 40, 10, 0, false));
  c.push_back(MakeControl(kRankPresets[3], K::kRadio, "", 310, 153, 40, 10, 0, false));
  c.push_back(MakeControl(kRankPresets[4], K::kRadio, "", 310, 164, 40, 10, 0, false));
  return d;
}

}  // namespace

const DialogTemplate& DeletionPageTemplate() {
  static const DialogTemplate tpl = Build();
  return tpl;
}

}  // namespace tallyroll
