// Turns a downloaded result page into text an XML parser accepts: the page's few HTML-only
// lines are dropped or rewritten, every other line is copied byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

// One source line (without its line end) as it is written to the cleaned page; sets `dropped`
// when the line is left out.
std::string CleanLine(std::string_view line, bool& dropped);

// The cleaned form of a whole page: each kept line followed by "\r\n".
std::string CleanPage(std::string_view page);

// Reads `source` and writes its cleaned form to `destination` (replaced if present). False when
// the source cannot be read or the destination not written.
bool CleanPageFile(const std::string& source, const std::string& destination);

}  // namespace tallyroll
