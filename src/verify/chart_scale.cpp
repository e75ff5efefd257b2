/*
 * Works out a chart axis with round tick steps and writes yen amounts with separators.
 */
#include "verify/chart_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace tallyroll {

ChartScale NiceScale(double min, double max, int wanted) {
  // Equal ends would make the range 0, which has no logarithm, so the axis is widened by 1 on each
  // side.
  if (!(max > min)) {
    min -= 1.0;
    max += 1.0;
  }
  // For 0 to 730 with 6 wanted, raw is 146 and power 100; factor 2 is the first to reach raw, so
  // the step is 200 and the axis runs from 0 to 800 with five ticks.
  const double raw = (max - min) / std::max(wanted - 1, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Stays in force when 5 times the power is still too small: raw 700 gives a step of 1000.
  double step = power * 10.0;
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) {
      step = factor * power;
      break;
    }
  }
  ChartScale scale;
  scale.low = std::floor(min / step) * step;
  scale.high = std::ceil(max / step) * step;
  // The half step of slack keeps the last tick when repeated adding overshoots slightly; a sum
  // that should be zero is stored as exactly 0.
  for (double v = scale.low; v <= scale.high + step / 2; v += step) {
    scale.ticks.push_back(std::fabs(v) < step / 2 ? 0.0 : v);
  }
  return scale;
}

std::string YenText(double yen) {
  const long long value = std::llround(yen);
  const std::string digits = Format("%lld", value < 0 ? -value : value);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace tallyroll
