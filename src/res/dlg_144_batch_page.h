// The control identifiers of template 144, the 予想 batch page.
#pragma once

namespace tallyroll {

namespace batch_ids {
inline constexpr int kRunButton = 1000;           // 実行
inline constexpr int kResultList = 1001;          // progress and table lines
inline constexpr int kProgressEdit = 1161;        // progress text of the past-winning analysis
inline constexpr int kMailCheck = 1060;           // 結果のメールで送信する
inline constexpr int kMailEachCheck = 1061;       // 処理毎にメール送信する
inline constexpr int kSortCheck = 1066;           // 数字を昇順に並び替える
inline constexpr int kAutomaticRadio = 1111;      // 自動計算
inline constexpr int kManualRadio = 1112;         // 手動
inline constexpr int kPastWinningCheck = 1068;    // 過去当選分析
inline constexpr int kBestSelectionCheck = 1069;  // 最良選択分析
inline constexpr int kBestDeletionCheck = 1070;  // ６個数字分析（７個から６個に絞る）
inline constexpr int kPastWinningGapEdit = 1062;
inline constexpr int kPastWinningGapSpin = 1063;
inline constexpr int kBestSelectionGapEdit = 1064;
inline constexpr int kBestSelectionGapSpin = 1065;
inline constexpr int kSequenceAnalysisButton = 1019;  // 数列出現データ
inline constexpr int kTargetCountButton = 1031;       // 範囲個数計算
}  // namespace batch_ids

}  // namespace tallyroll
