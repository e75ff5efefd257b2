// tallyroll: the Qt window. Usage: tallyroll [--home DIR] (TALLYROLL_HOME names the home too).
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/tallyroll_app.h"
#include "gui/qt_prompter.h"
#include "platform/paths.h"

namespace {

// Reads the program's own options; Qt has taken its own out of argv already.
bool ParseArguments(int argc, char** argv, std::string& home) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--home") == 0 && i + 1 < argc) {
      home = argv[++i];
    } else if (std::strncmp(arg, "--home=", 7) == 0) {
      home = arg + 7;
    } else {
      std::fprintf(stderr, "usage: tallyroll [--home DIR]\nunknown argument \"%s\"\n", arg);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(tallyroll::ProgramName()));
  // The dialogs end the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  std::string home;
  if (!ParseArguments(argc, argv, home)) return 2;
  tallyroll::ResolveProgramFolder(home);
  tallyroll::QtPrompter prompter;
  const int code = tallyroll::RunTallyrollApp(prompter);
  return code == -1 ? 1 : 0;
}
