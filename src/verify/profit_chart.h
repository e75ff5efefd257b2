// The chart of a verification, as numbers and pixel positions: per test draw the prize won
// minus cost, the chance expectation minus cost and the pointwise band of chance. The window draws
// it with QPainter and the SVG writer from the same layout.
#pragma once

#include <string>
#include <vector>

#include "verify/chart_scale.h"
#include "verify/walk_forward.h"

namespace tallyroll {

// The band's legend: it holds at each draw on its own, not for a whole path.
inline constexpr char kBandLabel[] = "偶然の90%範囲（各回ごと）";
// Room under the SVG chart for the line of parameters.
inline constexpr int kParameterLineHeight = 20;

struct ProfitChart {
  std::vector<int> draws;
  std::vector<double> net, chance, low, high;
  ChartScale scale;
};

ProfitChart ProfitChartOf(const VerifyResult& result);

// The plot rectangle inside a chart of `width` x `height`, with room for the axis labels.
struct PlotArea {
  double left = 0, top = 0, width = 0, height = 0;

  // x of point i of `count`, y of a value on `scale`.
  double X(int i, int count) const;
  double Y(double value, const ChartScale& scale) const;
};
PlotArea PlotAreaOf(double width, double height);

// Which of `count` points get a draw number on the x axis: about eight, always the last.
std::vector<int> LabelledPoints(int count);

// The chart as a standalone SVG document, with the run's parameters in its bottom line.
std::string ProfitChartSvg(const VerifyResult& result, int width = 800, int height = 500);
bool WriteSvgFile(const std::string& path, const VerifyResult& result);

}  // namespace tallyroll
