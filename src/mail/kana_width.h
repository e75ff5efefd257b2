// Half-width katakana to their full-width forms, the usual rule before Japanese text goes into
// an ISO-2022-JP mail, which has no code for them.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

// Every half-width katakana (U+FF61..U+FF9F) becomes its full-width form; a voiced or
// semi-voiced sound mark after a kana that has the combined form becomes that form (ｶﾞ → ガ,
// ﾊﾟ → パ, ｳﾞ → ヴ), elsewhere the full-width mark ゛ or ゜. Everything else is copied.
std::string WidenHalfWidthKana(std::string_view utf8);

}  // namespace tallyroll
