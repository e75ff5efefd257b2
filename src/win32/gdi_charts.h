// The two charts of the 検証 window painted with GDI from the same model as the other front
// ends: the cumulative prize minus cost against chance with chance's band, and how often each
// number was drawn in the range W against 6W/43. ChartWindow is the child window that shows
// one of them, painted into a memory picture first so that a repaint does not flicker.
#pragma once

#include <windows.h>

#include "verify/number_frequency.h"
#include "verify/profit_chart.h"
#include "win32/dpi.h"

namespace tallyroll {

// The colours of the charts.
inline constexpr COLORREF kMethodColor = RGB(0xc0, 0x30, 0x20);
inline constexpr COLORREF kChanceColor = RGB(0x20, 0x60, 0xc0);
inline constexpr COLORREF kBandColor = RGB(0xcf, 0xe0, 0xf5);
inline constexpr COLORREF kAboveColor = RGB(0xc0, 0x50, 0x40);
inline constexpr COLORREF kBelowColor = RGB(0x60, 0x90, 0xc8);

// What one paint drew: the points of the verification's line, the bars and the legend's
// entries.
struct ChartPaint {
  int points = 0;
  int bars = 0;
  int legend = 0;
};

// Each paints the whole of a `width` x `height` picture at the origin of `dc`, its margins,
// fonts and lines sized for `dpi`.
ChartPaint PaintProfitChart(HDC dc, int width, int height, const ProfitChart& chart,
                            int dpi = win32::kBaseDpi);
ChartPaint PaintFrequencyChart(HDC dc, int width, int height, const NumberFrequency& frequency,
                               int dpi = win32::kBaseDpi);

class ChartWindow {
 public:
  enum class Kind { kProfit, kFrequency };

  // A child window of `parent`, owned by the returned object, which the window deletes when
  // it is destroyed.
  static ChartWindow* Create(HWND parent, int id, Kind kind);

  HWND hwnd() const { return hwnd_; }
  Kind kind() const { return kind_; }
  void SetResult(const VerifyResult& result);
  void SetFrequency(const NumberFrequency& frequency);
  // Paints the chart at any size and dpi into `dc`, as the window paints itself at its own.
  ChartPaint PaintInto(HDC dc, int width, int height, int dpi = win32::kBaseDpi) const;
  // What the window's last paint drew.
  const ChartPaint& painted() const { return painted_; }

 private:
  explicit ChartWindow(Kind kind) : kind_(kind) {}
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC dc);

  HWND hwnd_ = nullptr;
  Kind kind_;
  ProfitChart chart_;
  NumberFrequency frequency_;
  ChartPaint painted_;
};

}  // namespace tallyroll
