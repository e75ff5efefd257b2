/*
 * Converts between the ticket file's text and Ticket values. Reading runs from ReadTicketFile to
 * ParseTicketFile, which decodes the bytes and passes each line that is not blank or a comment to
 * ParseTicketLine for splitting and checking. A bad line does not stop the rest: it is kept with
 * its reason, and BadLinesText collects those for the user. WriteTicketFile goes the other way,
 * with lines that ParseTicketLine can read back.
 */
#include "tickets/ticket_file.h"

#include <algorithm>

#include "importer/import_text.h"
#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {

namespace {

// The line with full-width digits made ASCII and every separator (comma, blank, full-width or
// ideographic comma, ideographic space, quote) made one blank.
std::string NormalizedLine(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Reads past the end give 0, so a sequence cut off at the end of the line matches no pattern
    // and its bytes are copied unchanged.
    const auto byte = [&](std::size_t at) {
      return at < line.size() ? static_cast<unsigned char>(line[at]) : 0u;
    };
    // U+FF10..U+FF19 are EF BC 90..99; U+FF0C is EF BC 8C; U+3001 is E3 80 81; U+3000 E3 80 80.
    if (byte(i) == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 && byte(i + 2) <= 0x99) {
      text += static_cast<char>('0' + (byte(i + 2) - 0x90));
      // Two more bytes here and one from the loop step over the three-byte character.
      i += 2;
    } else if ((byte(i) == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) == 0x8C) ||
               (byte(i) == 0xE3 && byte(i + 1) == 0x80 &&
                (byte(i + 2) == 0x80 || byte(i + 2) == 0x81))) {
      text += ' ';
      i += 2;
    } else if (line[i] == ',' || line[i] == '\t' || line[i] == '"') {
      text += ' ';
    } else {
      text += line[i];
    }
  }
  return text;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  const std::string text = NormalizedLine(line);
  std::size_t at = 0;
  while (at < text.size()) {
    // Skips a whole run of blanks, so "3, 12" and "3,,12" both give two fields; a number left out
    // shows up as a wrong count, not as an empty field.
    const std::size_t begin = text.find_first_not_of(' ', at);
    if (begin == std::string::npos) break;
    // For the last field find returns npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(' ', begin), text.size());
    fields.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return fields;
}

}  // namespace

std::optional<Ticket> ParseTicketLine(std::string_view line, std::string& reason) {
  const std::vector<std::string> fields = Fields(line);
  // Seven fields are refused too: a first draw needs its last one.
  if (fields.size() != 6 && fields.size() != 8) {
    reason = Format(
        "数字が %zu 個あります。数字6個 (購入した最初と最後の回を付けるなら8個) にしてください",
        fields.size());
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
  // Sorting puts equal numbers side by side, which adjacent_find needs: 5,3,5 becomes 3,5,5. It
  // also makes tickets typed in a different order compare equal.
  std::sort(ticket.numbers.begin(), ticket.numbers.end());
  if (std::adjacent_find(ticket.numbers.begin(), ticket.numbers.end()) != ticket.numbers.end()) {
    reason = "同じ数字が2回あります";
    return std::nullopt;
  }
  if (fields.size() == 8) {
    ticket.first_draw = values[6];
    ticket.last_draw = values[7];
    // Draw 0 is refused because first_draw 0 marks a ticket without draws. A single draw is
    // written twice, as 2131,2131.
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
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // user's file.
    ++line_number;
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    TicketFileLine entry;
    entry.number = line_number;
    entry.text = std::string(trimmed);
    entry.ticket = ParseTicketLine(trimmed, entry.reason);
    if (entry.ticket) result.tickets.push_back(*entry.ticket);
    result.lines.push_back(std::move(entry));
  }
  // Set even when lines were bad or no ticket was found; it only says that the text could be
  // decoded.
  result.ok = true;
  return result;
}

// Also false for an unreadable file, which has no lines, so check ok first.
bool TicketFileResult::HasBadLines() const {
  return std::any_of(lines.begin(), lines.end(),
                     [](const TicketFileLine& line) { return !line.ticket; });
}

std::string TicketFileResult::BadLinesText() const {
  std::string text;
  for (const TicketFileLine& line : lines) {
    if (!line.ticket) text += Format("%d 行目: ", line.number) + line.reason + "\n";
  }
  return text;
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
  // Written as a pair or not at all, which gives the 6 or 8 fields that ParseTicketLine accepts.
  if (ticket.HasDraws()) line += Format(",%d,%d", ticket.first_draw, ticket.last_draw);
  return line;
}

std::string TicketFileText(const std::vector<Ticket>& tickets) {
  // The leading '#' makes ParseTicketFile skip this line when the file is read back.
  std::string text = "# 購入番号: 数字6個[,最初の回,最後の回]\r\n";
  for (const Ticket& t : tickets) text += TicketLine(t) + "\r\n";
  return text;
}

bool WriteTicketFile(const std::string& path, const std::vector<Ticket>& tickets) {
  return WriteFileAtomically(path, Utf8ToCp932(TicketFileText(tickets)));
}

}  // namespace tallyroll
