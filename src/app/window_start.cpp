#include "app/window_start.h"

#include <cstdio>

#include "platform/paths.h"
#include "platform/prompter.h"

namespace tallyroll {

bool TakeWindowFolder(const std::string& home, FolderLock& lock, Prompter& prompter) {
  std::string problem;
  if (ResolveProgramFolder(home, &problem).empty()) {
    // Nothing of the folder is touched: no lock file in a folder that cannot be trusted.
  } else if (TakeProgramFolder(lock, FolderLock::Mode::kExclusive)) {
    return true;
  } else {
    problem = lock.message();
  }
  std::fprintf(stderr, "tallyroll: %s\n", problem.c_str());
  prompter.ShowMessage(problem);
  return false;
}

}  // namespace tallyroll
