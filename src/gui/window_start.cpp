/*
 * Settles the program folder before locking it, because the lock call is given no path and relies
 * on the folder already chosen.
 */
#include "gui/window_start.h"

#include <cstdio>

#include "platform/paths.h"
#include "platform/prompter.h"

namespace tallyroll {

bool TakeWindowFolder(const std::string& home, FolderLock& lock, Prompter& prompter) {
  ResolveProgramFolder(home);
  if (TakeProgramFolder(lock, FolderLock::Mode::kExclusive)) return true;
  std::fprintf(stderr, "tallyroll: %s\n", lock.message().c_str());
  prompter.ShowMessage(lock.message());
  return false;
}

}  // namespace tallyroll
