// The control identifiers of template 130, the 削除数字 page.
#pragma once

namespace tallyroll::deletion_ids {

// Quick choices for the number buttons: 全偶数削除, 全奇数削除, 全有効.
inline constexpr int kEvenPreset = 1111;
inline constexpr int kOddPreset = 1112;
inline constexpr int kAllValidPreset = 1113;
// The condition radios: AND (hidden), 適応 (captioned "OR"), なし.
inline constexpr int kAndRadio = 1200;
inline constexpr int kApplyRadio = 1201;
inline constexpr int kNoneRadio = 1202;
inline constexpr int kClearButton = 1016;   // クリア
inline constexpr int kInvertButton = 1017;  // 反転
// Never shown: the appearance list and what hangs on it.
inline constexpr int kAppearanceCaption = 1054;
inline constexpr int kAppearanceList = 1001;  // 本数字出現回数 (sorted)
inline constexpr int kRankCaption = 1055;
inline constexpr int kDerivedCaption = 1056;
inline constexpr int kRankToNumbersButton = 1000;  // ←
inline constexpr int kRankClearButton = 1015;
inline constexpr int kRankInvertButton = 1018;
// The rank presets beside the rank flags.
inline constexpr int kRankPresets[5] = {1114, 1156, 1157, 1203, 1204};

// The number buttons 1..43, the flags by appearance rank 1..43 and the numbers those ranks
// name 1..43: three blocks with their first three identifiers out of line.
constexpr int NumberButtonId(int n) {
  return n == 1 ? 1068 : n == 2 ? 1069 : n == 3 ? 1060 : 1071 + (n - 4);
}
constexpr int RankButtonId(int r) {
  return r == 1 ? 1070 : r == 2 ? 1115 : r == 3 ? 1061 : 1116 + (r - 4);
}
constexpr int DerivedButtonId(int n) {
  return n == 1 ? 1158 : n == 2 ? 1159 : n == 3 ? 1062 : 1160 + (n - 4);
}

}  // namespace tallyroll::deletion_ids
