// The progress window of work that runs off the GUI thread: it shows the work's reports, its
// 中止 asks the work to stop, and what the work throws comes back on the calling thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/windows/wide.h"
#include "win32/win32_prompter.h"

namespace tallyroll {
namespace {

// The shown window of `thread` with this caption, or null.
HWND FindShown(DWORD thread, const wchar_t* caption) {
  struct Search {
    const wchar_t* caption;
    HWND found = nullptr;
  } search{caption};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t text[64] = L"";
        GetWindowTextW(window, text, 64);
        if (IsWindowVisible(window) && std::wstring(text) == s.caption) {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ItemText(HWND window, int id) {
  wchar_t text[128] = L"";
  GetDlgItemTextW(window, id, text, 128);
  return windows::Narrow(text);
}

TEST(Win32ProgressWindow, ShowsTheReportsAndItsStopButtonStopsTheWork) {
  Win32Prompter prompter;
  const DWORD gui = GetCurrentThreadId();
  std::atomic<bool> reported{false};
  std::string shown_report, stop_caption;
  bool work_thread_differs = false;
  std::thread user([&] {
    HWND window = nullptr;
    for (int i = 0; i < 3000 && !window; ++i) {
      if (reported) window = FindShown(gui, L"テスト送信");
      if (!window) Sleep(20);
    }
    if (!window) return;
    // The line refreshes a few times a second.
    for (int i = 0; i < 3000 && shown_report.empty(); ++i) {
      shown_report = ItemText(window, 100);
      if (shown_report.empty()) Sleep(20);
    }
    stop_caption = ItemText(window, IDCANCEL);
    SendMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  });
  bool stopped = false;
  prompter.RunWithProgress("テスト送信", [&](TaskProgress& progress) {
    work_thread_differs = GetCurrentThreadId() != gui;
    progress.Report("第2040回 / 第2158回");
    reported = true;
    for (int i = 0; i < 6000 && !progress.StopRequested(); ++i) Sleep(10);
    stopped = progress.StopRequested();
  });
  user.join();
  EXPECT_TRUE(work_thread_differs);
  EXPECT_EQ(shown_report, "第2040回 / 第2158回");
  EXPECT_EQ(stop_caption, "中止");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(FindShown(gui, L"テスト送信"), nullptr) << "the window goes with the work";
}

TEST(Win32ProgressWindow, WhatTheWorkThrowsComesBackOnTheCallingThread) {
  Win32Prompter prompter;
  EXPECT_THROW(prompter.RunWithProgress(
                   "取得", [](TaskProgress&) { throw std::runtime_error("接続できません"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace tallyroll
