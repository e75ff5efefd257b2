// The control identifiers of template 136, the 組合せ予想 page.
#pragma once

#include "res/dlg_129_sequence_page.h"

namespace tallyroll::ids {

// 組合せ予想 page (136).
inline constexpr int kPatternMarks[7] = {1061, 1062, 1063, 1064, 1065, 1066, 1067};
inline constexpr int kPatternClearButton = 1000;       // 解除
inline constexpr int kCopyFromSequencesButton = 1001;  // 数列からCopy
inline constexpr int kCopyToSequencesButton = 1008;    // 数列へCopy
inline constexpr int kPatternDrawStatic = 1172;        // "No.%d"

}  // namespace tallyroll::ids
