// The control identifiers of template 100, the About box.
#pragma once

namespace tallyroll::about_ids {

inline constexpr int kSupportButton = 1000;
inline constexpr int kVersionStatic = 1054;

}  // namespace tallyroll::about_ids
