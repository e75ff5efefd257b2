// A home without an archive: instead of ending at "データがありません", the user may start from
// the history shipped with the program or import a history file.
#pragma once

#include <string>

namespace tallyroll {

class Prompter;

// The archive shipped with the program (in the shipped data folder); empty when there is none.
std::string ShippedArchiveFile();

// Asks how to get a history and writes the archive at `archive_path` (atomically). True when
// an archive is there afterwards; false when the user chose to end or nothing could be written
// (the user was told why).
bool OfferHistory(Prompter& prompter, const std::string& archive_path);

}  // namespace tallyroll
