// tallyroll-cli: the headless front end.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

// The arguments after the program's name, in UTF-8.
int RunCli(std::vector<std::string> args);

}  // namespace tallyroll
