// tallyroll: the Qt window.
//   tallyroll [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] [--screenshot FILE] | --version | --help
// TALLYROLL_HOME names the home when --home does not; --now fixes the clock, as it does for
// tallyroll-cli.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/tallyroll_app.h"
#include "app/window_start.h"
#include "gui/app_icon.h"
#include "gui/qt_prompter.h"
#include "gui/screenshot.h"
#include "gui/tickets_window.h"
#include "gui/translations.h"
#include "gui/verify_dialog.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"

namespace {

constexpr char kUsage[] =
    "usage: tallyroll [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] [--screenshot FILE]\n"
    "       tallyroll --version | --help\n";

struct Options {
  std::string home;
  std::string screenshot;
};

// Reads the program's own options; Qt has taken its own out of argv already.
bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--home") == 0 && i + 1 < argc) {
      options.home = argv[++i];
    } else if (std::strncmp(arg, "--home=", 7) == 0) {
      options.home = arg + 7;
    } else if (std::strcmp(arg, "--now") == 0 && i + 1 < argc) {
      auto now = tallyroll::ParseIsoTime(argv[++i]);
      if (!now) {
        std::fprintf(stderr, "tallyroll: --now wants YYYY-MM-DDTHH:MM:SS, got \"%s\"\n", argv[i]);
        return false;
      }
      tallyroll::FixClock(*now);
    } else if (std::strcmp(arg, "--screenshot") == 0 && i + 1 < argc) {
      options.screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "%sunknown argument \"%s\"\n", kUsage, arg);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tallyroll %s\n", TALLYROLL_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(tallyroll::ProgramName()));
  QApplication::setWindowIcon(tallyroll::AppIcon());
  tallyroll::InstallQtTranslations(QLocale::system());
  // The dialogs end the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  Options options;
  if (!ParseArguments(argc, argv, options)) return 2;
  // Ctrl+C or a SIGTERM leaves no temporary file of a rewrite behind.
  tallyroll::RemoveTemporaryFilesOnSignals();
  tallyroll::QtPrompter prompter;
  // The window may rewrite every file of the folder: it owns it for its whole life.
  tallyroll::FolderLock lock;
  if (!tallyroll::TakeWindowFolder(options.home, lock, prompter)) return 1;
  bool screenshot_written = false;
  if (!options.screenshot.empty()) {
    tallyroll::TakeScreenshotWhenReady(QString::fromStdString(options.screenshot),
                                       &screenshot_written);
  }
  tallyroll::InstallTicketsWindow();
  tallyroll::InstallVerifyWindow();
  const int code = tallyroll::RunTallyrollApp(prompter);
  if (!options.screenshot.empty() && !screenshot_written) return 1;
  return code == -1 ? 1 : 0;
}
