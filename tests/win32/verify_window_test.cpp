// The 検証 window under wine, driven through its real controls: a run on the worker thread
// fills the figures and the charts, 中止 keeps what is done, a refusal clears the run before,
// and a result is saved, copied and let go only when the user says so.
#include "win32/verify_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/front_end_windows.h"
#include "app/tallyroll_app.h"
#include "app/tallyroll_dlg.h"
#include "platform/fileio.h"
#include "res/menu_commands.h"
#include "support/history_fixtures.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "verify/profit_chart.h"
#include "verify/verify_report.h"
#include "win32/dib_canvas.h"
#include "win32_test_support.h"

namespace tallyroll {
namespace {

// Drives the window through messages to its controls and holds what it shows against values worked
// out directly with RunVerification, ProfitChartSvg and WriteCsvFile. A run goes on in a worker
// thread, so a test sets the draws, clicks kRun and pumps messages in WaitForEnd before it reads a
// finished result. The tests that build the window themselves start from these parameters; the
// last one reaches it through the application's menu and reads its texts.
VerifyParams CurrentParams() {
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.count = 100;
  params.width = 100;
  params.base = 0;
  return params;
}

// Waits for both signs, since running() alone does not show that the buttons have been put back.
// It gives false after PumpUntil's minute, so callers assert on it before they read the result.
bool WaitForEnd(VerifyWindow& window) {
  return PumpUntil(
      [&] { return !window.running() && Enabled(window.control(VerifyWindow::kRun)); });
}

// Writes the number as given, even beyond the limit; bringing it into range is left to the window,
// which turns 99999 into 2129.
void SetDraws(VerifyWindow& window, int draws) {
  win32::SetWindowTextUtf8(window.control(VerifyWindow::kDraws), std::to_string(draws));
}

int ProgressOf(VerifyWindow& window) {
  return static_cast<int>(SendMessageW(window.control(VerifyWindow::kProgress), PBM_GETPOS, 0, 0));
}

TEST(VerifyWindow, ARunShowsTheFiguresAndPaintsAPointPerDrawAndABarPerNumber) {
  const DrawTable& history = ShippedHistory();
  VerifyWindow window(history, CurrentParams());
  ASSERT_TRUE(window.open());
  // CurrentParams leaves test_draws unset, so this is the number the window starts with.
  EXPECT_EQ(win32::WindowText(window.control(VerifyWindow::kDraws)), "52");
  EXPECT_EQ(win32::WindowText(window.control(VerifyWindow::kDrawsRange)), "(1〜2129回)");
  EXPECT_FALSE(Enabled(window.control(VerifyWindow::kStop)));
  EXPECT_FALSE(Enabled(window.control(VerifyWindow::kSave)));
  SetDraws(window, 60);
  Click(window.control(VerifyWindow::kRun));
  ASSERT_TRUE(WaitForEnd(window));

  // The same verification on this thread is the reference. test_draws must match the number typed
  // above, and equal input allows an exact comparison of p_value.
  VerifyParams params = CurrentParams();
  params.test_draws = 60;
  const VerifyResult expected = RunVerification(history, params);
  ASSERT_TRUE(window.view().result().has_value());
  EXPECT_EQ(window.view().result()->totals.p_value, expected.totals.p_value);
  const std::string summary = win32::WindowText(window.control(VerifyWindow::kSummary));
  EXPECT_EQ(summary, WithCrLf(SummaryText(expected)));
  // 420 tickets over 60 draws are 7 for each draw.
  EXPECT_NE(summary.find("60回 (420枚)"), std::string::npos) << summary;
  EXPECT_EQ(ProgressOf(window), 60);
  EXPECT_TRUE(Enabled(window.control(VerifyWindow::kSave)));
  EXPECT_TRUE(Enabled(window.control(VerifyWindow::kCopy)));

  // The window's own paint, and the chart at the picture's size.
  UpdateWindow(window.hwnd());
  // UpdateWindow paints only the window it is given; the charts are child windows whose WM_PAINT
  // comes through the message loop. Without this, painted() could still hold the counts of an
  // earlier paint.
  win32::HandlePendingMessages();
  EXPECT_EQ(window.profit_chart()->painted().points, 60);
  DibCanvas canvas(kVerifyImageWidth, kVerifyImageHeight);
  EXPECT_EQ(window.PaintShownChart(canvas.dc(), canvas.width(), canvas.height()).points, 60);
  const PlotArea area = PlotAreaOf(kVerifyImageWidth, kVerifyImageHeight);
  // Points count from 0, so index 59 is the last of 60. Its net value, placed by the chart's own
  // scale and rounded to a pixel, must have the line's colour, which proves where the line ends
  // and not just how many points were counted.
  const ProfitChart chart = ProfitChartOf(expected);
  EXPECT_EQ(canvas.Pixel(static_cast<int>(std::lround(area.X(59, 60))),
                         static_cast<int>(std::lround(area.Y(chart.net[59], chart.scale)))),
            kMethodColor);
  // The README's picture: TALLYROLL_WIN32_VERIFY_SCREENSHOT=docs/windows-verify.png.
  EXPECT_TRUE(SaveScreenshot(window.hwnd(), "TALLYROLL_WIN32_VERIFY_SCREENSHOT"));

  // The tab control switches the charts.
  window.SelectTab(1);
  // A hidden window gets no WM_PAINT, so the frequency chart must be visible before its paint
  // counts mean anything.
  EXPECT_FALSE(IsWindowVisible(window.profit_chart()->hwnd()));
  ASSERT_TRUE(IsWindowVisible(window.frequency_chart()->hwnd()));
  UpdateWindow(window.hwnd());
  win32::HandlePendingMessages();
  EXPECT_EQ(window.frequency_chart()->painted().bars, 43);
  EXPECT_EQ(window.frequency_chart()->painted().legend, 3);
  // The same call that painted 60 points before now paints bars, because it follows the selected
  // tab.
  EXPECT_EQ(window.PaintShownChart(canvas.dc(), canvas.width(), canvas.height()).bars, 43);
}

TEST(VerifyWindow, StopKeepsTheDrawsDoneAndSaysSo) {
  VerifyParams params = CurrentParams();
  params.count = 1000;
  params.width = 200;
  VerifyWindow window(ShippedHistory(), params);
  // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the choice counts only if the window reads
  // the combo box itself.
  SendMessageW(window.control(VerifyWindow::kMethod), CB_SETCURSEL, 1, 0);  // best: slow
  SetDraws(window, 1500);
  Click(window.control(VerifyWindow::kRun));
  // BM_CLICK returns after the click has been handled, so the buttons can be checked without
  // pumping.
  EXPECT_TRUE(Enabled(window.control(VerifyWindow::kStop)));
  EXPECT_FALSE(Enabled(window.control(VerifyWindow::kRun)));
  // Stopping only after two draws are reported gives the run something to keep; the lower bound on
  // done below rests on this.
  ASSERT_TRUE(PumpUntil([&] { return ProgressOf(window) >= 2; }));
  Click(window.control(VerifyWindow::kStop));
  ASSERT_TRUE(WaitForEnd(window));
  ASSERT_TRUE(window.view().result().has_value());
  const int done = window.view().result()->totals.draws;
  EXPECT_GE(done, 2);
  EXPECT_LT(done, 1500);
  const std::string summary = win32::WindowText(window.control(VerifyWindow::kSummary));
  EXPECT_NE(summary.find("中止"), std::string::npos) << summary;
  // The text must give both numbers: with 7 draws done it would read 1500回のうち完了した7回分.
  EXPECT_NE(summary.find("1500回のうち完了した" + std::to_string(done) + "回分"), std::string::npos)
      << summary;
  UpdateWindow(window.hwnd());
  win32::HandlePendingMessages();
  EXPECT_EQ(window.profit_chart()->painted().points, done);
}

// The edit is held within the draws there are; a refused run leaves nothing of the one before.
TEST(VerifyWindow, ARefusedRunClearsTheChartAndTheResult) {
  VerifyWindow window(ShippedHistory(), CurrentParams());
  SetDraws(window, 5);
  Click(window.control(VerifyWindow::kRun));
  ASSERT_TRUE(WaitForEnd(window));
  // The first run has to leave a result, a full progress bar and a chart, or the checks after the
  // refusal would pass with nothing to clear.
  ASSERT_EQ(ProgressOf(window), 5);
  ASSERT_TRUE(window.view().result().has_value());

  // Testing 2129 draws leaves a single draw before the first one tested. The range of 100 is not
  // below 1, so the run is refused although the number of draws itself is allowed.
  SetDraws(window, 99999);
  EXPECT_EQ(window.Draws(), 2129);
  EXPECT_EQ(win32::WindowText(window.control(VerifyWindow::kDraws)), "2129");
  Click(window.control(VerifyWindow::kRun));
  // The refusal comes within the click, before a worker starts, so there is no end to wait for.
  EXPECT_FALSE(window.running());
  EXPECT_EQ(win32::WindowText(window.control(VerifyWindow::kSummary)),
            "個数計算範囲は最初の検証回より前の抽選の数 (1) 未満にしてください。");
  EXPECT_FALSE(window.view().result().has_value());
  EXPECT_EQ(ProgressOf(window), 0);
  EXPECT_FALSE(Enabled(window.control(VerifyWindow::kSave)));
  EXPECT_FALSE(Enabled(window.control(VerifyWindow::kCopy)));
  UpdateWindow(window.hwnd());
  win32::HandlePendingMessages();
  EXPECT_EQ(window.profit_chart()->painted().points, 0);
}

TEST(VerifyWindow, SavesCopiesAndKeepsTheResultUntilTheUserLetsItGo) {
  TempHome home;
  const std::string log = home.File("verify.log");
  VerifyWindow window(ShippedHistory(), CurrentParams(), log);
  int asked = 0;
  // Takes the place of the message box, which would block the test, and answers no. The counter
  // shows later whether closing asked again.
  window.SetQuestion([&](HWND, const std::string& text) {
    ++asked;
    EXPECT_EQ(text, kVerifyCloseQuestion);
    return false;
  });
  SetDraws(window, 8);
  Click(window.control(VerifyWindow::kRun));
  ASSERT_TRUE(WaitForEnd(window));
  EXPECT_TRUE(IsRegularFile(log));
  EXPECT_NE(win32::WindowText(window.control(VerifyWindow::kSummary)).find("検証の回数"),
            std::string::npos);

  // Esc asks; "no" keeps the window and its result.
  SendMessageW(window.hwnd(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(window.open());
  ASSERT_TRUE(window.view().result().has_value());

  ASSERT_TRUE(window.SaveTo(home.File("v.png")));
  const std::string png = *ReadFileBytes(home.File("v.png"));
  // The first byte of a PNG file is not a letter; the name follows it in bytes 1 to 3.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(win32::WindowText(window.control(VerifyWindow::kStatus)),
            "保存しました (" + home.File("v.png") + ")");
  ASSERT_TRUE(window.SaveTo(home.File("v.svg")));
  EXPECT_EQ(*ReadFileBytes(home.File("v.svg")), ProfitChartSvg(*window.view().result()));
  // The upper-case ending must be taken like .csv, and the bytes must equal those WriteCsvFile
  // gives for the same result.
  ASSERT_TRUE(window.SaveTo(home.File("v.CSV")));
  ASSERT_TRUE(WriteCsvFile(home.File("cli.csv"), *window.view().result()));
  EXPECT_EQ(*ReadFileBytes(home.File("v.CSV")), *ReadFileBytes(home.File("cli.csv")));
  EXPECT_FALSE(window.SaveTo(home.File("v.txt")));
  // An unknown ending is refused before a file is created, so not even an empty one may be there.
  EXPECT_FALSE(FileExists(home.File("v.txt")));
  EXPECT_EQ(win32::WindowText(window.control(VerifyWindow::kStatus)),
            "名前の末尾は .png、.svg か .csv にしてください: " + home.File("v.txt"));

  Click(window.control(VerifyWindow::kCopy));
  // The handles from GetClipboardData belong to the clipboard: they are not freed here, and their
  // contents are copied out before CloseClipboard.
  ASSERT_TRUE(OpenClipboard(window.hwnd()));
  HANDLE text = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(text, nullptr);
  const std::wstring copied(static_cast<const wchar_t*>(GlobalLock(text)));
  GlobalUnlock(text);
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  BITMAPINFOHEADER header;
  std::memcpy(&header, GlobalLock(dib), sizeof header);
  GlobalUnlock(dib);
  CloseClipboard();
  // One text holds both the summary and the table of draws, so a phrase from each is looked for.
  EXPECT_NE(copied.find(L"当選枚数の確率"), std::wstring::npos);
  EXPECT_NE(copied.find(L"回,日付,位置1"), std::wstring::npos);
  EXPECT_EQ(header.biWidth, kVerifyImageWidth);
  EXPECT_EQ(header.biHeight, kVerifyImageHeight);

  // Saved: 閉じる closes without a question.
  Click(window.control(VerifyWindow::kClose));
  // Still the one question from Esc; the refused .txt after the good saves does not bring it back.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window.open());
}

TEST(VerifyWindow, OpensFromTheMenuWithTheMainDialogsParameters) {
  TempHome home;
  home.InstallShippedArchive();
  InstallWin32VerifyWindow();
  std::string conditions, draws_range;
  // Must be set up before RunTallyrollApp, which does not return while the window is open. The
  // timer reads the texts from inside that modal loop and then closes the window.
  CloseWhenOpen(L"TallyrollVerifyWindow", [&](HWND window) {
    conditions = win32::WindowText(GetDlgItem(window, VerifyWindow::kConditions));
    draws_range = win32::WindowText(GetDlgItem(window, VerifyWindow::kDrawsRange));
  });
  RecordingPrompter prompter;
  prompter.modal_actions.push_back([](Dialog& dialog) {
    dialog.Edit(1066).SetText("123");
    dialog.Command(kCmdVerify);
    // The range was changed for the test only: leave without the question about saving.
    dialog.EndDialog(kIdCancel);
  });
  RunTallyrollApp(prompter);
  EXPECT_NE(conditions.find("個数計算範囲 123"), std::string::npos) << conditions;
  EXPECT_EQ(draws_range, "(1〜2129回)");
  EXPECT_TRUE(prompter.messages.empty());
  // The installed window is held outside this test, so it is taken out again for the tests that
  // follow.
  SetFrontEndWindow(kCmdVerify, {});
}

}  // namespace
}  // namespace tallyroll
