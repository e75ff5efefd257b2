// Draw histories for the analysis tests: generated ones of any length and the shipped one.
#pragma once

#include <string>
#include <vector>

#include "store/draw_record.h"
#include "store/draw_table.h"

namespace tallyroll {

// Draws 1..n with pseudo-random numbers and prizes (some grade-1 prizes 0), the same for the
// same seed.
std::vector<DrawRecord> GeneratedDraws(int n, unsigned seed);
DrawTable TableOf(const std::vector<DrawRecord>& draws);
DrawTable GeneratedHistory(int n, unsigned seed);
// Draws 1..n repeating three fixed draws in turn: every follow-up sequence then ranks the next
// draw's seven numbers last (positions 37..43), and a selection among them wins in all seven
// sequences of every step.
DrawTable CyclingHistory(int n);

// data/loto6-history.csv, draws 1..2037.
const DrawTable& ShippedHistory();
std::string ShippedHistoryPath();

}  // namespace tallyroll
