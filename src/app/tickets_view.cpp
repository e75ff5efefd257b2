/*
 * Turns the ticket file into editable table rows and back into tickets, and words the results and
 * the save status for the window. Loading splits a parsed ticket into its cells; reading back
 * joins the cells into one line, so a typed row meets the same parser whether it is being checked
 * or saved. Saving goes through that reading first and reaches the file only when no row was
 * refused.
 */
#include "app/tickets_view.h"

#include "platform/fileio.h"
#include "platform/text.h"
#include "tickets/ticket_check.h"
#include "tickets/ticket_file.h"

namespace tallyroll {

TicketRowsRead ReadTicketRows(const std::vector<TicketRow>& rows) {
  TicketRowsRead read;
  read.bad.assign(rows.size(), false);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string numbers(Trim(rows[row].numbers));
    const std::string first(Trim(rows[row].first));
    const std::string last(Trim(rows[row].last));
    if (numbers.empty() && first.empty() && last.empty()) continue;
    std::string line = numbers;
    if (!first.empty() || !last.empty()) {
      // A lone draw fills both places: numbers with only 120 typed, in either cell, become
      // "numbers,120,120". Draws without numbers give a line starting with a comma, which goes to
      // the parser instead of being skipped as blank.
      line += "," + (first.empty() ? last : first) + "," + (last.empty() ? first : last);
    }
    std::string reason;
    if (std::optional<Ticket> ticket = ParseTicketLine(line, reason)) {
      read.tickets.push_back(*ticket);
      continue;
    }
    if (!read.problems.empty()) read.problems += "\n";
    read.problems += Format("%d 行目: ", static_cast<int>(row) + 1) + reason;
    if (read.first_bad < 0) read.first_bad = static_cast<int>(row);
    // Indexed by table row, blank rows included, so it lines up with the rows passed in while the
    // tickets do not.
    read.bad[row] = true;
  }
  return read;
}

TicketRowsLoaded LoadTicketRows(const std::string& path) {
  TicketRowsLoaded loaded;
  if (!FileExists(path)) return loaded;
  const TicketFileResult read = ReadTicketFile(path);
  for (const TicketFileLine& line : read.lines) {
    if (!line.ticket) {
      // The whole line goes into the numbers cell, so its text is kept for the user to mend.
      loaded.rows.push_back({line.text, "", ""});
      continue;
    }
    const Ticket& t = *line.ticket;
    loaded.rows.push_back({TicketLine({t.numbers, 0, 0}),
                           t.HasDraws() ? std::to_string(t.first_draw) : "",
                           t.HasDraws() ? std::to_string(t.last_draw) : ""});
  }
  if (!read.ok) {
    loaded.status = read.message;
  } else if (read.HasBadLines()) {
    loaded.status = std::string(kTicketFileName) + " の読めない行 (赤): 他の行は確認しました\n" +
                    read.BadLinesText();
  }
  return loaded;
}

std::string TicketResultsText(const std::vector<Ticket>& tickets, const DrawTable& draws) {
  const TicketCheck check = CheckTickets(tickets, draws);
  std::string text;
  for (const TicketResult& r : check.results) text += ResultLine(r) + "\n";
  return text + TotalLine(check);
}

TicketRowsSaved SaveTicketRows(const std::string& path, const std::vector<TicketRow>& rows) {
  const TicketRowsRead read = ReadTicketRows(rows);
  TicketRowsSaved saved;
  if (read.first_bad >= 0) {
    saved.status = read.problems;
    saved.first_bad = read.first_bad;
    return saved;
  }
  if (!WriteTicketFile(path, read.tickets)) {
    saved.status = "保存できませんでした (" + path + ")" + WriteRefusalNote(path);
    return saved;
  }
  saved.saved = true;
  saved.status = Format("保存しました (%d 枚)", static_cast<int>(read.tickets.size()));
  return saved;
}

}  // namespace tallyroll
