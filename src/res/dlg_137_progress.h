// The control identifiers of template 137, the progress window.
#pragma once

namespace tallyroll::progress_ids {

inline constexpr int kMessageStatic = 1054;
inline constexpr int kProgressBar = 1162;

}  // namespace tallyroll::progress_ids
