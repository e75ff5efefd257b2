/*
 * Interprets the window's command line in two separate scans. AskedBeforeStart looks for a version
 * or help question anywhere in the arguments; ParseWindowOptions takes the rest and stops at the
 * first error. The latter treats those questions as unknown arguments, so they have to be answered
 * first.
 */
#include "app/window_options.h"

#include "platform/clock.h"

namespace tallyroll {

WindowQuestion AskedBeforeStart(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--version") return WindowQuestion::kVersion;
    if (arg == "--help" || arg == "-h") return WindowQuestion::kHelp;
  }
  return WindowQuestion::kNone;
}

WindowOptions ParseWindowOptions(const std::vector<std::string>& args) {
  WindowOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option at the very end without its value fails this test and is reported as an unknown
    // argument.
    if (arg == "--home" && i + 1 < args.size()) {
      options.home = args[++i];
    } else if (arg.rfind("--home=", 0) == 0) {
      options.home = arg.substr(7);
    } else if (arg == "--now" && i + 1 < args.size()) {
      const auto now = ParseIsoTime(args[++i].c_str());
      if (!now) {
        // The index has already moved on, so args[i] is the rejected value, not the option.
        options.error = "tallyroll: --now wants YYYY-MM-DDTHH:MM:SS, got \"" + args[i] + "\"\n";
        return options;
      }
      FixClock(*now);
    } else if (arg == "--screenshot" && i + 1 < args.size()) {
      options.screenshot = args[++i];
    } else {
      options.error = std::string(kWindowUsage) + "unknown argument \"" + arg + "\"\n";
      return options;
    }
  }
  return options;
}

}  // namespace tallyroll
