// The control identifiers of template 102, the main dialog.
#pragma once

#include "res/menu_commands.h"

namespace tallyroll::ids {

// Main dialog (template 102).
inline constexpr int kTargetDrawButton = 1000;  // shows E + 1; asks for a draw
inline constexpr int kShowAgainButton = 1206;   // "回"
inline constexpr int kFirstButton = 1026;       // "<<"
inline constexpr int kPreviousButton = 1017;    // "<--"
inline constexpr int kNextButton = 1018;        // "++>"
inline constexpr int kLastButton = 1027;        // ">>"
inline constexpr int kCountEdit = 1062;         // 対象の抽選回数
inline constexpr int kCountSpin = 1063;
inline constexpr int kBaseEdit = 1064;  // 数列の基準値
inline constexpr int kBaseSpin = 1065;
inline constexpr int kRangeEdit = 1066;  // 個数計算範囲
inline constexpr int kRangeSpin = 1071;
inline constexpr int kOrderCheck = 1069;              // 順番変更
inline constexpr int kSameRowCheck = 1068;            // 同一行当選数字のみ表示
inline constexpr int kConsecutiveRowCheck = 1070;     // 連続行当選数字のみ表示
inline constexpr int kWinningOnlyCheck = 1073;        // 当選番号のみ表示
inline constexpr int kArrowCheck = 1072;              // "↑"
inline constexpr int kCalculateButton = 1020;         // 計算
inline constexpr int kStopButton = 1033;              // 計算中止
inline constexpr int kSequenceAnalysisButton = 1037;  // 数列分析
inline constexpr int kMainTab = 1067;
inline constexpr int kPositionList = 1021;          // 選択
inline constexpr int kPositionCaption = 1034;       // "%d選択"
inline constexpr int kClearPositionsButton = 1023;  // 解除
inline constexpr int kHitSummaryList = 1061;        // 同一行当選状況
inline constexpr int kSequencePrizeList = 1032;     // prize panel of the sequence page
inline constexpr int kCombinationPrizeList = 1035;  // prize panel of the 組合せ予想 page
inline constexpr int kPickedList = 1014;            // numbers picked on the sequence page
inline constexpr int kPickedCaption = 1016;
inline constexpr int kCombinationPickedList = 1015;
inline constexpr int kCombinationPickedCaption = 1019;
inline constexpr int kResultList = 1038;             // 計算結果
inline constexpr int kCombinationResultList = 1042;  // 計算結果 of the 組合せ予想 page
inline constexpr int kMarksCaption = 1171;           // 有効制御
inline constexpr int kMarkAllButton = 1002;          // 全選択
inline constexpr int kMarkNoneButton = 1001;         // 全解除
inline constexpr int kMarkInvertButton = 1003;       // 反転
inline constexpr int kMarkMinimumButton = 1004;      // 最小値
inline constexpr int kMarkMaximumButton = 1005;      // 最大値
inline constexpr int kMarkOddButton = 1006;          // 奇数列
inline constexpr int kWinningTab = 1167;             // lower tabs 当選, 一個, 二個組, ...
inline constexpr int kSequenceTab = 1168;            // lower tabs 数列, 一個, 二個組, ...
inline constexpr int kDrawList = 1028;               // the draw rows (tab 当選)
inline constexpr int kHitList = 1029;                // the hit rows (tab 数列)
inline constexpr int kHistorySingles = 1036;
inline constexpr int kHistoryPairs = 1039;
inline constexpr int kHistoryTriples = 1040;
inline constexpr int kHistoryOthers = 1041;
inline constexpr int kHitSingles = 1022;
inline constexpr int kHitPairs = 1024;
inline constexpr int kHitTriples = 1031;
inline constexpr int kHitOthers = 1174;
inline constexpr int kAppearanceCountCommand = kCmdAppearanceCount;  // menu 出現回数

}  // namespace tallyroll::ids
