// What a verification leaves behind: the summary in the forms the command line and the window
// show, and the CSV file with one row per test draw.
#pragma once

#include <string>

#include "verify/walk_forward.h"

namespace tallyroll {

// The eight lines of `tallyroll-cli verify`, each ending in "\n".
std::string SummaryLines(const VerifyTotals& totals);

// The one-line summary of the window, in Japanese; a stopped run says how far it got.
std::string SummarySentence(const VerifyResult& result);

// The CSV text (UTF-8, "\n" line ends): a header and one row per test draw.
std::string CsvText(const VerifyResult& result);

// Writes the CSV as CP932 with CR LF line ends, replacing `path` only once it is complete.
bool WriteCsvFile(const std::string& path, const VerifyResult& result);

}  // namespace tallyroll
