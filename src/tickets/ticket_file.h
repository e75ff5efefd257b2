// The ticket file tickets.csv in the program folder: one ticket a line, six numbers 1..43,
// optionally followed by the first and last draw it was bought for ("3,12,18,25,33,41,2131,2135").
// UTF-8 or CP932, CR LF or LF; blank lines and lines starting with '#' are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tickets/ticket.h"

namespace tallyroll {

inline constexpr char kTicketFileName[] = "tickets.csv";

struct TicketFileResult {
  bool ok = false;
  std::vector<Ticket> tickets;
  std::string message;  // why the file was refused: "3 行目: ..."
};

// One ticket from its fields; nullopt with the reason (in Japanese, for the user) when the
// line is no ticket.
std::optional<Ticket> ParseTicketLine(std::string_view line, std::string& reason);

// The whole file; refused at the first bad line, naming the line.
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
