// The temporary files of atomic rewrites that a program has open, so that none outlives it:
// a handler of SIGINT and SIGTERM removes those still open, and a rewrite removes the ones a
// killed program left beside its target (same name pattern, older than this program).
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

// Remembers an open temporary file in a fixed table the signal handler can read; returns its
// slot, or -1 when the table is full or the path too long (the file is then left to the next
// run). ForgetTemporaryFile(-1) does nothing.
int RememberTemporaryFile(const std::string& path);
void ForgetTemporaryFile(int slot);

// Installs the handler of SIGINT and SIGTERM: it removes every remembered temporary file and
// ends the program by the signal as before. A signal that is ignored stays ignored.
void RemoveTemporaryFilesOnSignals();

// Removes the temporaries of `target` ("." + name + "." + six characters, as mkstemp makes
// them) that are regular files of this user, last changed before this program started.
// Returns the number removed.
int RemoveStaleTemporariesOf(const std::string& target);

// Whether `text` is the six letters or digits mkstemp puts at the end of a temporary's name.
bool IsTemporarySuffix(std::string_view text);

}  // namespace tallyroll
