// tallyroll-cli: the headless front end.
#pragma once

namespace tallyroll {

int RunCli(int argc, char** argv);

}  // namespace tallyroll
