// The GDI charts painted into a memory picture of a known size: the verification's line, the
// band and chance's line land inside the plot area where the chart model puts them, each
// number gets a bar of the colour its count earns, and the picture leaves as PNG and CF_DIB.
#include "win32/gdi_charts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/history_fixtures.h"
#include "verify/walk_forward.h"
#include "win32/dib_canvas.h"

namespace tallyroll {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;

const VerifyResult& Result() {
  static const VerifyResult result = [] {
    VerifyParams params;
    params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
    params.count = 100;
    params.width = 100;
    params.test_draws = 30;
    return RunVerification(ShippedHistory(), params);
  }();
  return result;
}

// Pixels of `colour` strictly inside the plot area.
int PixelsInside(const DibCanvas& canvas, const PlotArea& area, COLORREF colour) {
  int found = 0;
  for (int y = static_cast<int>(area.top) + 2; y < static_cast<int>(area.top + area.height) - 1;
       ++y) {
    for (int x = static_cast<int>(area.left) + 2; x < static_cast<int>(area.left + area.width) - 1;
         ++x) {
      found += canvas.Pixel(x, y) == colour;
    }
  }
  return found;
}

TEST(GdiCharts, TheProfitChartDrawsItsLinesAndBandWhereTheModelPutsThem) {
  const ProfitChart chart = ProfitChartOf(Result());
  ASSERT_EQ(chart.draws.size(), 30u);
  DibCanvas canvas(kWidth, kHeight);
  ASSERT_TRUE(canvas.ok());
  const ChartPaint painted = PaintProfitChart(canvas.dc(), kWidth, kHeight, chart);
  EXPECT_EQ(painted.points, 30);
  EXPECT_EQ(painted.legend, 3);

  const PlotArea area = PlotAreaOf(kWidth, kHeight);
  EXPECT_GT(PixelsInside(canvas, area, kMethodColor), 30 * 4);
  EXPECT_GT(PixelsInside(canvas, area, kChanceColor), 0);
  EXPECT_GT(PixelsInside(canvas, area, kBandColor), 0);
  // Every point of the verification's line is drawn at its own place.
  for (int i : {0, 12, 29}) {
    const int x = static_cast<int>(std::lround(area.X(i, 30)));
    const int y = static_cast<int>(std::lround(area.Y(chart.net[i], chart.scale)));
    EXPECT_EQ(canvas.Pixel(x, y), kMethodColor) << "point " << i;
  }
  // The page outside the plot stays white.
  EXPECT_EQ(canvas.Pixel(2, kHeight - 2), RGB(0xff, 0xff, 0xff));
}

TEST(GdiCharts, WithoutAResultTheProfitChartHasAxesButNoLine) {
  DibCanvas canvas(kWidth, kHeight);
  const ChartPaint painted = PaintProfitChart(canvas.dc(), kWidth, kHeight, ProfitChart{});
  EXPECT_EQ(painted.points, 0);
  const PlotArea area = PlotAreaOf(kWidth, kHeight);
  EXPECT_EQ(PixelsInside(canvas, area, kMethodColor), 0);
  EXPECT_EQ(PixelsInside(canvas, area, kBandColor), 0);
}

TEST(GdiCharts, EachNumberGetsABarColouredByItsCountAgainstTheExpectation) {
  const NumberFrequency frequency = NumberFrequencyOf(ShippedHistory(), 100);
  DibCanvas canvas(kWidth, kHeight);
  const ChartPaint painted = PaintFrequencyChart(canvas.dc(), kWidth, kHeight, frequency);
  EXPECT_EQ(painted.bars, 43);
  EXPECT_EQ(painted.legend, 3);
  const PlotArea area = PlotAreaOf(kWidth, kHeight);
  const double slot = area.width / 43.0;
  int above = 0;
  for (int number = 1; number <= 43; ++number) {
    const int x = static_cast<int>(area.left + slot * (number - 0.5));
    const int y = static_cast<int>(area.top + area.height) - 3;
    const bool is_above = frequency.count[number] >= frequency.expected;
    above += is_above;
    EXPECT_EQ(canvas.Pixel(x, y), is_above ? kAboveColor : kBelowColor) << "number " << number;
  }
  // The shipped history has numbers on both sides of 6W/43.
  EXPECT_GT(above, 0);
  EXPECT_LT(above, 43);
}

TEST(GdiCharts, APictureLeavesAsPngAndAsABottomUpDib) {
  DibCanvas canvas(kWidth, kHeight);
  PaintFrequencyChart(canvas.dc(), kWidth, kHeight, NumberFrequencyOf(ShippedHistory(), 100));
  const std::optional<std::string> png = canvas.Png();
  ASSERT_TRUE(png.has_value());
  ASSERT_GT(png->size(), 24u);
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>((*png)[at]) << 24) |
           (static_cast<unsigned char>((*png)[at + 1]) << 16) |
           (static_cast<unsigned char>((*png)[at + 2]) << 8) |
           static_cast<unsigned char>((*png)[at + 3]);
  };
  EXPECT_EQ(png->substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), static_cast<unsigned>(kWidth));
  EXPECT_EQ(be32(20), static_cast<unsigned>(kHeight));

  const std::string dib = canvas.PackedDib();
  BITMAPINFOHEADER header;
  ASSERT_GE(dib.size(), sizeof header);
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(header.biWidth, kWidth);
  EXPECT_EQ(header.biHeight, kHeight);
  ASSERT_EQ(dib.size(), sizeof header + static_cast<std::size_t>(kWidth) * kHeight * 4);
  // The DIB's first row is the picture's bottom one.
  const int x = kWidth / 2, y = kHeight - 20;
  std::uint32_t pixel;
  std::memcpy(
      &pixel,
      dib.data() + sizeof header + (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4, 4);
  EXPECT_EQ(RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff), canvas.Pixel(x, y));
}

}  // namespace
}  // namespace tallyroll
