#include "mail/mail_message.h"

#include <chrono>
#include <random>

#include "mail/jis_encode.h"
#include "platform/text.h"
#include "platform/utc_offset.h"

namespace tallyroll {

std::string MailDate(std::time_t when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&when, &local);
  const long offset_minutes = UtcOffsetSeconds(when) / 60;
  const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  return Format("%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7], local.tm_mday,
                kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

MailStamp MakeMailStamp(std::string_view from_address) {
  const std::size_t at = from_address.rfind('@');
  std::string domain =
      at == std::string_view::npos ? std::string() : std::string(from_address.substr(at + 1));
  if (domain.empty() || domain.find_first_of(" <>\"") != std::string::npos) domain = "localhost";
  std::random_device random;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  const std::string id = Format("<%lld.%08x%08x@%s>", micros, random(), random(), domain.c_str());
  return {MailDate(std::time(nullptr)), id};
}

std::vector<std::string> MailHeaderLines(const MailSettings& settings, std::string_view subject,
                                         const MailStamp& stamp) {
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
  lines.push_back("Date: " + stamp.date + "\r\n");
  lines.push_back("Message-ID: " + stamp.message_id + "\r\n");
  lines.push_back("MIME-Version: 1.0\r\n");
  lines.push_back("Content-Type: text/plain; charset=ISO-2022-JP\r\n");
  lines.push_back("Content-Transfer-Encoding: 7bit\r\n");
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
      lines.push_back(jis.substr(start, end == std::string::npos ? end : end - start) + "\r\n");
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return lines;
}

std::string MailData(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body, const MailStamp& stamp) {
  std::string data;
  for (const std::string& line : MailHeaderLines(settings, subject, stamp)) data += line;
  for (const std::string& line : MailBodyLines(body)) data += line;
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
      {settings.user, "ユーザー名"},
      {settings.password_command, "パスワードコマンド"},
      {settings.ca_file, "CAファイル"},
      {subject, "件名"},
  };
  for (const auto& field : fields) {
    if (field.text.find_first_of("\r\n") != std::string_view::npos)
      return Format("%sに改行を含めることはできません", field.name);
  }
  return {};
}

std::vector<std::string> SplitAddresses(std::string_view text) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = Trim(text.substr(start, end - start));
    if (!piece.empty()) addresses.emplace_back(piece);
    start = end + 1;
  }
  return addresses;
}

}  // namespace tallyroll
