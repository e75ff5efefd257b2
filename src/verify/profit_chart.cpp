/*
 * Turns the steps of a verification into parallel per-draw series with one value scale, and lays
 * them out as an SVG document. ProfitChartOf gathers the series, PlotAreaOf sets the margins, and
 * PlotArea maps an index and a value to pixels. ProfitChartSvg appends its elements from back to
 * front, because a later SVG element paints over an earlier one: band, grid, frame, then the two
 * lines. Reordering the appends therefore changes what stays visible.
 */
#include "verify/profit_chart.h"

#include <algorithm>

#include "platform/fileio.h"
#include "platform/text.h"
#include "verify/verify_report.h"

namespace tallyroll {

ProfitChart ProfitChartOf(const VerifyResult& result) {
  ProfitChart chart;
  // Both ends start at zero, so the range passed to NiceScale takes in the break-even line even
  // when the values all lie on one side of it.
  double min = 0.0, max = 0.0;
  for (const VerifyStep& step : result.steps) {
    chart.draws.push_back(step.draw);
    chart.net.push_back(step.net);
    chart.chance.push_back(step.chance_net);
    chart.low.push_back(step.band_low);
    chart.high.push_back(step.band_high);
    // The result may leave the band, so the lines count towards both ends. Of the band, only the
    // lower edge can lower the minimum and only the upper edge can raise the maximum.
    min = std::min({min, step.net, step.chance_net, step.band_low});
    max = std::max({max, step.net, step.chance_net, step.band_high});
  }
  chart.scale = NiceScale(min, max);
  return chart;
}

double PlotArea::X(int i, int count) const {
  // A single point goes in the middle, which also avoids dividing by count - 1 = 0. With left 90
  // and width 690, three points land at 90, 435 and 780.
  return count <= 1 ? left + width / 2 : left + width * i / (count - 1);
}

double PlotArea::Y(double value, const ChartScale& scale) const {
  // Pixel y grows downwards, so scale.high maps to the top edge. On a scale of -100..100 with top
  // 30 and height 400, the value 50 gives 30 + 400 * 50 / 200 = 130. The scale must not have equal
  // ends.
  return top + height * (scale.high - value) / (scale.high - scale.low);
}

PlotArea PlotAreaOf(double width, double height) {
  PlotArea area;
  area.left = 90;
  area.top = 30;
  // The SVG's default 800 x 500 arrives here as 800 x 480 and leaves a plot of 690 x 400. The
  // floor of 10 keeps the sizes positive when the chart is smaller than its margins.
  area.width = std::max(width - area.left - 20, 10.0);
  area.height = std::max(height - area.top - 50, 10.0);
  return area;
}

std::vector<int> LabelledPoints(int count) {
  std::vector<int> points;
  if (count <= 0) return points;
  // This is count / 8 rounded up. For 52 points the step is 7 and the loop gives 0, 7, ..., 49.
  const int step = std::max(1, (count + 7) / 8);
  for (int i = 0; i < count; i += step) points.push_back(i);
  // The last point always gets its number; one too close before it gives way.
  if (points.back() != count - 1) {
    // Closer than half a step counts as too close. For 52 points, 51 - 49 = 2 is below 4, so 49 is
    // dropped and 51 takes its place.
    if (count - 1 - points.back() < (step + 1) / 2 && points.size() > 1) points.pop_back();
    points.push_back(count - 1);
  }
  return points;
}

namespace {

std::string Polyline(const ProfitChart& chart, const PlotArea& area,
                     const std::vector<double>& values) {
  std::string points;
  const int count = static_cast<int>(values.size());
  for (int i = 0; i < count; ++i) {
    points += Format("%s%.1f,%.1f", i ? " " : "", area.X(i, count), area.Y(values[i], chart.scale));
  }
  return points;
}

}  // namespace

std::string ProfitChartSvg(const VerifyResult& result, int width, int height) {
  const ProfitChart chart = ProfitChartOf(result);
  // The bottom line holds the parameters of the run (digits and words only: nothing to escape).
  const PlotArea area = PlotAreaOf(width, height - kParameterLineHeight);
  const int count = static_cast<int>(chart.draws.size());
  std::string svg = Format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
      width, height, width, height);
  // The band: the upper edge forward, the lower edge back.
  if (count > 0) {
    std::string band = Polyline(chart, area, chart.high);
    // Reversed, so that low[i] belongs to the point count - 1 - i. The outline then runs back from
    // right to left; with both edges in the same direction the polygon would cross itself.
    std::vector<double> low(chart.low.rbegin(), chart.low.rend());
    std::string back;
    for (int i = 0; i < count; ++i) {
      back += Format(" %.1f,%.1f", area.X(count - 1 - i, count), area.Y(low[i], chart.scale));
    }
    // No separator is needed between the edges, as each pair in `back` starts with a space.
    svg += "<polygon fill=\"#cfe0f5\" stroke=\"none\" points=\"" + band + back + "\"/>\n";
  }
  for (double tick : chart.scale.ticks) {
    const double y = area.Y(tick, chart.scale);
    // The comparison with 0.0 is exact, so a tick that rounding left slightly off zero would get
    // the light colour.
    svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\"/>\n",
                  area.left, y, area.left + area.width, y, tick == 0.0 ? "#808080" : "#e0e0e0");
    svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n", area.left - 6,
                  y + 4, YenText(tick).c_str());
  }
  for (int i : LabelledPoints(count)) {
    svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n",
                  area.X(i, count), area.top + area.height + 18, chart.draws[i]);
  }
  svg += Format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
      "stroke=\"black\"/>\n",
      area.left, area.top, area.width, area.height);
  // The chance line comes first, so the verified result stays on top where the two meet.
  if (count > 0) {
    svg +=
        "<polyline fill=\"none\" stroke=\"#2060c0\" stroke-width=\"1.5\" "
        "stroke-dasharray=\"6 3\" points=\"" +
        Polyline(chart, area, chart.chance) + "\"/>\n";
    svg += "<polyline fill=\"none\" stroke=\"#c03020\" stroke-width=\"2\" points=\"" +
           Polyline(chart, area, chart.net) + "\"/>\n";
  }
  svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">抽選回</text>\n",
                area.left + area.width / 2, area.top + area.height + 40);
  svg += Format("<text x=\"%.1f\" y=\"18\">累計収支（円）</text>\n", area.left);
  svg += Format(
      "<text x=\"%.1f\" y=\"18\" text-anchor=\"end\"><tspan fill=\"#c03020\">━ 検証</tspan> "
      "<tspan fill=\"#2060c0\">┅ 偶然の期待値</tspan> "
      "<tspan fill=\"#6d95c8\">■ %s</tspan></text>\n",
      area.left + area.width, kBandLabel);
  // The baseline is measured from the full height, which puts the text into the strip withheld
  // from PlotAreaOf.
  svg += Format("<text x=\"8\" y=\"%d\" font-size=\"10\" fill=\"#404040\">%s</text>\n", height - 8,
                ParameterText(result).c_str());
  svg += "</svg>\n";
  return svg;
}

bool WriteSvgFile(const std::string& path, const VerifyResult& result) {
  return WriteFileAtomically(path, ProfitChartSvg(result));
}

}  // namespace tallyroll
