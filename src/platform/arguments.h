// The program's arguments as the user typed them, in UTF-8 on every system.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

// The arguments after the program's name. POSIX hands them over as they are; Windows reads
// the command line in UTF-16 (main's narrow arguments pass through the ANSI code page, which
// turns a folder name in kanji into question marks).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tallyroll
