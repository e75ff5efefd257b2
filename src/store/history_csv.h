// The project's own history layout (data/loto6-history.csv):
//   draw,date,n1,n2,n3,n4,n5,n6,bonus,prize1,units1,...,prize5,units5,carryover
// one draw per line, dates YYYY-MM-DD, amounts and units as plain decimal numbers, LF line ends.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "store/draw_record.h"
#include "store/draw_table.h"

namespace tallyroll {

inline constexpr char kHistoryCsvHeader[] =
    "draw,date,n1,n2,n3,n4,n5,n6,bonus,prize1,units1,prize2,units2,prize3,units3,prize4,units4,"
    "prize5,units5,carryover";

struct HistoryCsvRows {
  bool ok = false;
  std::string message;              // names the file, the line and the reason when !ok
  std::vector<DrawRecord> records;  // main numbers ascending
  std::vector<int> lines;           // line number of each record, from 1
};

// True when the text's first line is this layout's header (a UTF-8 byte-order mark allowed).
bool IsHistoryCsv(std::string_view text);

// Reads every row and checks each on its own (fields readable, numbers 1..43, six distinct
// main numbers, a bonus that is not one of them). The order of the draws is the caller's
// concern; see CheckWholeHistory.
HistoryCsvRows ParseHistoryCsv(std::string_view text, const std::string& name);

// Empty when the draws are 1, 2, 3, ... in this order with dates never going back; else the
// reason naming the file and line.
std::string CheckWholeHistory(const std::vector<DrawRecord>& records, const std::vector<int>& lines,
                              const std::string& name);

std::string FormatHistoryCsv(const std::vector<DrawRecord>& records);
std::string FormatHistoryCsv(const DrawTable& table);

// A number as the layout writes it: the shortest decimal that reads back as the same double.
std::string FormatCsvNumber(double value);

struct HistoryCsvResult {
  bool ok = false;
  int draw_count = 0;
  std::string message;  // the reason when !ok, else a short summary
};

// Builds a whole new archive from a file of this layout (draws 1..M), replacing any archive at
// `archive_path` atomically. Nothing is written when any row is refused.
HistoryCsvResult ImportHistoryCsvToArchive(const std::string& csv_path,
                                           const std::string& archive_path);

// Writes the archive's draws in this layout.
HistoryCsvResult ExportArchiveToCsv(const std::string& archive_path, std::ostream& out);

}  // namespace tallyroll
