/*
 * Draws the profit chart and the frequency chart with GDI calls, and hosts one of them in a child
 * window. A setter stores new data and invalidates the window; WM_PAINT or WM_PRINTCLIENT then
 * reaches Paint, which draws through PaintInto into a memory bitmap and copies that to the target.
 * Both painters start alike: Page prepares the DC, PlotAreaAt fixes the plot's frame, and the
 * layers follow from back to front, so the order of calls decides what covers what. Positions stay
 * doubles until Px rounds them for GDI.
 */
#include "win32/gdi_charts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/windows/wide.h"
#include "win32/dib_canvas.h"
#include "win32/dpi.h"
#include "win32/ui_font.h"

namespace tallyroll {
namespace {

constexpr wchar_t kChartClass[] = L"TallyrollChart";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(0xff, 0xff, 0xff);

// lround takes halves away from zero, 10.5 to 11 and -10.5 to -11, where a bare cast would cut
// both towards zero.
int Px(double v) {
  return static_cast<int>(std::lround(v));
}

// The charts' lengths are given at 96 dpi; a paint at another dpi scales them all alike.
struct Dots {
  int dpi;
  // Fractions are kept for Px to round after the sums: 5 gives 6.25 at 120 dpi.
  double operator()(double pixels) const { return pixels * dpi / win32::kBaseDpi; }
  // Whole pixels, rounded down so that a hairline stays one pixel at 150 %, never below one.
  int Whole(int pixels) const { return std::max(1, pixels * dpi / win32::kBaseDpi); }
};

// The plot's frame within a `width` x `height` picture, its margins grown with the dpi.
PlotArea PlotAreaAt(int width, int height, const Dots& d) {
  // k is 1.5 at 144 dpi: a picture 1200 wide goes to PlotAreaOf as 800, and the frame it answers
  // is multiplied back, so the margins it leaves grow by the same factor.
  const double k = d(1.0);
  PlotArea area = PlotAreaOf(width / k, height / k);
  area.left *= k;
  area.top *= k;
  area.width *= k;
  area.height *= k;
  return area;
}

// Selects a GDI object into a DC for the scope, deleting it afterwards when it is owned.
class Selected {
 public:
  // Stock objects are passed with `owned` false, so the destructor leaves them undeleted.
  Selected(HDC dc, HGDIOBJ object, bool owned = true)
      : dc_(dc), object_(object), owned_(owned), old_(SelectObject(dc, object)) {}
  ~Selected() {
    // The old object goes back first, because GDI does not delete a pen or brush while a DC still
    // holds it.
    SelectObject(dc_, old_);
    if (owned_) DeleteObject(object_);
  }
  // A copy would restore and delete the same object a second time.
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  bool owned_;
  HGDIOBJ old_;
};

HPEN SolidPen(COLORREF colour, int width = 1) {
  return CreatePen(PS_SOLID, width, colour);
}

// A dashed pen of any width: GDI's cosmetic pens dash only at width 1.
HPEN DashedPen(COLORREF colour, int width) {
  LOGBRUSH brush{BS_SOLID, colour, 0};
  // Flat caps keep the gaps open; round or square ones would lengthen each dash at both ends.
  return ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, static_cast<DWORD>(width), &brush, 0,
                      nullptr);
}

void Fill(HDC dc, double left, double top, double width, double height, COLORREF colour) {
  // The far edges are rounded from the sum, not from the width alone, so neighbouring fills share
  // an edge. Left 10.4 with width 5.3 covers 10 up to, but not including, 16.
  const RECT rect{Px(left), Px(top), Px(left + width), Px(top + height)};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Line(HDC dc, double x0, double y0, double x1, double y1) {
  MoveToEx(dc, Px(x0), Px(y0), nullptr);
  // LineTo leaves out the end point: a one-pixel line from 10 to 20 colours 10 to 19.
  LineTo(dc, Px(x1), Px(y1));
}

void Frame(HDC dc, const PlotArea& area, const Dots& d) {
  Selected pen(dc, SolidPen(kBlack, d.Whole(1)));
  // Rectangle also fills its inside with the current brush; the null brush keeps what is already
  // drawn there.
  Selected brush(dc, GetStockObject(NULL_BRUSH), false);
  // Rectangle stops one pixel short of its right and bottom coordinates, hence the + 1.
  Rectangle(dc, Px(area.left), Px(area.top), Px(area.left + area.width) + 1,
            Px(area.top + area.height) + 1);
}

void Text(HDC dc, const std::string& text, double left, double top, double width, double height,
          UINT align) {
  const std::wstring wide = windows::Widen(text);
  RECT rect{Px(left), Px(top), Px(left + width), Px(top + height)};
  // DT_NOPREFIX shows an & as it is, and DT_NOCLIP lets text wider than its box run over instead
  // of being cut.
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
            align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// Text whose baseline starts at (x, y).
void TextAt(HDC dc, const std::string& text, double x, double y) {
  const std::wstring wide = windows::Widen(text);
  // The old alignment must come back, since DrawTextW in Text relies on the default top-left
  // alignment.
  const UINT old = SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  TextOutW(dc, Px(x), Px(y), wide.c_str(), static_cast<int>(wide.size()));
  SetTextAlign(dc, old);
}

int TextWidth(HDC dc, const std::string& text) {
  const std::wstring wide = windows::Widen(text);
  SIZE size{};
  // Measures with the font selected at the time, so it is meaningful only after Page has set the
  // chart's font.
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

struct Metrics {
  int height;
  int ascent;
};
Metrics MetricsOf(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return {metrics.tmHeight, metrics.tmAscent};
}

// The white page, the font and transparent text for one paint; the DC is given back as it
// came, as the printing of a parent expects.
class Page {
 public:
  // SaveDC runs in the initialiser list, before the body changes anything, so RestoreDC also takes
  // back the font, the text colour and the background mode.
  Page(HDC dc, int width, int height, int dpi) : dc_(dc), saved_(SaveDC(dc)) {
    Fill(dc, 0, 0, width, height, kWhite);
    SelectObject(dc, UiFont(dpi));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
  }
  // The painters declare their Page before any Selected, so it is destroyed last, once their pens
  // and brushes have left the DC.
  ~Page() { RestoreDC(dc_, saved_); }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// Grid lines and labels of the value axis.
void PaintValueAxis(HDC dc, const PlotArea& area, const ChartScale& scale, bool yen,
                    const Dots& d) {
  const Metrics metrics = MetricsOf(dc);
  for (double tick : scale.ticks) {
    const double y = area.Y(tick, scale);
    {
      // The line at exactly zero is a darker grey than the rest of the grid.
      Selected pen(
          dc, SolidPen(tick == 0.0 ? RGB(0x80, 0x80, 0x80) : RGB(0xe0, 0xe0, 0xe0), d.Whole(1)));
      Line(dc, area.left, y, area.left + area.width, y);
    }
    const std::string label = yen ? YenText(tick) : Format("%g", tick);
    // The box is one text line high and centred on the grid line: with y at 100 and a height of 16
    // it runs from 92 to 108.
    Text(dc, label, 0, y - metrics.height / 2.0, area.left - d(6), metrics.height,
         DT_RIGHT | DT_VCENTER);
  }
}

std::vector<POINT> Points(const PlotArea& area, const ChartScale& scale,
                          const std::vector<double>& values) {
  std::vector<POINT> points;
  const int count = static_cast<int>(values.size());
  for (int i = 0; i < count; ++i) {
    // The position across comes from the index and the number of values, so series of equal length
    // line up point for point.
    points.push_back({Px(area.X(i, count)), Px(area.Y(values[i], scale))});
  }
  return points;
}

}  // namespace

ChartPaint PaintProfitChart(HDC dc, int width, int height, const ProfitChart& chart, int dpi) {
  ChartPaint painted;
  const Dots d{dpi};
  const Page page(dc, width, height, dpi);
  const PlotArea area = PlotAreaAt(width, height, d);
  const ChartScale& scale = chart.scale;
  const int count = static_cast<int>(chart.draws.size());

  if (count > 0) {
    // The outline runs along the high values left to right and back along the low ones, for three
    // draws h0 h1 h2 l2 l1 l0. Appending the low values forwards would make the polygon cross
    // itself.
    std::vector<POINT> band = Points(area, scale, chart.high);
    std::vector<POINT> low = Points(area, scale, chart.low);
    band.insert(band.end(), low.rbegin(), low.rend());
    // Without the null pen, Polygon would draw an outline around the band.
    Selected pen(dc, GetStockObject(NULL_PEN), false);
    Selected brush(dc, CreateSolidBrush(kBandColor));
    Polygon(dc, band.data(), static_cast<int>(band.size()));
  }
  // Painted after the band, so that the grid lines stay visible across it.
  PaintValueAxis(dc, area, scale, true, d);
  const Metrics metrics = MetricsOf(dc);
  {
    Selected pen(dc, SolidPen(kBlack, d.Whole(1)));
    for (int i : LabelledPoints(count)) {
      const double x = area.X(i, count);
      Line(dc, x, area.top + area.height, x, area.top + area.height + d(4));
      // The box is 80 wide and starts 40 left of x, which centres the number under its tick mark.
      Text(dc, std::to_string(chart.draws[i]), x - d(40), area.top + area.height + d(6), d(80),
           metrics.height, DT_CENTER | DT_TOP);
    }
  }
  Frame(dc, area, d);
  // The draw numbers start 6 below the plot and are one line high; this title starts at 8 plus
  // that line, 2 below them.
  Text(dc, "抽選回", area.left, area.top + area.height + d(8) + metrics.height, area.width,
       metrics.height, DT_CENTER | DT_TOP);
  TextAt(dc, "累計収支（円）", area.left, area.top - d(10));

  if (count > 0) {
    // Polyline below reads `count` points, so `chance` and `net` must each hold a value for every
    // draw.
    const std::vector<POINT> chance = Points(area, scale, chart.chance);
    const std::vector<POINT> net = Points(area, scale, chart.net);
    {
      Selected pen(dc, DashedPen(kChanceColor, d.Whole(1)));
      Polyline(dc, chance.data(), count);
    }
    // Drawn after the chance line, so the verification's line lies on top where they meet. The pen
    // stays selected and outlines the dots too.
    Selected pen(dc, SolidPen(kMethodColor, d.Whole(2)));
    Polyline(dc, net.data(), count);
    Selected brush(dc, CreateSolidBrush(kMethodColor));
    // Beyond 120 draws the dots get smaller, so that they crowd the line less.
    const int radius = d.Whole(count > 120 ? 1 : 2);
    for (const POINT& point : net) {
      // The + 1 makes up for the right and bottom edges Ellipse leaves out, keeping the dot
      // centred on its point.
      Ellipse(dc, point.x - radius, point.y - radius, point.x + radius + 1, point.y + radius + 1);
      ++painted.points;
    }
  }

  // The legend, right-aligned above the plot.
  const std::string labels[] = {"検証", "偶然の期待値", kBandLabel};
  double x = area.left + area.width;
  const double y = area.top - d(14);
  for (int i = 2; i >= 0; --i) {
    // Entries are laid from right to left, each taking its text plus 34: 22 for the sample, 4
    // before the text and 8 after it. At 96 dpi a text 60 wide moves x from 700 to 606, with the
    // sample up to 628 and the text from 632 to 692.
    x -= TextWidth(dc, labels[i]) + d(34);
    if (i == 2) {
      Fill(dc, x, y - d(5), d(22), d(10), kBandColor);
    } else {
      Selected pen(
          dc, i == 0 ? SolidPen(kMethodColor, d.Whole(2)) : DashedPen(kChanceColor, d.Whole(1)));
      Line(dc, x, y, x + d(22), y);
    }
    // The baseline sits about half an ascent below y, which centres the text on the sample.
    TextAt(dc, labels[i], x + d(26), y + metrics.ascent / 2.0 - d(1));
    ++painted.legend;
  }
  return painted;
}

ChartPaint PaintFrequencyChart(HDC dc, int width, int height, const NumberFrequency& frequency,
                               int dpi) {
  ChartPaint painted;
  const Dots d{dpi};
  const Page page(dc, width, height, dpi);
  const PlotArea area = PlotAreaAt(width, height, d);
  // The counts are indexed by the number itself, 1 to 43, so entry 0 is passed over.
  const int most = *std::max_element(frequency.count.begin() + 1, frequency.count.end());
  // The expected value takes part so that its dashed line fits the scale, and 1.0 keeps the range
  // from being empty when every count is zero.
  const ChartScale scale =
      NiceScale(0.0, std::max({static_cast<double>(most), frequency.expected, 1.0}));
  PaintValueAxis(dc, area, scale, false, d);
  const Metrics metrics = MetricsOf(dc);
  const double slot = area.width / 43.0;
  // With a plot 430 wide a slot is 10, so a "43" 14 wide plus 4 does not fit and the numbers go on
  // two lines; at 860 a slot is 20 and they stay on one.
  const bool stagger = TextWidth(dc, "43") + d(4) > slot;
  const double bottom = area.top + area.height;
  for (int number = 1; number <= 43; ++number) {
    const double left = area.left + slot * (number - 1);
    const double top = area.Y(frequency.count[number], scale);
    // The bar takes the middle 70 % of its slot: in a slot of 20 it is 14 wide with 3 free on each
    // side. A count equal to the expected value gets the upper colour.
    Fill(dc, left + slot * 0.15, top, slot * 0.7, bottom - top,
         frequency.count[number] >= frequency.expected ? kAboveColor : kBelowColor);
    ++painted.bars;
    // Where two digits do not fit a bar, the even numbers go one line lower.
    const bool lower = stagger && number % 2 == 0;
    Text(dc, std::to_string(number), left - d(8), bottom + d(4) + (lower ? metrics.height : 0),
         slot + d(16), metrics.height, DT_CENTER | DT_TOP);
  }
  // Drawn after the bars, so the dashed line runs across them.
  const double expected_y = area.Y(frequency.expected, scale);
  {
    Selected pen(dc, DashedPen(kBlack, d.Whole(2)));
    Line(dc, area.left, expected_y, area.left + area.width, expected_y);
  }
  Frame(dc, area, d);
  TextAt(dc,
         Format("出現回数（最新%d回、期待値 6×%d/43 = %.2f回）", frequency.width, frequency.width,
                frequency.expected),
         area.left, area.top - d(10));
  Text(dc, "数字", 0, bottom + d(4), area.left - d(6), metrics.height, DT_RIGHT | DT_TOP);

  // The legend, right-aligned above the plot: what the two colours and the dashed line mean.
  const std::string labels[] = {"期待値以上", "期待値未満", "期待値"};
  double x = area.left + area.width;
  const double y = area.top - d(14);
  for (int i = 2; i >= 0; --i) {
    x -= TextWidth(dc, labels[i]) + d(34);
    if (i == 2) {
      Selected pen(dc, DashedPen(kBlack, d.Whole(2)));
      Line(dc, x, y, x + d(22), y);
    } else {
      // 6 + 10 + 6 centres the square in the 22 that the line sample takes.
      Fill(dc, x + d(6), y - d(5), d(10), d(10), i == 0 ? kAboveColor : kBelowColor);
    }
    TextAt(dc, labels[i], x + d(26), y + metrics.ascent / 2.0 - d(1));
    ++painted.legend;
  }
  return painted;
}

ChartWindow* ChartWindow::Create(HWND parent, int id, Kind kind) {
  // Registered on the first call only. A failure is kept as well, so later calls return null
  // without trying again.
  static const ATOM registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kChartClass;
    return RegisterClassExW(&window_class);
  }();
  if (!registered) return nullptr;
  // The window starts hidden at 10 x 10; the caller has to place and show it.
  auto* chart = new ChartWindow(kind);
  // The window takes the object in WM_NCCREATE and deletes it in WM_NCDESTROY.
  if (!CreateWindowExW(0, kChartClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                       chart)) {
    delete chart;
    return nullptr;
  }
  return chart;
}

void ChartWindow::SetResult(const VerifyResult& result) {
  // The model is computed here once, so repaints only draw. A frequency window would store it
  // without showing it.
  chart_ = ProfitChartOf(result);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void ChartWindow::SetFrequency(const NumberFrequency& frequency) {
  frequency_ = frequency;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

ChartPaint ChartWindow::PaintInto(HDC dc, int width, int height, int dpi) const {
  return kind_ == Kind::kProfit ? PaintProfitChart(dc, width, height, chart_, dpi)
                                : PaintFrequencyChart(dc, width, height, frequency_, dpi);
}

void ChartWindow::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // An empty client area still yields a bitmap size of at least 1 x 1.
  const int width = std::max<int>(1, client.right);
  const int height = std::max<int>(1, client.bottom);
  const int dpi = win32::DpiOf(hwnd_);
  DibCanvas canvas(width, height);
  if (!canvas.ok()) {
    // Without a memory bitmap the chart is drawn straight to the target.
    painted_ = PaintInto(dc, width, height, dpi);
    return;
  }
  painted_ = PaintInto(canvas.dc(), width, height, dpi);
  BitBlt(dc, 0, 0, width, height, canvas.dc(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK ChartWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* chart =
        static_cast<ChartWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Set before CreateWindowExW returns, so messages sent during creation already find hwnd_.
    chart->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chart));
  }
  // Null before WM_NCCREATE and after WM_NCDESTROY, hence the checks before painting.
  auto* chart = reinterpret_cast<ChartWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      if (chart) chart->Paint(dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (chart) chart->Paint(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_SIZE:
      // The whole layout depends on the size, so the newly uncovered strip alone would not be
      // enough.
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      // The pointer is cleared before the delete, so no later message can reach the freed object.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete chart;
      return DefWindowProcW(hwnd, message, wparam, lparam);
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace tallyroll
