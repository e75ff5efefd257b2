// What the ticket window shows and does apart from its controls, the same under every toolkit:
// the file's lines as table rows (a line that is no ticket as it stands, to be mended), the
// rows read back as tickets with "3 行目: ..." for each that is none, the results graded on the
// stored draws, and the save, which refuses while any row is no ticket.
#pragma once

#include <string>
#include <vector>

#include "tickets/ticket.h"

namespace tallyroll {

class DrawTable;

inline constexpr char kTicketsTitle[] = "購入番号の当選確認";
inline constexpr char kTicketsCloseQuestion[] = "変更を保存しますか?";
inline constexpr char kTicketsNumbersHeading[] = "数字 (6個)";
inline constexpr char kTicketsFirstHeading[] = "最初の回";
inline constexpr char kTicketsLastHeading[] = "最後の回";

// One row of the table: the six numbers and the first and last draw, as typed.
struct TicketRow {
  std::string numbers, first, last;
  bool operator==(const TicketRow&) const = default;
};

struct TicketRowsRead {
  std::vector<Ticket> tickets;  // of the good rows, in order
  std::string problems;         // "3 行目: ..." for each row that is no ticket
  int first_bad = -1;
  std::vector<bool> bad;  // by row
};
// Blank rows are skipped; a row with one draw of the two stands for that draw alone.
TicketRowsRead ReadTicketRows(const std::vector<TicketRow>& rows);

struct TicketRowsLoaded {
  std::vector<TicketRow> rows;
  std::string status;  // why the file cannot be read, or its lines that are no ticket
};
// The rows of the file at `path`; none, and no complaint, when there is no file yet.
TicketRowsLoaded LoadTicketRows(const std::string& path);

// Each ticket's result on the draws, a line each, then the total line.
std::string TicketResultsText(const std::vector<Ticket>& tickets, const DrawTable& draws);

struct TicketRowsSaved {
  bool saved = false;
  std::string status;
  int first_bad = -1;  // the row to show when a row was refused
};
// Writes the rows' tickets atomically when every row is a ticket; the file is left as it was
// otherwise.
TicketRowsSaved SaveTicketRows(const std::string& path, const std::vector<TicketRow>& rows);

}  // namespace tallyroll
