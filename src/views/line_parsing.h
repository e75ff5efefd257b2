// Reading back the lines the views write: the pieces between separators (empty pieces are
// skipped, as strtok does) and the numbers they carry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyroll {

std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators);

// The number of a sequence or pattern row " r|m| n": the leading integer of the third piece
// split at "|"; 0 when there is none.
int SequenceLineNumber(std::string_view line);

// The leading integer of the last piece split at "|" and "*"; 0 when there is none.
int LastFieldNumber(std::string_view line);

// True when the line carries the bonus mark "*" after its first character.
bool HasBonusMark(std::string_view line);

// The numbers in the fields after the second of a listing line "|rank|count| a | b |...".
std::vector<int> ListingLineNumbers(std::string_view line);

}  // namespace tallyroll
