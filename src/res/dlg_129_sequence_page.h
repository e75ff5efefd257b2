// The control identifiers of template 129, the sequence page, and the seven lists and checks it
// shares with the 組合せ予想 page (136).
#pragma once

namespace tallyroll::ids {

// Sequence page (129) and 組合せ予想 page (136): the seven lists, sequences 1..7.
inline constexpr int kSequenceLists[7] = {1002, 1003, 1004, 1005, 1006, 1007, 1024};
inline constexpr int kSequenceChecks[7] = {1054, 1055, 1056, 1057, 1058, 1059, 1060};
inline constexpr int kRowSummaryList = 1034;  // sequence page: one line per rank row
inline constexpr int kToggleButton = 1015;    // sequence page: 切替

}  // namespace tallyroll::ids
