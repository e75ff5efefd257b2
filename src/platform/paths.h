// The program folder and the names the program uses in it.
#pragma once

#include <string>

namespace tallyroll {

// The program folder with a trailing '/'. Set once by the front end at start.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);
// Chooses the program folder: an explicit home, else $TALLYROLL_HOME, else the executable's
// folder when it can be written, else $XDG_DATA_HOME/tallyroll (or ~/.local/share/tallyroll),
// seeded with the archive shipped beside the executable. Returns the folder chosen.
std::string ResolveProgramFolder(const std::string& explicit_home);
// Folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();

// The program name both front ends share ("Tallyroll") and the program extension ("").
const char* ProgramName();
const char* ProgramExtension();

// A name not in use in the folder at the time of the call (no extension).
std::string UniqueTempName(const std::string& folder);

// Deletes every file (not folder) in `folder` whose name matches the wildcard `pattern`
// ('*' and '?'). Returns the number deleted.
int DeleteMatching(const std::string& folder, const std::string& pattern);
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace tallyroll
