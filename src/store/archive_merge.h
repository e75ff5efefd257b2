// Appends newer draws to loto6.arc. The rewrite keeps the stored rows with their cell types and
// the reserved values as loaded, and replaces the file atomically: a failure at any point
// leaves the old archive byte for byte as it was.
#pragma once

#include <string>
#include <vector>

#include "store/draw_record.h"
#include "store/loaded_archive.h"

namespace tallyroll {

// The records for draws stored_count + 1, stored_count + 2, ... taken from `records` (any
// order; of several records with one number the first is taken), up to the first number that
// has none. `first_missing` gets that number when a later draw exists beyond it, else 0.
std::vector<DrawRecord> ConsecutiveNewerDraws(const std::vector<DrawRecord>& records,
                                              int stored_count, int* first_missing = nullptr);

struct MergeResult {
  bool ok = false;
  bool written = false;  // false when there was nothing to add or the merge was refused
  int draw_count = 0;    // rows of the archive afterwards
  std::string message;   // the reason when !ok
};

// `newer` must hold draws N + 1 .. M in this order (N the rows of `loaded`), each a valid draw
// whose date does not go back before the one before it. The reserved block is copied from the
// file being replaced (the one kept at load time when that file can no longer be read). A
// reserved record count R above N is written as N: the new rows carry no records, so this
// keeps the rewritten file readable.
MergeResult MergeDrawsIntoArchive(const std::string& archive_path, const LoadedArchive& loaded,
                                  const std::vector<DrawRecord>& newer);

}  // namespace tallyroll
