// tallyroll: the Qt window, the Linux front end (its options: app/window_options.h).
#include <QApplication>

#include <cstdio>
#include <string>

#include "app/tallyroll_app.h"
#include "app/window_options.h"
#include "app/window_start.h"
#include "gui/app_icon.h"
#include "gui/qt_prompter.h"
#include "gui/screenshot.h"
#include "gui/tickets_window.h"
#include "gui/translations.h"
#include "gui/verify_dialog.h"
#include "platform/arguments.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"

int main(int argc, char** argv) {
  switch (tallyroll::AskedBeforeStart(tallyroll::ProgramArguments(argc, argv))) {
    case tallyroll::WindowQuestion::kVersion:
      std::printf("tallyroll %s\n", TALLYROLL_VERSION);
      return 0;
    case tallyroll::WindowQuestion::kHelp:
      std::fputs(tallyroll::kWindowUsage, stdout);
      return 0;
    case tallyroll::WindowQuestion::kNone:
      break;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(tallyroll::ProgramName()));
  QApplication::setWindowIcon(tallyroll::AppIcon());
  tallyroll::InstallQtTranslations(QLocale::system());
  // The dialogs end the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt has taken its own options out of argv.
  const tallyroll::WindowOptions options =
      tallyroll::ParseWindowOptions(tallyroll::ProgramArguments(argc, argv));
  if (!options.error.empty()) {
    std::fputs(options.error.c_str(), stderr);
    return 2;
  }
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
