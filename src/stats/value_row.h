// A group of seven values fed to the combination counters: element 0 is 0 and never part of a
// combination, elements 1..7 hold the values.
#pragma once

#include <array>

namespace tallyroll {

using ValueRow = std::array<int, 8>;

}  // namespace tallyroll
