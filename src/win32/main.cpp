// tallyroll.exe: the Win32 window, the Windows front end (its options: app/window_options.h).
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/tallyroll_app.h"
#include "app/window_options.h"
#include "app/window_start.h"
#include "platform/arguments.h"
#include "platform/temporary_files.h"
#include "platform/windows/wide.h"
#include "update/pending_update.h"
#include "win32/screenshot.h"
#include "win32/tickets_window.h"
#include "win32/verify_window.h"
#include "win32/win32_prompter.h"

namespace {

// A window program has no console of its own: text goes to a redirected handle, or to the
// console of the program that started it.
void Print(DWORD which, const std::string& text) {
  HANDLE out = GetStdHandle(which);
  const bool redirected = out && out != INVALID_HANDLE_VALUE &&
                          GetFileType(out) != FILE_TYPE_UNKNOWN &&
                          GetFileType(out) != FILE_TYPE_CHAR;
  if (redirected) {
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
  if (!attached) return;
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const std::wstring wide = tallyroll::windows::Widen(text);
  DWORD written = 0;
  WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  CloseHandle(console);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> args = tallyroll::ProgramArguments(0, nullptr);
  // Answered before any window is made.
  switch (tallyroll::AskedBeforeStart(args)) {
    case tallyroll::WindowQuestion::kVersion:
      Print(STD_OUTPUT_HANDLE, std::string("tallyroll ") + TALLYROLL_VERSION + "\n");
      return 0;
    case tallyroll::WindowQuestion::kHelp:
      Print(STD_OUTPUT_HANDLE, tallyroll::kWindowUsage);
      return 0;
    case tallyroll::WindowQuestion::kNone:
      break;
  }
  const tallyroll::WindowOptions options = tallyroll::ParseWindowOptions(args);
  if (!options.error.empty()) {
    Print(STD_ERROR_HANDLE, options.error);
    return 2;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                     ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                     ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // Ctrl+C or the end of the session leaves no temporary file of a rewrite behind.
  tallyroll::RemoveTemporaryFilesOnSignals();
  tallyroll::Win32Prompter prompter;
  // The window may rewrite every file of the folder: it owns it for its whole life.
  tallyroll::FolderLock lock;
  if (!tallyroll::TakeWindowFolder(options.home, lock, prompter)) return 1;
  bool screenshot_written = false;
  if (!options.screenshot.empty()) {
    tallyroll::win32::TakeScreenshotWhenReady(options.screenshot, &screenshot_written);
  }
  tallyroll::InstallWin32TicketsWindow();
  tallyroll::InstallWin32VerifyWindow();
  const int code = tallyroll::RunTallyrollApp(prompter);
  // The folder is free again: an installer バージョンアップ checked may start now.
  lock.Release();
  tallyroll::StartPendingUpdate();
  if (!options.screenshot.empty() && !screenshot_written) return 1;
  return code == -1 ? 1 : 0;
}
