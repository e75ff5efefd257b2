// Importing draw history from the users' files (any layout of importer/history_layouts.h): a
// whole new archive for the command line, or the draws newer than the stored history for the
// window. Every row of every file is checked before anything is written.
#pragma once

#include <string>
#include <vector>

#include "store/draw_record.h"
#include "store/loaded_archive.h"

namespace tallyroll {

struct ImportResult {
  bool ok = false;
  bool written = false;               // the archive was (re)written
  std::string message;                // the reason when !ok, else what was (or will be) imported
  std::vector<DrawRecord> new_draws;  // draws to add, in draw order, main numbers ascending
  std::vector<std::string> notes;     // e.g. files whose prize columns were absent
  int draw_count = 0;                 // rows of the archive after a write
};

// Reads and checks the files (a folder stands for the .csv files in it). With `existing`, the
// draws must continue its history: draws it already holds must carry the same numbers (else the
// import is refused, the stored draw is kept) and are skipped; the rest must be N + 1, N + 2,
// ... without a gap. Without it, the files must hold draws 1..M. In both cases dates never go
// back and a draw appears once per file; the same draw in two files must agree.
ImportResult ImportHistoryFiles(const std::vector<std::string>& paths,
                                const LoadedArchive* existing);

// The command line's import: a whole new archive of draws 1..M at `archive_path`.
ImportResult ImportHistoryToNewArchive(const std::vector<std::string>& paths,
                                       const std::string& archive_path);

// The window's import: the draws newer than `loaded` merged into the archive at `archive_path`
// through the atomic rewrite. Nothing is written when there is nothing newer or a row fails.
ImportResult ImportHistoryIntoArchive(const std::vector<std::string>& paths,
                                      const std::string& archive_path, const LoadedArchive& loaded);

}  // namespace tallyroll
