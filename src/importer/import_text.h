// Text helpers for the history files users bring: decoding, CSV fields, and the number and
// date forms those files use (full-width digits, "該当なし", "8口", "9,400円", era dates).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/oledate.h"
#include "platform/text.h"

namespace tallyroll {

// UTF-8 text of a file in UTF-8 (with or without a byte-order mark) or CP932. False for bytes
// that are no text at all (NUL bytes, or neither encoding decodes them).
bool DecodeImportText(std::string_view bytes, std::string& text);

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space to their ASCII forms.
std::string ToHalfWidth(std::string_view utf8);

// One CSV line split at commas; a field in double quotes may hold commas and doubled quotes.
// Fields come back half-width and trimmed.
std::vector<std::string> SplitCsvFields(std::string_view line);

// A whole non-negative integer; leading zeros allowed, nothing else.
bool ParseWholeNumber(std::string_view text, int& value);

// A draw number: "415", "第415回".
bool ParseDrawNumber(std::string_view text, int& value);

// A payout: units or yen. "該当なし" and an empty text read as 0; thousands separators and a
// trailing "口" or "円" are allowed.
bool ParsePayout(std::string_view text, double& value);

// A draw day at 19:00: "2000/10/5", "2000-10-05", "2009年12月3日", "令和8年7月30日",
// "平成元年4月5日". Invalid when the text is none of these or the day does not exist.
OleDateTime ParseDrawDay(std::string_view text);

}  // namespace tallyroll
