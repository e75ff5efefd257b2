/*
 * Turns the users' files into one checked run of draws and hands it to the archive code.
 * ImportHistoryFiles expands folders, parses each file, gathers the draws in a map by number, and
 * then walks the map in order against the stored history. The two functions after it call it first
 * and write only if it succeeded: one builds a new archive, the other merges into the loaded one.
 * A problem at any step returns a refusal in place of the partial result.
 */
#include "importer/history_import.h"

#include <algorithm>
#include <map>

#include "importer/history_layouts.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "store/archive_merge.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"

namespace tallyroll {
namespace {

// The file and line travel with the record because gaps and dates are checked only after all files
// are read, and the message must still say where a draw came from.
struct SourcedDraw {
  DrawRecord record;
  std::string file;
  int line = 0;
};

std::string Where(const SourcedDraw& d) {
  return Format("%s の %d 行目", d.file.c_str(), d.line);
}

std::string DayText(const OleDateTime& date) {
  CivilTime t = date.ToCivil();
  return Format("%d-%02d-%02d", t.year, t.month, t.day);
}

// Sorts first, so that the stored and the imported numbers of a draw are shown in the same order
// and can be compared by eye.
std::string NumbersText(const DrawRecord& r) {
  DrawRecord s = WithSortedNumbers(r);
  return Format("%d %d %d %d %d %d + %d", s.main[0], s.main[1], s.main[2], s.main[3], s.main[4],
                s.main[5], s.bonus);
}

bool HasCsvExtension(const std::string& name) {
  if (name.size() <= 4) return false;  // ".csv" alone is a hidden file's name, not an extension
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".csv";
}

// The files named, with each folder replaced by its .csv files in name order.
bool ExpandPaths(const std::vector<std::string>& paths, std::vector<std::string>& files,
                 std::string& error) {
  // A path that is not a folder is taken whatever its extension; one that does not exist fails
  // later, when it is read.
  for (const std::string& path : paths) {
    if (!IsDirectory(path)) {
      files.push_back(path);
      continue;
    }
    const auto names = FolderEntries(path);
    if (!names) {
      error = path + " を読めません";
      return false;
    }
    std::vector<std::string> found;
    // Keeps a folder given with a trailing slash from getting a second one.
    const std::string folder = path.back() == '/' ? path : path + "/";
    for (const std::string& name : *names) {
      if (HasCsvExtension(name) && IsRegularFile(folder + name)) found.push_back(folder + name);
    }
    // One folder without CSV files refuses the whole import, even when other paths were named.
    if (found.empty()) {
      error = path + " に CSV ファイルがありません";
      return false;
    }
    // Fixes the order in which files are read, and with it which file is named first when two
    // disagree.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  if (files.empty()) {
    error = "取り込むファイルがありません";
    return false;
  }
  return true;
}

// The summary of the draws found, with `verb` after it. The notes stay in their own field;
// the window and the command line show them after it.
std::string Summary(const ImportResult& result, int stored, const char* verb) {
  // Expects new_draws in ascending order without gaps, since the first and last are shown as the
  // ends of the range: 101, 102 and 103 read as 第101回から第103回までの 3 回分.
  return result.new_draws.empty()
             ? Format("新しい抽選データはありませんでした (保存済みは第%d回まで)", stored)
         : result.new_draws.size() == 1
             ? Format("第%d回の 1 回分%s", result.new_draws.front().number, verb)
             : Format("第%d回から第%d回までの %zu 回分%s", result.new_draws.front().number,
                      result.new_draws.back().number, result.new_draws.size(), verb);
}

// Starts from a fresh result, so draws and notes gathered before the failure are not passed on.
ImportResult Refuse(std::string message) {
  ImportResult result;
  result.message = std::move(message);
  return result;
}

}  // namespace

ImportResult ImportHistoryFiles(const std::vector<std::string>& paths,
                                const LoadedArchive* existing) {
  std::vector<std::string> files;
  std::string error;
  if (!ExpandPaths(paths, files, error)) return Refuse(error);

  ImportResult result;
  // The map puts the draws in number order, so files may come in any order and list the newest
  // draw first.
  std::map<int, SourcedDraw> draws;  // by draw number
  for (const std::string& path : files) {
    const std::string name = FileNameOf(path);
    // Regular files only: a FIFO or a device is refused with the reason, never waited on.
    const FileRead read = ReadRegularFile(path);
    if (!read.ok()) return Refuse(name + " を読めません" + ReadFailureNote(read.status));
    ParsedHistoryFile parsed = ParseHistoryFile(read.bytes, name);
    if (!parsed.ok) return Refuse(parsed.message);
    // A draw list is skipped when it stands among other files, as in a folder of per-draw files,
    // and refused when it is the only one.
    if (parsed.layout == HistoryLayout::kDrawList) {
      // The list beside the per-draw files names draws but holds none of their numbers.
      if (files.size() == 1) return Refuse(name + " は抽選回の一覧で、抽選データを含みません");
      continue;
    }
    if (parsed.records.empty()) return Refuse(name + " に抽選データがありません");
    if (parsed.payouts_missing) result.notes.push_back(parsed.note);
    // Made anew for each file: a repeat within one file is refused, while the same draw in another
    // file is handled below.
    std::map<int, int> lines_in_file;
    for (std::size_t i = 0; i < parsed.records.size(); ++i) {
      SourcedDraw d{parsed.records[i], name, parsed.lines[i]};
      // emplace leaves an existing entry alone and returns it, so seen->second is the line where
      // the draw first stood.
      auto [seen, first_in_file] = lines_in_file.emplace(d.record.number, d.line);
      if (!first_in_file) {
        return Refuse(Format("%s: 第%d回が重複しています (%d 行目にもあります)", Where(d).c_str(),
                             d.record.number, seen->second));
      }
      // When two files hold the same draw, numbers and day must agree, and the record read first
      // is the one kept.
      auto [at, added] = draws.emplace(d.record.number, d);
      if (!added && !(SameNumbers(at->second.record, d.record) &&
                      at->second.record.date.days() == d.record.date.days())) {
        return Refuse(Format("%s: 第%d回が %s の %d 行目と食い違っています", Where(d).c_str(),
                             d.record.number, at->second.file.c_str(), at->second.line));
      }
    }
  }

  // Without an archive nothing is stored, so the first draw expected is 1.
  const int stored = existing ? existing->table.draw_count() : 0;
  double previous_date = stored > 0 ? existing->table.Date(stored).days() : 0.0;
  int expected = stored + 1;
  // Stays null until the first new draw is accepted; until then the date message names the stored
  // draw. It points into the map, which no longer changes.
  const SourcedDraw* previous = nullptr;
  for (const auto& [number, d] : draws) {
    // A draw already stored is compared by its numbers and skipped; it moves neither the expected
    // number nor the previous date.
    if (number <= stored) {
      const DrawRecord kept = RecordFromRow(existing->table, number);
      if (!SameNumbers(kept, d.record)) {
        return Refuse(Format(
            "%s: 第%d回は保存済みのデータと数字が違います (保存済み %s, "
            "ファイル %s)。保存済みのデータはそのままです",
            Where(d).c_str(), number, NumbersText(kept).c_str(), NumbersText(d.record).c_str()));
      }
      continue;
    }
    // Numbers come ascending and once each, so a mismatch means a gap: with 100 stored and 102
    // next, draw 101 is reported as missing.
    if (number != expected) {
      return Refuse(Format("%s: 第%d回のデータがありません (第%d回の前)", Where(d).c_str(),
                           expected, number));
    }
    // Only an earlier date is refused; two draws on the same day pass.
    if (d.record.date.days() < previous_date) {
      std::string before =
          previous ? Format("第%d回", previous->record.number) : Format("保存済みの第%d回", stored);
      return Refuse(Format("%s: 第%d回の日付 %s が%sの日付 %s より前です", Where(d).c_str(), number,
                           DayText(d.record.date).c_str(), before.c_str(),
                           DayText(OleDateTime(previous_date)).c_str()));
    }
    previous_date = d.record.date.days();
    previous = &d;
    result.new_draws.push_back(d.record);
    ++expected;
  }

  // Finding nothing new is a success too, told apart by an empty new_draws.
  result.ok = true;
  result.message = Summary(result, stored, "を取り込めます");
  return result;
}

ImportResult ImportHistoryToNewArchive(const std::vector<std::string>& paths,
                                       const std::string& archive_path) {
  ImportResult result = ImportHistoryFiles(paths, nullptr);
  if (!result.ok) return result;
  // Draw lists alone, when there are several, get through the import without a draw; this stops an
  // empty archive from being written.
  if (result.new_draws.empty()) return Refuse("抽選データがありません");
  std::string error = WriteArchiveFile(archive_path, BuildArchive(result.new_draws));
  if (!error.empty()) return Refuse(error);
  result.written = true;
  // With no stored history the draws run 1..M, so their count is also the number of the last one.
  result.draw_count = static_cast<int>(result.new_draws.size());
  result.message = Summary(result, 0, "を取り込みました");
  return result;
}

ImportResult ImportHistoryIntoArchive(const std::vector<std::string>& paths,
                                      const std::string& archive_path,
                                      const LoadedArchive& loaded) {
  ImportResult result = ImportHistoryFiles(paths, &loaded);
  // Set before the return below, so the caller gets the stored count even when the files were
  // refused or held nothing newer.
  result.draw_count = loaded.table.draw_count();
  if (!result.ok || result.new_draws.empty()) return result;
  MergeResult merged = MergeDrawsIntoArchive(archive_path, loaded, result.new_draws);
  if (!merged.ok) return Refuse(merged.message);
  // Taken from the merge, which knows whether it wrote and how many rows the archive now has.
  result.written = merged.written;
  result.draw_count = merged.draw_count;
  result.message = Summary(result, loaded.table.draw_count(), "を追加しました");
  return result;
}

}  // namespace tallyroll
