// The ticket file tickets.csv in the program folder: one ticket a line, six numbers 1..43,
// optionally followed by the first and last draw it was bought for ("3,12,18,25,33,41,2131,2135").
// UTF-8 or CP932, CR LF or LF; blank lines and lines starting with '#' are skipped. Numbers
// are separated by commas or blanks, full-width ones as an input method types them
// ("１２，１８，３５，４０，４１，４３") as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tickets/ticket.h"

namespace tallyroll {

inline constexpr char kTicketFileName[] = "tickets.csv";

// One line of the file that holds a ticket or should.
struct TicketFileLine {
  int number = 0;                // 1 for the file's first line
  std::string text;              // as it stands, trimmed
  std::optional<Ticket> ticket;  // nothing when the line is no ticket
  std::string reason;            // why it is none, for the user
};

struct TicketFileResult {
  bool ok = false;                    // false when the file cannot be read at all
  std::vector<Ticket> tickets;        // every good line's ticket, in file order
  std::vector<TicketFileLine> lines;  // every line that is not blank or a comment
  std::string message;                // why the file cannot be read
  // The lines that are no ticket, as "3 行目: ..." lines; empty when there are none.
  std::string BadLinesText() const;
  bool HasBadLines() const;
};

// One ticket from a line; nullopt with the reason (in Japanese, for the user) when the line
// is no ticket.
std::optional<Ticket> ParseTicketLine(std::string_view line, std::string& reason);

// The whole file: every good line is a ticket, every bad one is listed with its line number.
TicketFileResult ParseTicketFile(std::string_view bytes);
// Reads the file; a missing file is refused with its name.
TicketFileResult ReadTicketFile(const std::string& path);

// The file's text for these tickets, with a comment line that explains the form (CR LF).
std::string TicketFileText(const std::vector<Ticket>& tickets);
// One ticket as the file and the results write it: "3,12,18,25,33,41[,2131,2135]".
std::string TicketLine(const Ticket& ticket);
// Writes the file atomically in CP932, as the program's other files; false when it cannot be
// written.
bool WriteTicketFile(const std::string& path, const std::vector<Ticket>& tickets);

}  // namespace tallyroll
