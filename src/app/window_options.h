// The options both windows take:
//   tallyroll [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] [--screenshot FILE] | --version | --help
// TALLYROLL_HOME names the home when --home does not; --now fixes the clock, as it does for
// tallyroll-cli.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

inline constexpr char kWindowUsage[] =
    "usage: tallyroll [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] [--screenshot FILE]\n"
    "       tallyroll --version | --help\n";

// --version and --help are answered before anything else, so that they need no display.
enum class WindowQuestion { kNone, kVersion, kHelp };
WindowQuestion AskedBeforeStart(const std::vector<std::string>& args);

struct WindowOptions {
  std::string home;
  std::string screenshot;
  std::string error;  // what was wrong with the arguments; the program ends with code 2
};

// Reads the arguments after the program's name (a toolkit has taken its own out already);
// --now fixes the clock as soon as it is read.
WindowOptions ParseWindowOptions(const std::vector<std::string>& args);

}  // namespace tallyroll
