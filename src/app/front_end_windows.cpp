/*
 * Holds one process-wide table from command number to opener, filled by the front end and
 * consulted when the menu command runs.
 */
#include "app/front_end_windows.h"

#include <map>

namespace tallyroll {
namespace {

std::map<int, FrontEndWindowOpener>& Openers() {
  // Built on first use, so registering during static initialisation also works.
  static std::map<int, FrontEndWindowOpener> openers;
  return openers;
}

}  // namespace

void SetFrontEndWindow(int command, FrontEndWindowOpener opener) {
  if (opener) {
    Openers()[command] = std::move(opener);
  } else {
    Openers().erase(command);
  }
}

bool OpenFrontEndWindow(int command, CTallyrollDlg& main) {
  auto it = Openers().find(command);
  if (it == Openers().end()) return false;
  it->second(main);
  return true;
}

}  // namespace tallyroll
