#include "mail/mail_message.h"

#include "mail/jis_encode.h"
#include "platform/text.h"

namespace tallyroll {

std::vector<std::string> MailHeaderLines(const MailSettings& settings, std::string_view subject) {
  const std::string from = Utf8ToCp932(settings.from_address);
  const std::string reply_to = from;
  const std::string to = Utf8ToCp932(settings.to_address);
  std::vector<std::string> lines;
  lines.push_back("X-Mailer: Rolltally-Mailer\r\n");
  if (!reply_to.empty()) lines.push_back("Reply-To: " + reply_to + "\r\n");
  lines.push_back("From: " + EncodeHeaderWord(JisEncode(settings.sender_name)) + " <" + from +
                  ">\r\n");
  lines.push_back("To: " + to + "\r\n");
  lines.push_back("Subject: " + EncodeHeaderWord(JisEncode(subject)) + " \r\n");
  lines.push_back("\r\n");
  return lines;
}

std::vector<std::string> MailBodyLines(const std::vector<std::string>& body) {
  std::vector<std::string> lines;
  for (const std::string& text : body) {
    // The encoder turns every line end into LF; each piece between them is a line of its own.
    const std::string jis = JisEncode(text);
    std::size_t start = 0;
    while (true) {
      std::size_t end = jis.find('\n', start);
      std::string line = jis.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line[0] == '.') line.insert(line.begin(), '.');
      lines.push_back(line + "\r\n");
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return lines;
}

std::string MailData(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body) {
  std::string data;
  for (const std::string& line : MailHeaderLines(settings, subject)) data += line;
  for (const std::string& line : MailBodyLines(body)) data += line;
  data += ".\r\n";
  return data;
}

std::string FindLineBreakInFields(const MailSettings& settings, std::string_view subject) {
  const struct {
    std::string_view text;
    const char* name;
  } fields[] = {
      {settings.server, "サーバーアドレス"},
      {settings.from_address, "差出人メールアドレス"},
      {settings.to_address, "送信先メールアドレス"},
      {settings.sender_name, "お名前"},
      {subject, "件名"},
  };
  for (const auto& field : fields) {
    if (field.text.find_first_of("\r\n") != std::string_view::npos)
      return Format("%sに改行を含めることはできません", field.name);
  }
  return {};
}

}  // namespace tallyroll
