// What a verification leaves behind: the summary in the forms the command line and the window
// show, and the CSV file with one row per test draw. Each form names every parameter the run
// used, so that the same figures can be had again.
#pragma once

#include <string>
#include <vector>

#include "verify/verify_log.h"
#include "verify/walk_forward.h"

namespace tallyroll {

// The parameters of the run, as the command line names them: "method: best" and so on, each
// line ending in "\n".
std::string ParameterLines(const VerifyResult& result);
// The parameters in one line, in Japanese, for the CSV file, the SVG chart and the window.
std::string ParameterText(const VerifyResult& result);

// The lines of `tallyroll-cli verify`: the parameters, then the figures, each line ending in
// "\n". `runs` (when known) adds how many verifications the program folder ran on this
// history and the adjusted p-value.
std::string SummaryLines(const VerifyResult& result, const VerifyRuns* runs = nullptr);

// One figure of the window: its name, its value and what it means, in Japanese.
struct SummaryRow {
  std::string label;
  std::string value;
  std::string meaning;
};
std::vector<SummaryRow> SummaryRows(const VerifyResult& result, const VerifyRuns* runs = nullptr);
// The rows as plain text, one "label: value (meaning)" a line, for copying.
std::string SummaryText(const VerifyResult& result, const VerifyRuns* runs = nullptr);

// "1等 (当せん金なし)" for a grade won where its prize is not known, "4等" otherwise.
std::string GradeText(int grade, bool prize_known);

// The CSV text (UTF-8, "\n" line ends): a comment line with the parameters, a header and one
// row per test draw.
std::string CsvText(const VerifyResult& result);

// Writes the CSV as CP932 with CR LF line ends, replacing `path` only once it is complete.
bool WriteCsvFile(const std::string& path, const VerifyResult& result);

}  // namespace tallyroll
