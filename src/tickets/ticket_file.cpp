#include "tickets/ticket_file.h"

#include <algorithm>

#include "importer/import_text.h"
#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {

std::optional<Ticket> ParseTicketLine(std::string_view line, std::string& reason) {
  const std::vector<std::string> fields = SplitCsvFields(line);
  if (fields.size() != 6 && fields.size() != 8) {
    reason =
        Format("数字6個 (と購入した最初と最後の回) が必要です (%zu 個あります)", fields.size());
    return std::nullopt;
  }
  std::vector<int> values;
  for (const std::string& f : fields) {
    int v = 0;
    if (!ParseWholeNumber(f, v)) {
      reason = "数字として読めません: \"" + f + "\"";
      return std::nullopt;
    }
    values.push_back(v);
  }
  Ticket ticket;
  for (int i = 0; i < 6; ++i) {
    if (values[i] < 1 || values[i] > 43) {
      reason = Format("%d は 1 から 43 の数字ではありません", values[i]);
      return std::nullopt;
    }
    ticket.numbers[i] = values[i];
  }
  std::sort(ticket.numbers.begin(), ticket.numbers.end());
  if (std::adjacent_find(ticket.numbers.begin(), ticket.numbers.end()) != ticket.numbers.end()) {
    reason = "同じ数字が2回あります";
    return std::nullopt;
  }
  if (fields.size() == 8) {
    ticket.first_draw = values[6];
    ticket.last_draw = values[7];
    if (ticket.first_draw < 1 || ticket.last_draw < ticket.first_draw) {
      reason = Format("購入した回 %d..%d が正しくありません", ticket.first_draw, ticket.last_draw);
      return std::nullopt;
    }
  }
  return ticket;
}

TicketFileResult ParseTicketFile(std::string_view bytes) {
  TicketFileResult result;
  std::string text;
  if (!DecodeImportText(bytes, text)) {
    result.message = "購入番号のファイルが文字として読めません";
    return result;
  }
  int line_number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++line_number;
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    std::string reason;
    std::optional<Ticket> ticket = ParseTicketLine(trimmed, reason);
    if (!ticket) {
      result.tickets.clear();
      result.message = Format("%d 行目: ", line_number) + reason;
      return result;
    }
    result.tickets.push_back(*ticket);
  }
  result.ok = true;
  return result;
}

TicketFileResult ReadTicketFile(const std::string& path) {
  const FileRead read = ReadRegularFile(path);
  if (!read.ok()) {
    TicketFileResult missing;
    // The reason, unless the file is simply not there.
    const std::string why =
        read.status == ReadStatus::kMissing ? std::string() : ": " + ReadFailureText(read.status);
    missing.message = "購入番号のファイルを読めません (" + path + why + ")";
    return missing;
  }
  return ParseTicketFile(read.bytes);
}

std::string TicketLine(const Ticket& ticket) {
  std::string line;
  for (int n : ticket.numbers) line += (line.empty() ? "" : ",") + std::to_string(n);
  if (ticket.HasDraws()) line += Format(",%d,%d", ticket.first_draw, ticket.last_draw);
  return line;
}

std::string TicketFileText(const std::vector<Ticket>& tickets) {
  std::string text = "# 購入番号: 数字6個[,最初の回,最後の回]\r\n";
  for (const Ticket& t : tickets) text += TicketLine(t) + "\r\n";
  return text;
}

bool WriteTicketFile(const std::string& path, const std::vector<Ticket>& tickets) {
  return WriteFileAtomically(path, Utf8ToCp932(TicketFileText(tickets)));
}

}  // namespace tallyroll
