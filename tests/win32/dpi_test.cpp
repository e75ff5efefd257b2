// The windows built in code on screens of higher density, under wine: opened at a dpi (forced,
// or the screen's own), their controls take 96-dpi sizes times dpi/96, every label and button
// text fits its control in the control's own font, a move to a screen of another dpi lays
// them out as if they had opened there, and the charts grow their fonts and lines alike.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/wide.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "verify/walk_forward.h"
#include "win32/dib_canvas.h"
#include "win32/dpi.h"
#include "win32/gdi_charts.h"
#include "win32/tickets_window.h"
#include "win32/ui_font.h"
#include "win32/verify_window.h"
#include "win32_test_support.h"

namespace tallyroll {
namespace {

// Every DpiOf answers `dpi` while it lives; 0 leaves the screen's own.
class ForcedDpi {
 public:
  explicit ForcedDpi(int dpi) { win32::ForceDpi(dpi); }
  ~ForcedDpi() { win32::ForceDpi(0); }
  ForcedDpi(const ForcedDpi&) = delete;
  ForcedDpi& operator=(const ForcedDpi&) = delete;
};

VerifyParams Params() {
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.count = 100;
  params.width = 100;
  params.test_draws = 30;
  return params;
}

// The controls whose size does not follow the window's (the method list's height follows its
// font's), and the labelled ones among all.
const std::vector<int> kVerifyFixed = {
    VerifyWindow::kMethodLabel, VerifyWindow::kDrawsUpDown, VerifyWindow::kDrawsLabel,
    VerifyWindow::kDraws,       VerifyWindow::kDrawsRange,  VerifyWindow::kConditionsLabel,
    VerifyWindow::kRun,         VerifyWindow::kStop,        VerifyWindow::kSave,
    VerifyWindow::kCopy,        VerifyWindow::kClose};
const std::vector<int> kVerifyLabelled = {
    VerifyWindow::kMethodLabel, VerifyWindow::kDrawsLabel,
    VerifyWindow::kDrawsRange,  VerifyWindow::kConditionsLabel,
    VerifyWindow::kConditions,  VerifyWindow::kRun,
    VerifyWindow::kStop,        VerifyWindow::kSave,
    VerifyWindow::kCopy,        VerifyWindow::kClose};
const std::vector<int> kTicketsFixed = {
    TicketsWindow::kNumbersLabel, TicketsWindow::kFirstLabel, TicketsWindow::kFirst,
    TicketsWindow::kLastLabel,    TicketsWindow::kLast,       TicketsWindow::kAdd,
    TicketsWindow::kDelete,       TicketsWindow::kSave,       TicketsWindow::kClose};
const std::vector<int> kTicketsLabelled = {TicketsWindow::kNumbersLabel, TicketsWindow::kFirstLabel,
                                           TicketsWindow::kLastLabel,    TicketsWindow::kAdd,
                                           TicketsWindow::kDelete,       TicketsWindow::kSave,
                                           TicketsWindow::kClose};

SIZE SizeOf(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return {r.right - r.left, r.bottom - r.top};
}

std::map<int, SIZE> Sizes(HWND window, const std::vector<int>& ids) {
  std::map<int, SIZE> sizes;
  for (int id : ids) sizes[id] = SizeOf(GetDlgItem(window, id));
  return sizes;
}

// The room `text` takes in `font`, the mnemonic's & left out as the control leaves it.
SIZE TextExtent(HWND control, HFONT font, std::wstring text) {
  std::erase(text, L'&');
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

int FontHeight(HWND control) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

// Each label's and button's text, measured with the font the control draws it in, fits the
// control's inside (a button's frame and a little air taken off).
void ExpectTextsFit(HWND window, const std::vector<int>& ids, int dpi) {
  for (int id : ids) {
    HWND control = GetDlgItem(window, id);
    wchar_t class_name[64] = L"";
    GetClassNameW(control, class_name, 64);
    const bool button = _wcsicmp(class_name, L"Button") == 0;
    wchar_t text[512] = L"";
    GetWindowTextW(control, text, 512);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    ASSERT_EQ(font, UiFont(dpi)) << "control " << id;
    const SIZE needed = TextExtent(control, font, text);
    RECT inside{};
    GetClientRect(control, &inside);
    const int frame = button ? win32::Scaled(8, dpi) : 0;
    EXPECT_GT(needed.cx, 0) << "control " << id;
    EXPECT_LE(needed.cx + frame, inside.right) << windows::Narrow(text) << " at " << dpi;
    EXPECT_LE(needed.cy, inside.bottom) << windows::Narrow(text) << " at " << dpi;
  }
}

// The sizes at `dpi` are those at 96 times dpi/96, give or take the rounding of a font-made
// height.
void ExpectScaled(const std::map<int, SIZE>& at96, const std::map<int, SIZE>& at_dpi, int dpi) {
  const double k = dpi / 96.0;
  for (const auto& [id, size] : at96) {
    const SIZE& scaled = at_dpi.at(id);
    EXPECT_NEAR(scaled.cx, size.cx * k, 2.0) << "width of control " << id << " at " << dpi;
    EXPECT_NEAR(scaled.cy, size.cy * k, 2.0) << "height of control " << id << " at " << dpi;
  }
}

int ColumnWidth(HWND list, int column) {
  return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
}

// 0 stands for the screen's own dpi: 96 in a plain wine prefix, 144 in one set to 150 %.
class BuiltWindowsAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(BuiltWindowsAtDpi, TheVerifyWindowScalesItsControlsAndFontAndEveryTextFits) {
  std::map<int, SIZE> at96;
  int font96 = 0;
  int method96 = 0;
  {
    const ForcedDpi forced(96);
    VerifyWindow window(ShippedHistory(), Params());
    ASSERT_TRUE(window.open());
    at96 = Sizes(window.hwnd(), kVerifyFixed);
    font96 = FontHeight(window.control(VerifyWindow::kRun));
    method96 = SizeOf(window.control(VerifyWindow::kMethod)).cx;
  }
  const ForcedDpi forced(GetParam());
  VerifyWindow window(ShippedHistory(), Params());
  ASSERT_TRUE(window.open());
  const int dpi = win32::DpiOf(window.hwnd());
  RecordProperty("dpi", dpi);
  EXPECT_EQ(window.dpi(), dpi);
  ExpectScaled(at96, Sizes(window.hwnd(), kVerifyFixed), dpi);
  EXPECT_NEAR(FontHeight(window.control(VerifyWindow::kRun)), font96 * dpi / 96.0, 2.0);
  EXPECT_EQ(SizeOf(window.control(VerifyWindow::kMethod)).cx, win32::Scaled(method96, dpi));
  ExpectTextsFit(window.hwnd(), kVerifyLabelled, dpi);
  // The chart under the tab paints itself at the window's dpi, all its bars drawn.
  window.SelectTab(1);
  UpdateWindow(window.frequency_chart()->hwnd());
  EXPECT_EQ(window.frequency_chart()->painted().bars, 43);
}

TEST_P(BuiltWindowsAtDpi, TheTicketWindowScalesItsControlsAndColumnsAndEveryTextFits) {
  TempHome home;
  const std::string path = home.File("tickets.csv");
  std::map<int, SIZE> at96;
  int column96 = 0;
  int font96 = 0;
  {
    const ForcedDpi forced(96);
    TicketsWindow window(path, ShippedHistory());
    ASSERT_TRUE(window.open());
    at96 = Sizes(window.hwnd(), kTicketsFixed);
    column96 = ColumnWidth(window.control(TicketsWindow::kList), 1);
    font96 = FontHeight(window.control(TicketsWindow::kResults));
  }
  const ForcedDpi forced(GetParam());
  TicketsWindow window(path, ShippedHistory());
  ASSERT_TRUE(window.open());
  const int dpi = win32::DpiOf(window.hwnd());
  ExpectScaled(at96, Sizes(window.hwnd(), kTicketsFixed), dpi);
  ExpectTextsFit(window.hwnd(), kTicketsLabelled, dpi);
  EXPECT_NEAR(FontHeight(window.control(TicketsWindow::kResults)), font96 * dpi / 96.0, 2.0);
  HWND list = window.control(TicketsWindow::kList);
  EXPECT_EQ(SendMessageW(window.control(TicketsWindow::kResults), WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(FixedFont(dpi)));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  for (int column : {0, 1, 2}) {
    if (column > 0) {
      EXPECT_EQ(ColumnWidth(list, column), win32::Scaled(column96, dpi));
    }
    wchar_t text[128] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0));
    EXPECT_LE(TextExtent(header, font, text).cx + win32::Scaled(12, dpi), ColumnWidth(list, column))
        << windows::Narrow(text) << " at " << dpi;
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, BuiltWindowsAtDpi, ::testing::Values(0, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("Screen")
                                                  : std::to_string(info.param);
                         });

// What a window opened at `dpi` looks like, to compare a moved one against.
template <typename Window, typename... Args>
std::map<int, SIZE> OpenedAt(int dpi, const std::vector<int>& ids, Args&&... args) {
  const ForcedDpi forced(dpi);
  Window window(std::forward<Args>(args)...);
  return Sizes(window.hwnd(), ids);
}

// Sends the window the news of a move to a screen of `dpi`, with the rectangle the system
// suggests: the old one grown by the ratio of the two.
void MoveToScreenOf(HWND window, int from, int dpi) {
  RECT r{};
  GetWindowRect(window, &r);
  RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, dpi, from),
                 r.top + MulDiv(r.bottom - r.top, dpi, from)};
  SendMessageW(window, win32::kDpiChangedMessage, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
}

TEST(BuiltWindowsOnAnotherScreen, AMoveToAnotherDpiLaysOutAndFontsTheWindowAsIfOpenedThere) {
  const std::map<int, SIZE> verify144 =
      OpenedAt<VerifyWindow>(144, kVerifyFixed, ShippedHistory(), Params());
  TempHome home;
  const std::string path = home.File("tickets.csv");
  const std::map<int, SIZE> tickets144 =
      OpenedAt<TicketsWindow>(144, kTicketsFixed, path, ShippedHistory());

  ForcedDpi forced(96);
  VerifyWindow verify(ShippedHistory(), Params());
  TicketsWindow tickets(path, ShippedHistory());
  ASSERT_TRUE(verify.open() && tickets.open());
  // The charts and the lists ask their own dpi from here on.
  win32::ForceDpi(144);
  MoveToScreenOf(verify.hwnd(), 96, 144);
  MoveToScreenOf(tickets.hwnd(), 96, 144);
  EXPECT_EQ(verify.dpi(), 144);
  EXPECT_EQ(tickets.dpi(), 144);
  ExpectScaled(verify144, Sizes(verify.hwnd(), kVerifyFixed), 96);
  ExpectScaled(tickets144, Sizes(tickets.hwnd(), kTicketsFixed), 96);
  ExpectTextsFit(verify.hwnd(), kVerifyLabelled, 144);
  ExpectTextsFit(tickets.hwnd(), kTicketsLabelled, 144);
  EXPECT_EQ(ColumnWidth(tickets.control(TicketsWindow::kList), 2), win32::Scaled(100, 144));
  // The suggested rectangle is taken, within the screen.
  RECT frame{};
  GetWindowRect(tickets.hwnd(), &frame);
  EXPECT_EQ(frame.right - frame.left, MulDiv(680, 144, 96));

  // And back: the 96-dpi fonts again.
  win32::ForceDpi(96);
  MoveToScreenOf(verify.hwnd(), 144, 96);
  EXPECT_EQ(SendMessageW(verify.control(VerifyWindow::kClose), WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(UiFont(96)));
}

// Pixels of `colour`, and dark ones (text, frames, axes), over the whole picture.
struct Ink {
  int of_colour = 0;
  int dark = 0;
};
Ink InkOf(const DibCanvas& canvas, COLORREF colour) {
  Ink ink;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF pixel = canvas.Pixel(x, y);
      ink.of_colour += pixel == colour;
      ink.dark += GetRValue(pixel) < 0x60 && GetGValue(pixel) < 0x60 && GetBValue(pixel) < 0x60;
    }
  }
  return ink;
}

// A chart at 144 dpi on a picture 1.5 times as wide and high is the 96-dpi one grown: its
// lines as thick and its texts as large as that, so their ink grows by 2.25, not by the 1.5 of
// lines only longer or the 1 of texts of the same size.
TEST(ChartsAtDpi, TheLinesTextsAndBarsGrowWithTheDpi) {
  const VerifyResult result = RunVerification(ShippedHistory(), Params());
  const ProfitChart chart = ProfitChartOf(result);
  const NumberFrequency frequency = NumberFrequencyOf(ShippedHistory(), 100);
  struct Case {
    const char* name;
    COLORREF colour;
  };
  for (const Case& c : {Case{"profit", kMethodColor}, Case{"frequency", kAboveColor}}) {
    Ink ink[2];
    int i = 0;
    for (int dpi : {96, 144}) {
      DibCanvas canvas(win32::Scaled(800, dpi), win32::Scaled(500, dpi));
      ASSERT_TRUE(canvas.ok());
      const ChartPaint painted =
          c.colour == kMethodColor
              ? PaintProfitChart(canvas.dc(), canvas.width(), canvas.height(), chart, dpi)
              : PaintFrequencyChart(canvas.dc(), canvas.width(), canvas.height(), frequency, dpi);
      if (c.colour == kMethodColor) {
        EXPECT_EQ(painted.points, 30) << dpi;
      } else {
        EXPECT_EQ(painted.bars, 43) << dpi;
      }
      EXPECT_EQ(painted.legend, 3) << dpi;
      GdiFlush();
      ink[i++] = InkOf(canvas, c.colour);
    }
    const double colour_growth = static_cast<double>(ink[1].of_colour) / ink[0].of_colour;
    const double dark_growth = static_cast<double>(ink[1].dark) / ink[0].dark;
    EXPECT_GT(colour_growth, 1.9) << c.name;
    EXPECT_LT(colour_growth, 2.7) << c.name;
    EXPECT_GT(dark_growth, 1.8) << c.name;
    EXPECT_LT(dark_growth, 2.8) << c.name;
  }
}

}  // namespace
}  // namespace tallyroll
