// tallyroll-cli check [--tickets FILE] [--draw N] [NUMBERS]: grades the bought tickets (or the
// one ticket given as six numbers) against the stored draws.
#include <ostream>

#include "cli/commands.h"
#include "files/file_names.h"
#include "importer/import_text.h"
#include "platform/paths.h"
#include "store/archive_reader.h"
#include "tickets/ticket_check.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

constexpr char kUsage[] = "usage: tallyroll-cli check [--tickets FILE] [--draw N] [NUMBERS]\n";

int RunCheck(CliContext& c) {
  const std::string file = TakeOption(c.args, "--tickets");
  const std::string draw_text = TakeOption(c.args, "--draw");
  std::optional<int> draw;
  if (!draw_text.empty()) {
    int n = 0;
    if (!ParseDrawNumber(draw_text, n) || n < 1) {
      c.err << "tallyroll-cli: --draw wants a draw number, got \"" << draw_text << "\"\n" << kUsage;
      return 2;
    }
    draw = n;
  }
  std::vector<Ticket> tickets;
  bool bad_lines = false;
  if (!c.args.empty()) {
    // Six numbers, as one field "3,12,18,25,33,41" or "3 12 18 25 33 41", or as six arguments.
    std::string line;
    for (const std::string& a : c.args) line += (line.empty() ? "" : ",") + a;
    std::string reason;
    std::optional<Ticket> ticket = ParseTicketLine(line, reason);
    if (!ticket || !file.empty()) {
      c.err << "tallyroll-cli: " << (ticket ? "give six numbers or --tickets, not both" : reason)
            << "\n"
            << kUsage;
      return 2;
    }
    tickets.push_back(*ticket);
  } else {
    const std::string path = file.empty() ? ProgramFolder() + kTicketFileName : file;
    TicketFileResult read = ReadTicketFile(path);
    if (!read.ok) {
      c.err << read.message << "\n";
      return 1;
    }
    // Every good line is graded; the bad ones are listed, and the exit code says so.
    for (const TicketFileLine& line : read.lines) {
      if (!line.ticket) c.err << path << " " << line.number << " 行目: " << line.reason << "\n";
    }
    bad_lines = read.HasBadLines();
    tickets = std::move(read.tickets);
  }
  ArchiveReadResult archive = ReadArchiveFile(ProgramFilePath(kFileArchive));
  if (!archive.ok()) {
    c.err << archive.message << "\n";
    return 1;
  }
  const DrawTable& table = archive.archive.table;
  if (draw && *draw > table.draw_count()) {
    c.err << "第" << *draw << "回の抽選結果はまだありません (保存済みは第" << table.draw_count()
          << "回まで)\n";
    return 1;
  }
  const TicketCheck check = CheckTickets(tickets, table, draw);
  for (const TicketResult& r : check.results) c.out << ResultLine(r) << "\n";
  c.out << TotalLine(check) << "\n";
  return bad_lines ? 1 : 0;
}

const CliCommandRegistrar kCheck(
    "check", "check [--tickets FILE] [--draw N] [NUMBERS]   grade the bought tickets", RunCheck);

}  // namespace
}  // namespace tallyroll
