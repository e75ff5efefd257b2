// The log of the verifications run in a program folder ("verify.log" in the work folder): one
// line a run, so that a run can say how many were tried on the same history and how small a
// p-value the trying alone makes likely. A user who tries many selections finds a small
// p-value by luck; the adjusted one allows for that.
#pragma once

#include <string>

#include "verify/walk_forward.h"

namespace tallyroll {

class DrawTable;

inline constexpr char kVerifyLogName[] = "verify.log";

// What names a history in the log: its number of draws and a digest of its numbers and prizes,
// so that a history rewritten with the same number of draws counts as another.
std::string HistoryKey(const DrawTable& table);

struct VerifyRuns {
  int runs = 0;             // on this history in this folder, this run included
  double adjusted_p = 1.0;  // Bonferroni: min(1, runs x p-value)
  bool logged = false;      // false when the log could not be written
};

// Bonferroni's adjustment of `p_value` for `runs` tries.
double AdjustedPValue(double p_value, int runs);

// Appends the run (one line, UTF-8) to the log at `path` and counts the runs of `history_key`
// in it, this one included. A run that cannot be logged is still counted as one.
VerifyRuns RecordVerification(const std::string& path, const std::string& history_key,
                              const VerifyResult& result);

}  // namespace tallyroll
