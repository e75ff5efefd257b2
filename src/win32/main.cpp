// tallyroll.exe: the Win32 window.
//   tallyroll [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] [--screenshot FILE] | --version | --help
// TALLYROLL_HOME names the home when --home does not; --now fixes the clock, as it does for
// tallyroll-cli.
#include <windows.h>
// After windows.h, which they build on.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/tallyroll_app.h"
#include "app/window_start.h"
#include "platform/clock.h"
#include "platform/temporary_files.h"
#include "platform/windows/wide.h"
#include "win32/screenshot.h"
#include "win32/win32_prompter.h"

namespace {

constexpr char kUsage[] =
    "usage: tallyroll [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] [--screenshot FILE]\n"
    "       tallyroll --version | --help\n";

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

struct Options {
  std::string home;
  std::string screenshot;
};

bool ParseArguments(const std::vector<std::string>& args, Options& options) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--home" && i + 1 < args.size()) {
      options.home = args[++i];
    } else if (arg.rfind("--home=", 0) == 0) {
      options.home = arg.substr(7);
    } else if (arg == "--now" && i + 1 < args.size()) {
      auto now = tallyroll::ParseIsoTime(args[++i].c_str());
      if (!now) {
        Print(STD_ERROR_HANDLE,
              "tallyroll: --now wants YYYY-MM-DDTHH:MM:SS, got \"" + args[i] + "\"\n");
        return false;
      }
      tallyroll::FixClock(*now);
    } else if (arg == "--screenshot" && i + 1 < args.size()) {
      options.screenshot = args[++i];
    } else {
      Print(STD_ERROR_HANDLE, std::string(kUsage) + "unknown argument \"" + arg + "\"\n");
      return false;
    }
  }
  return true;
}

std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; wide && i < count; ++i) args.push_back(tallyroll::windows::Narrow(wide[i]));
  if (wide) LocalFree(wide);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> args = Arguments();
  // Answered before any window is made.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--version") {
      Print(STD_OUTPUT_HANDLE, std::string("tallyroll ") + TALLYROLL_VERSION + "\n");
      return 0;
    }
    if (args[i] == "--help" || args[i] == "-h") {
      Print(STD_OUTPUT_HANDLE, kUsage);
      return 0;
    }
  }
  Options options;
  if (!ParseArguments(args, options)) return 2;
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
  const int code = tallyroll::RunTallyrollApp(prompter);
  if (!options.screenshot.empty() && !screenshot_written) return 1;
  return code == -1 ? 1 : 0;
}
