// The history file layouts users bring, recognised from their content:
//  - the project's own layout (header draw,date,n1,...);
//  - the common third-party layout: a header 開催回,日付,第1数字,...,BONUS数字 with optional
//    口数/賞金 columns and キャリーオーバー, found by name in any order, dates like 2000/10/5;
//  - the official per-draw result file: one draw, a 第…回ロト６ line with the draw date, a
//    本数字 line, one line per grade and a キャリーオーバー line (the lines that describe the
//    grades after the figures are skipped);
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

// The newest draw of the official list file: the number of its first 第N回 line (the list runs
// newest first). None when the bytes are no text or hold no such line.
std::optional<int> NewestListedDraw(std::string_view bytes);

}  // namespace tallyroll
