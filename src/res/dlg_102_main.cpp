/*
 * Lays out the main dialog as one flat list of controls at literal coordinates. Build fills the
 * list once, on the first call of MainTemplate, and callers share the constant result. Several
 * controls occupy the same rectangle as alternatives: one starts visible and the others are
 * wrapped in Hidden, so whoever shows one has to hide the one it replaces. Moving such a panel
 * means changing the coordinates of each control stacked there.
 */
#include "res/dlg_102_main.h"
#include "res/template_builder.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using K = ControlKind;

DialogTemplate Build() {
  DialogTemplate d;
  d.id = 102;
  d.caption = "NUMERALIA";
  // Leaves a margin of 4 units: the right-hand panels end at 484 + 144 = 628 and the lower tabs at
  // 272 + 116 = 388. A panel that grows past those edges needs a larger dialog.
  d.width = 632;
  d.height = 392;
  d.menu = 139;
  auto& c = d.controls;
  // Navigation of the analysis window.
  c.push_back(MakeControl(ids::kFirstButton, K::kButton, "<<", 4, 4, 22, 14));
  // Each x in this row is the previous x plus its width plus a gap of 2: 4 + 22 + 2 = 28, then 28
  // + 22 + 2 = 52. Widening one button therefore shifts the ones after it.
  c.push_back(MakeControl(ids::kPreviousButton, K::kButton, "<--", 28, 4, 22, 14));
  c.push_back(MakeControl(ids::kTargetDrawButton, K::kButton, "0", 52, 4, 34, 14));
  c.push_back(MakeControl(ids::kShowAgainButton, K::kButton, "回", 88, 4, 16, 14));
  c.push_back(MakeControl(ids::kNextButton, K::kButton, "++>", 106, 4, 22, 14));
  c.push_back(MakeControl(ids::kLastButton, K::kButton, ">>", 130, 4, 22, 14));
  // Parameters with their spin buttons.
  c.push_back(MakeControl(-1, K::kStatic, "対象の抽選回数", 160, 7, 58, 9));
  c.push_back(MakeControl(ids::kCountEdit, K::kEdit, "", 218, 4, 34, 13, kEditNumber));
  // The spin button is tied to its edit field by id and starts at the field's right edge, 218 + 34
  // = 252. The two pairs below follow the same rule, with 318 + 30 = 348 and 414 + 34 = 448.
  c.push_back(SpinFor(ids::kCountSpin, ids::kCountEdit, 252, 4));
  c.push_back(MakeControl(-1, K::kStatic, "数列の基準値", 268, 7, 50, 9));
  c.push_back(MakeControl(ids::kBaseEdit, K::kEdit, "", 318, 4, 30, 13, kEditNumber));
  c.push_back(SpinFor(ids::kBaseSpin, ids::kBaseEdit, 348, 4));
  c.push_back(MakeControl(-1, K::kStatic, "個数計算範囲", 364, 7, 50, 9));
  c.push_back(MakeControl(ids::kRangeEdit, K::kEdit, "", 414, 4, 34, 13, kEditNumber));
  c.push_back(SpinFor(ids::kRangeSpin, ids::kRangeEdit, 448, 4));
  // Options and commands.
  c.push_back(MakeControl(ids::kOrderCheck, K::kCheckBox, "順番変更", 4, 21, 50, 12));
  // The same gap of 2 runs through the check boxes: 56 + 100 + 2 = 158, 158 + 100 + 2 = 260 and
  // 260 + 78 + 2 = 340.
  c.push_back(
      MakeControl(ids::kSameRowCheck, K::kCheckBox, "同一行当選数字のみ表示", 56, 21, 100, 12));
  c.push_back(MakeControl(ids::kConsecutiveRowCheck, K::kCheckBox, "連続行当選数字のみ表示", 158,
                          21, 100, 12));
  c.push_back(
      MakeControl(ids::kWinningOnlyCheck, K::kCheckBox, "当選番号のみ表示", 260, 21, 78, 12));
  c.push_back(MakeControl(ids::kArrowCheck, K::kPushCheck, "↑", 340, 20, 16, 14));
  c.push_back(MakeControl(ids::kCalculateButton, K::kButton, "計算", 464, 4, 36, 14));
  c.push_back(MakeControl(ids::kStopButton, K::kButton, "計算中止", 502, 4, 40, 14));
  c.push_back(MakeControl(ids::kSequenceAnalysisButton, K::kButton, "数列分析", 544, 4, 40, 14));
  // The four pages live inside this tab control.
  c.push_back(MakeControl(ids::kMainTab, K::kTab, "", 4, 36, 438, 232));
  // Position list.
  c.push_back(MakeControl(ids::kPositionCaption, K::kStatic, "0選択", 446, 38, 34, 9));
  c.push_back(MakeControl(ids::kPositionList, K::kListBox, "", 446, 48, 34, 204, kListExtended));
  // Ends at 254 + 14 = 268, level with the bottom of the main tab control at 36 + 232.
  c.push_back(MakeControl(ids::kClearPositionsButton, K::kButton, "解除", 446, 254, 34, 14));
  // Hit summary, prize panels and selected numbers.
  c.push_back(MakeControl(-1, K::kStatic, "同一行当選状況", 484, 38, 144, 9));
  c.push_back(MakeControl(ids::kHitSummaryList, K::kListBox, "", 484, 48, 144, 64, kListNoSelect));
  c.push_back(MakeControl(-1, K::kStatic, "抽選日・当選金額", 484, 114, 144, 9));
  c.push_back(
      MakeControl(ids::kSequencePrizeList, K::kListBox, "", 484, 124, 144, 82, kListNoSelect));
  // Lies exactly on kSequencePrizeList and starts hidden; with both visible they would cover each
  // other. The picked captions and picked lists below are paired in the same way.
  c.push_back(Hidden(
      MakeControl(ids::kCombinationPrizeList, K::kListBox, "", 484, 124, 144, 82, kListNoSelect)));
  c.push_back(MakeControl(ids::kPickedCaption, K::kStatic, " 0個選択", 484, 208, 144, 9));
  c.push_back(
      Hidden(MakeControl(ids::kCombinationPickedCaption, K::kStatic, "0個選択", 484, 208, 144, 9)));
  c.push_back(MakeControl(ids::kPickedList, K::kListBox, "", 484, 218, 144, 50, kListNoSelect));
  c.push_back(Hidden(
      MakeControl(ids::kCombinationPickedList, K::kListBox, "", 484, 218, 144, 50, kListNoSelect)));
  // Lower tab groups.
  c.push_back(MakeControl(ids::kWinningTab, K::kTab, "", 4, 272, 218, 116));
  // Sits inside the tab above, 4 units in from the left, right and bottom and 16 from the top,
  // which leaves room for the tab labels. It is the one list of this group that starts visible.
  c.push_back(MakeControl(ids::kDrawList, K::kListBox, "", 8, 288, 210, 96));
  // This list and the next three share the rectangle of kDrawList, so at most one of the five
  // should be visible at a time. Unlike kDrawList they are created with kListExtended.
  c.push_back(
      Hidden(MakeControl(ids::kHistorySingles, K::kListBox, "", 8, 288, 210, 96, kListExtended)));
  c.push_back(
      Hidden(MakeControl(ids::kHistoryPairs, K::kListBox, "", 8, 288, 210, 96, kListExtended)));
  c.push_back(
      Hidden(MakeControl(ids::kHistoryTriples, K::kListBox, "", 8, 288, 210, 96, kListExtended)));
  c.push_back(
      Hidden(MakeControl(ids::kHistoryOthers, K::kListBox, "", 8, 288, 210, 96, kListExtended)));
  c.push_back(MakeControl(ids::kSequenceTab, K::kTab, "", 226, 272, 216, 116));
  // The second tab group mirrors the first: the same insets of 4 and 16, with this list visible
  // and the four after it hidden in the same place.
  c.push_back(MakeControl(ids::kHitList, K::kListBox, "", 230, 288, 208, 96, kListExtended));
  c.push_back(
      Hidden(MakeControl(ids::kHitSingles, K::kListBox, "", 230, 288, 208, 96, kListExtended)));
  c.push_back(
      Hidden(MakeControl(ids::kHitPairs, K::kListBox, "", 230, 288, 208, 96, kListExtended)));
  c.push_back(
      Hidden(MakeControl(ids::kHitTriples, K::kListBox, "", 230, 288, 208, 96, kListExtended)));
  c.push_back(
      Hidden(MakeControl(ids::kHitOthers, K::kListBox, "", 230, 288, 208, 96, kListExtended)));
  // Combination-prediction marks, shown with that page.
  c.push_back(Hidden(MakeControl(ids::kMarksCaption, K::kStatic, "有効制御", 446, 272, 40, 9)));
  // The six buttons are packed with a gap of 1: 446 + 30 + 1 = 477, and the 28-unit button at 508
  // puts the next at 537. The last one ends at 629. Each is hidden on its own, as is the caption,
  // so all seven have to be shown and hidden together.
  c.push_back(Hidden(MakeControl(ids::kMarkAllButton, K::kButton, "全選択", 446, 282, 30, 13)));
  c.push_back(Hidden(MakeControl(ids::kMarkNoneButton, K::kButton, "全解除", 477, 282, 30, 13)));
  c.push_back(Hidden(MakeControl(ids::kMarkInvertButton, K::kButton, "反転", 508, 282, 28, 13)));
  c.push_back(Hidden(MakeControl(ids::kMarkMinimumButton, K::kButton, "最小値", 537, 282, 30, 13)));
  c.push_back(Hidden(MakeControl(ids::kMarkMaximumButton, K::kButton, "最大値", 568, 282, 30, 13)));
  c.push_back(Hidden(MakeControl(ids::kMarkOddButton, K::kButton, "奇数列", 599, 282, 30, 13)));
  // Results of 計算.
  c.push_back(MakeControl(-1, K::kStatic, "計算結果", 446, 298, 60, 9));
  // The marks row above ends at 282 + 13 = 295 and the results caption starts at 298, so showing
  // the marks doesn't require moving this list. Its bottom, 308 + 80 = 388, lines up with the
  // lower tabs.
  c.push_back(MakeControl(ids::kResultList, K::kListBox, "", 446, 308, 182, 80, kListNoSelect));
  // The twin of kResultList on the same rectangle; exactly one of them starts visible.
  c.push_back(Hidden(
      MakeControl(ids::kCombinationResultList, K::kListBox, "", 446, 308, 182, 80, kListNoSelect)));
  return d;
}

}  // namespace

const DialogTemplate& MainTemplate() {
  // A function-local static is initialised once even if threads race here, and the returned
  // reference stays valid until static objects are destroyed at exit.
  static const DialogTemplate tpl = Build();
  return tpl;
}

}  // namespace tallyroll
