/*
 * Runs a task on a worker thread while the calling thread pumps messages for a small progress
 * window. The two meet in SharedProgress: the worker writes the text and reads the stop flag, the
 * window's procedure does the reverse, fetching the text on a timer. Stopping is only a request,
 * so the window stays until the work returns or throws.
 */
#include "win32/progress_window.h"

#include <commctrl.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/dialog_template.h"
#include "win32/dialog_template_memory.h"
#include "win32/realised_dialog.h"
#include "win32/window_pump.h"
#include "win32/window_text.h"

namespace tallyroll::win32 {
namespace {

constexpr int kTextId = 100;
constexpr int kBarId = 101;
constexpr UINT_PTR kRefreshTimer = 1;
// Its only use is to wake the message loop; the `done` flag is what ends it.
constexpr UINT kWorkEnded = WM_APP + 1;

// Shared by the worker (reports, asks) and the GUI thread (shows, stops).
class SharedProgress : public TaskProgress {
 public:
  void Report(std::string_view text) override {
    std::lock_guard lock(mutex_);
    // Copies the text, so the caller's view need not outlive the call.
    text_ = text;
  }
  bool StopRequested() const override { return stop_; }
  void RequestStop() { stop_ = true; }
  std::string Text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::atomic<bool> stop_{false};
};

DialogTemplate ProgressWindowTemplate(std::string_view caption) {
  DialogTemplate tpl;
  tpl.caption = std::string(caption);
  tpl.width = 200;
  tpl.height = 58;
  ControlTemplate text;
  text.id = kTextId;
  text.x = 8;
  text.y = 8;
  text.width = 184;
  text.height = 9;
  ControlTemplate bar;
  bar.id = kBarId;
  bar.kind = ControlKind::kProgress;
  bar.x = 8;
  bar.y = 20;
  bar.width = 184;
  bar.height = 12;
  ControlTemplate stop;
  // IDCANCEL is also what the dialog manager sends for Esc, so the key and the button take the
  // same path.
  stop.id = IDCANCEL;
  stop.kind = ControlKind::kButton;
  stop.caption = kTaskStopButtonText;
  stop.x = 142;
  stop.y = 38;
  stop.width = 50;
  stop.height = 14;
  tpl.controls = {text, bar, stop};
  return tpl;
}

void Stop(HWND window, SharedProgress& progress) {
  // The flag is set first; from then on the timer leaves the text alone and the notice stays.
  progress.RequestStop();
  EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
  SetWindowTextUtf8(GetDlgItem(window, kTextId), "中止しています…");
}

INT_PTR CALLBACK ProgressProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lparam);
    return TRUE;
  }
  auto* progress = reinterpret_cast<SharedProgress*>(GetWindowLongPtrW(window, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG has stored the pointer get the default handling.
  if (!progress) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL && !progress->StopRequested()) Stop(window, *progress);
      return TRUE;
    case WM_CLOSE:
      // Closing only asks the work to stop; the window must outlast the worker.
      if (!progress->StopRequested()) Stop(window, *progress);
      return TRUE;
    case WM_TIMER:
      if (wparam == kRefreshTimer && !progress->StopRequested()) {
        HWND text = GetDlgItem(window, kTextId);
        const std::string line = progress->Text();
        // Setting an unchanged text ten times a second would repaint it for nothing.
        if (WindowText(text) != line) SetWindowTextUtf8(text, line);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RunWithProgressWindow(HWND owner, std::string_view caption,
                           const std::function<void(TaskProgress&)>& work) {
  // The worker holds references to this function's locals, so the join below must come before any
  // way out.
  SharedProgress progress;
  const std::vector<DWORD> memory =
      BuildDialogTemplate(ProgressWindowTemplate(caption), DialogFrame::kModal);
  HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), owner,
                                           ProgressProcedure, reinterpret_cast<LPARAM>(&progress));
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  const DWORD gui_thread = GetCurrentThreadId();
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is kept for the
      // calling thread.
      failure = std::current_exception();
    }
    // Set after `failure` and before the message, so the woken loop finds it true.
    done = true;
    // Wakes the loop below.
    PostThreadMessageW(gui_thread, kWorkEnded, 0, 0);
  });
  if (window) {
    HWND bar = GetDlgItem(window, kBarId);
    // The bar needs the marquee style before PBM_SETMARQUEE can start the movement.
    SetWindowLongW(bar, GWL_STYLE, GetWindowLongW(bar, GWL_STYLE) | PBS_MARQUEE);
    SendMessageW(bar, PBM_SETMARQUEE, TRUE, 30);
    RECT over{}, own{};
    if (owner) {
      GetWindowRect(owner, &over);
    } else {
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    }
    GetWindowRect(window, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // Centred: an owner from 100 to 900 and a window 300 wide give (1000 - 300) / 2 = 350.
    SetWindowPos(window, HWND_TOP, (over.left + over.right - width) / 2,
                 (over.top + over.bottom - height) / 2, 0, 0, SWP_NOSIZE);
    SetTimer(window, kRefreshTimer, 100, nullptr);
    // Modal: the other windows wait while the work runs.
    for (RealisedDialog* other : OpenWindows()) other->Block(true);
    ShowWindow(window, SW_SHOW);
  }
  // Runs even when the window could not be created; the work then goes on without one.
  RunLoopUntil([&] { return done.load(); });
  worker.join();
  if (window) {
    // Unblocked before this window goes, so that one of them can become active next.
    for (RealisedDialog* other : OpenWindows()) other->Block(false);
    KillTimer(window, kRefreshTimer);
    DestroyWindow(window);
  }
  // Rethrown last, once the thread has ended and the windows are restored.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tallyroll::win32
