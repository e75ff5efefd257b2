// The control identifiers of template 134, the number input.
#pragma once

namespace tallyroll::number_input_ids {

inline constexpr int kValueEdit = 1062;
inline constexpr int kValueSpin = 1063;
inline constexpr int kPromptStatic = 1054;
inline constexpr int kSuffixStatic = 1055;

}  // namespace tallyroll::number_input_ids
