// The window's hold on its program folder.
#pragma once

#include <string>

#include "platform/folder_lock.h"

namespace tallyroll {

class Prompter;

// Chooses the program folder (`home` when given) and takes it exclusively for the window's
// life. When the folder cannot be had (no home, not creatable, not to be trusted) or another
// program holds it, the message is shown through `prompter` (and printed on standard error)
// and false is returned: the window must not start.
bool TakeWindowFolder(const std::string& home, FolderLock& lock, Prompter& prompter);

}  // namespace tallyroll
