// The value axis of the charts: a range that holds every value with round tick marks, shared
// by the window's chart and the SVG file so both show the same picture.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

struct ChartScale {
  double low = 0.0;
  double high = 1.0;
  std::vector<double> ticks;  // ascending, within [low, high]
};

// A scale over [min, max] with about `wanted` ticks at 1, 2 or 5 times a power of ten.
ChartScale NiceScale(double min, double max, int wanted = 6);

// Yen with thousands separators: -72,800.
std::string YenText(double yen);

}  // namespace tallyroll
