#include "mail/send_mail_command.h"

#include <ostream>

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {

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
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

int SendMailCommand(const MailSettings& settings, std::string_view subject,
                    const std::string& body_file, Prompter& prompter, std::ostream& out,
                    const SmtpTimeouts& timeouts) {
  std::vector<std::string> body;
  if (!body_file.empty()) {
    std::optional<std::string> bytes = ReadFileBytes(body_file);
    if (!bytes) {
      prompter.ShowMessage(Format("%sを読み込めません", body_file.c_str()));
      out << "メールを送信できませんでした。\n";
      return 1;
    }
    body = SplitBodyText(Cp932ToUtf8(*bytes));
  }
  if (!SendMail(settings, subject, body, prompter, timeouts)) {
    out << "メールを送信できませんでした。\n";
    return 1;
  }
  out << "メールを送信しました。\n";
  return 0;
}

}  // namespace tallyroll
