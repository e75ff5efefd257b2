// Whether a program folder, or a file in it that the program acts upon, can be trusted: it must
// belong to this user or to root and must not be writable by group or others, as ssh asks of
// its files. A folder somebody else controls could hand this user a settings file whose
// password command then runs as this user.
#pragma once

#include <string>

namespace tallyroll {

// Empty when the folder can be trusted (or does not exist), else the message that refuses it.
std::string UntrustedFolderReason(const std::string& folder);
// The same for the settings file at `path` (followed through a link, as it is read).
std::string UntrustedSettingsReason(const std::string& path);

}  // namespace tallyroll
