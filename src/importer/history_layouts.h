// The history file layouts users bring, recognised from their content:
//  - the project's own layout (header draw,date,n1,...);
//  - a whole-history CSV whose heading names its columns (importer/heading_layout.h): the
//    common 開催回,日付,第1数字,...,BONUS数字 with optional 口数/賞金 columns and
//    キャリーオーバー, and the other spellings people use (回号,抽選日,本数字1,... or
//    draw_no,date,n1,...), in any order;
//  - the official per-draw result file: one draw, a 第…回ロト６ line with the draw date, a
//    本数字 line, one line per grade and a キャリーオーバー line (the lines that describe the
//    grades after the figures are skipped); a file without all of them was cut short;
//  - the official list of published draws (loto6.csv): 第…回ロト６ lines without numbers. It
//    holds no draws; a folder import passes over it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/draw_record.h"

namespace tallyroll {

enum class HistoryLayout { kUnknown, kOwn, kThirdParty, kResultFile, kDrawList };

// `text` is the decoded UTF-8 text.
HistoryLayout DetectHistoryLayout(std::string_view text);

struct ParsedHistoryFile {
  bool ok = false;
  std::string message;  // "<name> の <line> 行目: <reason>" when !ok
  HistoryLayout layout = HistoryLayout::kUnknown;
  std::vector<DrawRecord> records;  // in file order, main numbers ascending, each row valid
  std::vector<int> lines;           // line of each record, from 1
  bool payouts_missing = false;     // some prize or unit columns were absent and read as 0
  std::string note;                 // what was absent, for the user
};

// Decodes, recognises and reads one file's bytes. Each row is checked on its own (readable
// fields, numbers 1..43, six distinct main numbers, a bonus that is not one of them); how the
// draws fit together is the caller's concern.
ParsedHistoryFile ParseHistoryFile(std::string_view bytes, const std::string& name);

// The newest draw of the official list file: the highest number of its 第N回 lines, wherever it
// stands. None when the bytes are no text or hold no such line.
std::optional<int> NewestListedDraw(std::string_view bytes);

}  // namespace tallyroll
