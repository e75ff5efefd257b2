// The program folder and the names the program uses in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallyroll {

// The program folder with a trailing '/'. Set once by the front end at start.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);
// Chooses the program folder, made absolute: an explicit home, else $TALLYROLL_HOME; else, for
// a program run from its build folder, that folder when it can be written; else (an installed
// program, even run as root) the user's data folder, $XDG_DATA_HOME/tallyroll or
// ~/.local/share/tallyroll. Creates it and returns it; seeding is left to SeedShippedArchive
// (done for a folder chosen by default). Returns empty, with the message in `problem`, when no
// home can be found, the folder cannot be created, or it or its settings file belong to
// another user or can be written by others (folder_trust.h).
std::string ResolveProgramFolder(const std::string& explicit_home, std::string* problem = nullptr);
// True when the folder was chosen by default (no --home, no $TALLYROLL_HOME): such a folder
// is seeded with the shipped archive.
bool ProgramFolderIsDefault();
// The running executable's full path; empty when the system does not tell.
std::string ExecutablePath();
// Folder of the running executable, with a trailing '/' ("./" when it is not known).
std::string ExecutableFolder();
// Whether the program runs from its build folder (share/tallyroll lies beside it).
bool RunFromBuildFolder();
// Where the shipped history and archive lie, with a trailing '/': share/tallyroll beside the
// executable in the build folder, else share/tallyroll of the prefix the program is installed
// in (found from the executable, so a relocated prefix works).
std::string ShippedDataFolder();
// $XDG_DATA_HOME/tallyroll (or ~/.local/share/tallyroll, with the home from the password
// database when HOME is unset), with a trailing '/'; empty when there is no home at all.
std::string UserDataFolder();
// Copies the shipped archive into `folder` when it has none; never replaces an archive, even
// one created at the same moment by another program. True when a copy was made.
bool SeedShippedArchive(const std::string& folder);

// The program name both front ends share ("Tallyroll") and the program extension ("").
const char* ProgramName();
const char* ProgramExtension();

// A name not in use in the folder at the time of the call (no extension).
std::string UniqueTempName(const std::string& folder);

// The last part of a path, after its last separator ('/', and '\\' on Windows). Plain string
// work, so a folder in any script (a user's name in kanji) is never converted on the way.
std::string FileNameOf(const std::string& path);

// Whether `folder` holds a regular file whose name matches the wildcard `pattern`.
bool AnyFileMatching(const std::string& folder, const std::string& pattern);

// The names in `folder` ("." and ".." left out), in no particular order; nullopt when it cannot
// be read.
std::optional<std::vector<std::string>> FolderEntries(const std::string& folder);

// Deletes every file (not folder) in `folder` whose name matches the wildcard `pattern`
// ('*' and '?'). Returns the number deleted.
int DeleteMatching(const std::string& folder, const std::string& pattern);
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace tallyroll
