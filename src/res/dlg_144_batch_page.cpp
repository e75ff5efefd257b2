#include "res/dlg_144_batch_page.h"
#include "res/template_builder.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using K = ControlKind;

// The " 予 想 " page: the result list on the left, the run choices on the right. Every choice
// is visible; only the two analysis buttons stay hidden.
DialogTemplate Build() {
  DialogTemplate d;
  d.id = 144;
  d.width = 434;
  d.height = 210;
  d.child = true;
  auto& c = d.controls;
  // Results and progress.
  c.push_back(MakeControl(1059, K::kStatic, "実行結果", 4, 2, 100, 9));
  c.push_back(MakeControl(batch_ids::kResultList, K::kListBox, "", 4, 12, 250, 176, kListNoSelect));
  c.push_back(MakeControl(batch_ids::kProgressEdit, K::kEdit, "", 4, 193, 250, 14, kEditReadOnly));
  // Mode: automatic runs the analyses, manual tabulates the current selections.
  c.push_back(MakeControl(1033, K::kGroupBox, "計算方法", 260, 2, 170, 28));
  c.push_back(MakeControl(batch_ids::kAutomaticRadio, K::kRadio, "自動計算", 268, 14, 70, 10));
  c.push_back(MakeControl(batch_ids::kManualRadio, K::kRadio, "手動", 344, 14, 70, 10));
  // The analyses of the automatic mode, each with its target gap where it has one.
  c.push_back(MakeControl(1058, K::kGroupBox, "自動計算", 260, 32, 170, 104));
  c.push_back(
      MakeControl(batch_ids::kPastWinningCheck, K::kCheckBox, "過去当選分析", 268, 44, 150, 10));
  c.push_back(MakeControl(1054, K::kStatic, "最近５等以上が", 280, 57, 64, 9));
  c.push_back(
      MakeControl(batch_ids::kPastWinningGapEdit, K::kEdit, "", 346, 55, 26, 12, kEditNumber));
  c.push_back(SpinFor(batch_ids::kPastWinningGapSpin, batch_ids::kPastWinningGapEdit, 372, 55, 12));
  c.push_back(MakeControl(1055, K::kStatic, "回前に当選した数列", 280, 69, 120, 9));
  c.push_back(
      MakeControl(batch_ids::kBestSelectionCheck, K::kCheckBox, "最良選択分析", 268, 81, 150, 10));
  c.push_back(MakeControl(1056, K::kStatic, "最近５等以上が", 280, 94, 64, 9));
  c.push_back(
      MakeControl(batch_ids::kBestSelectionGapEdit, K::kEdit, "", 346, 92, 26, 12, kEditNumber));
  c.push_back(
      SpinFor(batch_ids::kBestSelectionGapSpin, batch_ids::kBestSelectionGapEdit, 372, 92, 12));
  c.push_back(MakeControl(1057, K::kStatic, "回前に当選した数列", 280, 106, 120, 9));
  c.push_back(MakeControl(batch_ids::kBestDeletionCheck, K::kCheckBox,
                          "６個数字分析（７個から６個に絞る）", 268, 119, 160, 10));
  // Options.
  c.push_back(MakeControl(-1, K::kGroupBox, "オプション", 260, 138, 170, 52));
  c.push_back(MakeControl(batch_ids::kMailCheck, K::kCheckBox, "結果のメールで送信する", 268, 150,
                          150, 10));
  c.push_back(MakeControl(batch_ids::kMailEachCheck, K::kCheckBox, "処理毎にメール送信する", 268,
                          163, 150, 10));
  c.push_back(MakeControl(batch_ids::kSortCheck, K::kCheckBox, "数字を昇順に並び替える", 268, 176,
                          150, 10));
  // Commands.
  c.push_back(Hidden(MakeControl(batch_ids::kSequenceAnalysisButton, K::kButton, "数列出現データ",
                                 260, 193, 60, 14)));
  c.push_back(Hidden(
      MakeControl(batch_ids::kTargetCountButton, K::kButton, "範囲個数計算", 322, 193, 52, 14)));
  c.push_back(MakeControl(batch_ids::kRunButton, K::kButton, "実行", 380, 193, 50, 14));
  return d;
}

}  // namespace

const DialogTemplate& BatchPageTemplate() {
  static const DialogTemplate tpl = Build();
  return tpl;
}

}  // namespace tallyroll
