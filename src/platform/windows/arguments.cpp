/*
 * Splits the process's wide command line again and returns the arguments in UTF-8, without the
 * program name; the narrow argv serves only when that split fails.
 */
#include "platform/arguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/wide.h"

namespace tallyroll {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide)
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(windows::Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace tallyroll
