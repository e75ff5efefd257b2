// Hands work to other programs: the desktop's handler for web addresses, and a program started
// on its own. Both are started directly, never through a shell, and run detached from us.
#pragma once

#include <string>

namespace tallyroll {

// Opens an http or https address with the desktop's handler (xdg-open found on PATH). False
// when the address is not a web address, no handler exists or it could not be started.
bool OpenUrl(const std::string& url);

// Starts the program at `path` with no arguments. False when it could not be started.
bool StartProgram(const std::string& path);

// The full path of an executable named `name` on PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace tallyroll
