/*
 * Decides the encoding of subject and body, cuts the body into lines and hands both to SendMail,
 * whose result becomes the exit code. The body file is read first, so an unreadable one ends the
 * command before SendMail is called. BodyFileText tries UTF-8 first and falls back to CP932 for
 * the text as a whole.
 */
#include "mail/send_mail_command.h"

#include <ostream>

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    unsigned long code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a text cut off mid-character fails here: E3
    // 81 alone gives 0 + 2 >= 2.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = code << 6 | (t & 0x3F);
    }
    // Lead bytes C0 and C1 are already refused, so only longer forms need the overlong test: E0 80
    // 80 decodes to 0, below 0x800. ED A0 80 gives the surrogate 0xD800.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string BodyFileText(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
  // One malformed byte anywhere sends the whole text, already without its mark, through the CP932
  // conversion.
  if (IsUtf8(bytes)) return std::string(bytes);
  return Cp932ToUtf8(bytes);
}

std::vector<std::string> SplitBodyText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // Stepping over CR LF as a pair avoids a false empty line: "a\r\n\r\nb" gives "a", "" and "b".
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

int SendMailCommand(const MailSettings& settings, std::string_view subject,
                    const std::string& body_file, Prompter& prompter, std::ostream& out,
                    std::ostream& err, const SmtpTimeouts& timeouts) {
  std::vector<std::string> body;
  if (!body_file.empty()) {
    const FileRead read = ReadRegularFile(body_file);
    if (!read.ok()) {
      prompter.ShowMessage(Format("%sを読み込めません", body_file.c_str()) +
                           ReadFailureNote(read.status));
      err << "メールを送信できませんでした。\n";
      return 1;
    }
    body = SplitBodyText(BodyFileText(read.bytes));
  }
  // A subject typed in a CP932 terminal is read as the body file would be.
  if (!SendMail(settings, BodyFileText(subject), body, prompter, timeouts)) {
    err << "メールを送信できませんでした。\n";
    return 1;
  }
  out << "メールを送信しました。\n";
  return 0;
}

}  // namespace tallyroll
