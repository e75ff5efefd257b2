// The first line a command prints: how a password is taken from the user's own password tool
// (a command line in the user's settings, run by /bin/sh as the user typed it).
#pragma once

#include <optional>
#include <string>

namespace tallyroll {

// Runs `command_line` with /bin/sh -c in a process group of its own, standard input from
// /dev/null, and returns the first line of its standard output without the line end; what it
// prints after that line is read and thrown away (up to 1 MiB in all). When the shell ends, or
// the time runs out, the whole group is killed, so nothing it started outlives it. nullopt when
// the command could not be started, ended with a status other than 0, printed nothing, printed
// more than the limit or did not finish within timeout_ms.
std::optional<std::string> FirstOutputLine(const std::string& command_line, int timeout_ms);

}  // namespace tallyroll
