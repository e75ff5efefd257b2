/*
 * Turns mail settings, a subject and UTF-8 body lines into the text of one message, and checks
 * those inputs for content that would spoil it. MailData encodes the body first, because the
 * charset EncodeMailBody settles on decides the content headers that MailHeaderLines writes. Date
 * and identifier come in as a MailStamp. The header code copies addresses as they stand, so
 * FindBadCharacterInFields and FindBadAddress have to pass before the text is built.
 */
#include "mail/mail_message.h"

#include <chrono>
#include <random>

#include "mail/jis_encode.h"
#include "mail/kana_width.h"
#include "platform/text.h"
#include "platform/utc_offset.h"

namespace tallyroll {

std::string MailDate(std::time_t when) {
  // Fixed English names, since strftime would follow the process locale.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  // localtime_r fills the caller's own tm; localtime would share one buffer between threads, and a
  // test mail is built on a worker thread.
  localtime_r(&when, &local);
  const long offset_minutes = UtcOffsetSeconds(when) / 60;
  // The sign is printed apart from the digits: -210 minutes becomes magnitude 210 and prints as
  // -0330. Dividing -30 by 60 gives 0, which would lose the sign.
  const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  return Format("%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7], local.tm_mday,
                kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, offset_minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

// The identifier joins the time in microseconds, two random numbers and the domain of the sender,
// so that two mails made in the same instant still differ.
MailStamp MakeMailStamp(std::string_view from_address) {
  const std::size_t at = from_address.rfind('@');
  std::string domain =
      at == std::string_view::npos ? std::string() : std::string(from_address.substr(at + 1));
  // No "@", nothing after it, or a character that would break the <...> form of the identifier:
  // all of these fall back to localhost.
  if (domain.empty() || domain.find_first_of(" <>\"") != std::string::npos) domain = "localhost";
  std::random_device random;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  const std::string id = Format("<%lld.%08x%08x@%s>", micros, random(), random(), domain.c_str());
  return {MailDate(std::time(nullptr)), id};
}

namespace {

// "Name: " and the items, joined by `separator`, on as few lines as the line length allows:
// an item that would carry a line past 78 characters starts a continuation line.
std::string FoldedHeader(std::string_view name, const std::vector<std::string>& items,
                         std::string_view separator, std::string_view tail) {
  constexpr std::size_t kFoldAt = 78;
  std::string out = std::string(name) + ": ";
  // Bytes on the current output line, counted from its start and not from the start of the header.
  std::size_t line = out.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      // With 70 bytes on the line, a separator of 2 and an item of 7, the sum is 79 and the item
      // moves to a new line. The first item stays beside the name, and an item is never cut.
      if (line + separator.size() + items[i].size() > kFoldAt) {
        // Trimming leaves the comma of ", " at the line end and drops a separator that is only a
        // blank. The blank after CR LF marks the line as a continuation, and line = 1 counts it.
        out += std::string(Trim(separator)) + "\r\n ";
        line = 1;
      } else {
        out += separator;
        line += separator.size();
      }
    }
    out += items[i];
    line += items[i].size();
  }
  return out + std::string(tail) + "\r\n";
}

// A text cut at CR LF, CR and LF; a line end at the end leaves an empty last line.
std::vector<std::string_view> SplitAtLineEnds(std::string_view text) {
  // The pieces are views into text, so the caller's string has to outlive them.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one line end. compare stops at the end of the text, so a lone CR in last
    // place advances by 1; start then equals the size and the next round adds the empty last line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

}  // namespace

// utf8_body has to be the flag EncodeMailBody returned for the same body, or the declared charset
// and encoding would not match the lines that follow.
std::vector<std::string> MailHeaderLines(const MailSettings& settings, std::string_view subject,
                                         const MailStamp& stamp, bool utf8_body) {
  const std::string& from = settings.from_address;
  std::vector<std::string> lines;
  lines.push_back("X-Mailer: Rolltally-Mailer\r\n");
  if (!from.empty()) lines.push_back("Reply-To: " + from + "\r\n");
  // The address goes in as the tail, outside the encoded words, because a mail program has to read
  // it undecoded.
  lines.push_back(
      FoldedHeader("From", EncodeHeaderWords(settings.sender_name), " ", " <" + from + ">"));
  // DeliverMail takes its recipients from the same SplitAddresses, so the To header and the
  // envelope name the same addresses.
  lines.push_back(FoldedHeader("To", SplitAddresses(settings.to_address), ", ", ""));
  lines.push_back(FoldedHeader("Subject", EncodeHeaderWords(subject), " ", " "));
  lines.push_back("Date: " + stamp.date + "\r\n");
  lines.push_back("Message-ID: " + stamp.message_id + "\r\n");
  lines.push_back("MIME-Version: 1.0\r\n");
  if (utf8_body) {
    lines.push_back("Content-Type: text/plain; charset=UTF-8\r\n");
    lines.push_back("Content-Transfer-Encoding: base64\r\n");
  } else {
    lines.push_back("Content-Type: text/plain; charset=ISO-2022-JP\r\n");
    lines.push_back("Content-Transfer-Encoding: 7bit\r\n");
  }
  // This has to stay last: the first empty line ends the header, and anything after it is body.
  lines.push_back("\r\n");
  return lines;
}

// One Content-Type covers the whole body, so a first pass over all lines picks the charset before
// any line is encoded.
MailBody EncodeMailBody(const std::vector<std::string>& body) {
  MailBody out;
  std::vector<std::string> widened;
  widened.reserve(body.size());
  for (const std::string& text : body) {
    // The widened text is kept beside the original, because the UTF-8 form sends the half-width
    // katakana unchanged.
    widened.push_back(WidenHalfWidthKana(text));
    if (!FitsIso2022Jp(widened.back())) out.utf8 = true;
  }
  if (out.utf8) {
    std::string text;
    for (const std::string& line : body) {
      for (std::string_view piece : SplitAtLineEnds(line)) {
        text += piece;
        // These line ends belong to the encoded text; those added after Base64 only wrap it and
        // vanish in decoding.
        text += "\r\n";
      }
    }
    const std::string base64 = Base64Encode(text);
    // 76 is a multiple of 4, so each full line holds whole Base64 groups: 100 characters make
    // lines of 76 and 24.
    for (std::size_t i = 0; i < base64.size(); i += 76)
      out.lines.push_back(base64.substr(i, 76) + "\r\n");
    return out;
  }
  for (const std::string& text : widened) {
    for (std::string_view line : SplitAtLineEnds(text)) {
      for (const std::string& piece : SplitForJis(Utf8ToCp932(line), kMaxMailLine))
        out.lines.push_back(JisEncodeCp932(piece) + "\r\n");
    }
  }
  return out;
}

std::string MailData(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body, const MailStamp& stamp) {
  const MailBody encoded = EncodeMailBody(body);
  std::string data;
  for (const std::string& line : MailHeaderLines(settings, subject, stamp, encoded.utf8))
    data += line;
  for (const std::string& line : encoded.lines) data += line;
  return data;
}

// A line end in an address would start a header line of its own. Body lines are searched for NUL
// only, since EncodeMailBody splits them at their line ends. Settings that never enter the header,
// such as the password command, are held to the same rule.
std::string FindBadCharacterInFields(const MailSettings& settings, std::string_view subject,
                                     const std::vector<std::string>& body) {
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
    if (field.text.find('\0') != std::string_view::npos)
      return Format("%sにNUL文字（コード0の文字）を含めることはできません", field.name);
  }
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i].find('\0') != std::string::npos)
      return Format("本文の%zu行目にNUL文字（コード0の文字）があるため、送信しませんでした", i + 1);
  }
  return {};
}

bool IsPlainAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  // Turns away "@b", "ab", "a@" and "a@b@c" in turn.
  if (at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string_view::npos)
    return false;
  // The characters of an unquoted address (RFC 5322 atext and the dot).
  constexpr std::string_view kSymbols = "!#$%&'*+-/=?^_`{|}~.";
  for (char c : address) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Spelled-out ranges keep the test independent of the locale; the bytes of a UTF-8 character
    // lie above 'z' and fail it.
    const bool letter = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!letter && c != '@' && kSymbols.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// An empty sender fails here, while an empty recipient list passes. DeliverMail therefore tests
// for both beforehand and gives each its own message.
std::string FindBadAddress(const MailSettings& settings) {
  constexpr char kForm[] =
      "%s「%s」はメールアドレスとして使えません。\n"
      "taro@example.jp のように、半角の英数字と記号で一つずつ入力してください"
      "（空白、<>、引用符、括弧などは使えません。複数の送信先はカンマで区切ります）";
  if (!IsPlainAddress(settings.from_address))
    return Format(kForm, "差出人メールアドレス", settings.from_address.c_str());
  for (const std::string& to : SplitAddresses(settings.to_address)) {
    if (!IsPlainAddress(to)) return Format(kForm, "送信先メールアドレス", to.c_str());
  }
  return {};
}

std::vector<std::string> SplitAddresses(std::string_view text) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  // With <= a last round still runs when the text ends in a comma; its piece is empty and dropped.
  // At the end of the text start becomes size + 1, which ends the loop. "a@b, ,c@d" gives "a@b"
  // and "c@d".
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
