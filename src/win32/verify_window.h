// その他 → 検証... as a Win32 window: the method list, the test draws (edit and up-down), 実行,
// 中止, 保存..., コピー and 閉じる, a progress bar, the figures and a tab control over the two
// GDI charts. The run goes on a worker thread that posts its progress and its end to the
// window, which never waits for it. What the window shows comes from VerifyView.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/verify_view.h"
#include "win32/built_window.h"
#include "win32/gdi_charts.h"

namespace tallyroll {

class VerifyWindow : public BuiltWindow {
 public:
  // The controls' ids.
  enum Control : int {
    kMethod = 101,
    kDraws,
    kDrawsUpDown,
    kDrawsRange,
    kConditions,
    kProgress,
    kRun,
    kStop,
    kSave,
    kCopy,
    kClose,
    kStatus,
    kSummary,
    kTabs,
    kProfitChart,
    kFrequencyChart,
    kMethodLabel,
    kDrawsLabel,
    kConditionsLabel,
  };
  // What the worker posts: the draws done (wParam), and the end of the run.
  static constexpr UINT kProgressMessage = WM_APP + 1;
  static constexpr UINT kFinishedMessage = WM_APP + 2;

  // Asks the user a yes-or-no question; true for yes.
  using Question = std::function<bool(HWND window, const std::string& text)>;

  // Opens the window (shown) over `owner`. `params` are the main dialog's; each run is
  // recorded in the log at `log_path` (none when empty).
  VerifyWindow(const DrawTable& table, const VerifyParams& params, std::string log_path = {},
               HWND owner = nullptr);
  // Stops a run and waits for it, then closes the window if it is still open.
  ~VerifyWindow() override;
  bool running() const { return worker_.joinable(); }
  const VerifyView& view() const { return view_; }
  ChartWindow* profit_chart() const { return profit_chart_; }
  ChartWindow* frequency_chart() const { return frequency_chart_; }
  // The number of test draws the edit holds, kept within 1..MostDraws().
  int Draws();

  void Start();
  void Stop();
  // Asks for a file name and saves there.
  void Save();
  // The result by the name's suffix (see VerifyView::SaveTo); the PNG is the chart shown.
  bool SaveTo(const std::string& path);
  // The figures and the table as text and the chart shown as a picture, on the clipboard.
  void Copy();
  // As 閉じる and Esc: a run is stopped and the window stays; a result not saved is let go
  // only when the user says so. True when the window was closed.
  bool Close();
  void SelectTab(int index);
  // The chart shown, painted at the size of a saved picture.
  ChartPaint PaintShownChart(HDC dc, int width, int height) const;
  // Replaces the message box that asks before an unsaved result is closed.
  void SetQuestion(Question question) { question_ = std::move(question); }

  // Returns when the window is closed, its owner disabled meanwhile.

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateControls();
  void Layout();
  // Lengths at 96 dpi, at the window's.
  int Px(int pixels) const;
  // The window moved to a screen of `dpi`: new fonts, the suggested rectangle, a new layout.
  void DpiChanged(int dpi, LPARAM suggested);
  void Finished();
  void ShowSummary();
  void ShowStatus();
  void EnableForRun(bool running);
  void JoinWorker();
  std::optional<std::string> ChartPng() const;

  VerifyView view_;
  ChartWindow* profit_chart_ = nullptr;
  ChartWindow* frequency_chart_ = nullptr;
  HBRUSH white_ = nullptr;
  Question question_;
  std::thread worker_;
  std::atomic<bool> stop_requested_{false};
  std::mutex finished_mutex_;
  std::optional<VerifyResult> finished_;  // handed from the worker to the window
};

// Makes その他 → 検証... open this window over the main window.
void InstallWin32VerifyWindow();

}  // namespace tallyroll
