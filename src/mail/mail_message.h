// What a mail looks like on the wire: the header lines, the JIS body lines, and the check that
// keeps a setting or the subject from adding lines of its own.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_settings.h"

namespace tallyroll {

// The two header values that differ from mail to mail.
struct MailStamp {
  std::string date;        // "Fri, 18 Dec 2026 19:35:49 +0900"
  std::string message_id;  // "<unique@domain of the sender address>"
};

// The stamp for a mail sent now: the local time with its offset and a fresh identifier.
MailStamp MakeMailStamp(std::string_view from_address);
// An RFC 5322 date of the local time `when`, with English day and month names.
std::string MailDate(std::time_t when);

// The longest line a mail may hold, without its CR LF.
inline constexpr std::size_t kMaxMailLine = 998;

// The body as it goes on the wire, and how its header declares it.
struct MailBody {
  bool utf8 = false;               // charset=UTF-8 in Base64, else ISO-2022-JP in 7bit
  std::vector<std::string> lines;  // each with its CR LF
};

// The body lines in ISO-2022-JP when all of them fit it once their half-width katakana are
// widened; a line end inside a given line starts a line of its own, and a line longer than
// kMaxMailLine bytes goes on over further lines. Otherwise the lines as they are, in UTF-8,
// Base64-encoded in lines of 76 characters. Lines are not dot-stuffed here: the transport does
// that.
MailBody EncodeMailBody(const std::vector<std::string>& body);

// X-Mailer, Reply-To (only with a sender address), From with the encoded sender name, To,
// Subject with the encoded subject and a blank before the line end, then Date, Message-ID,
// MIME-Version, Content-Type (ISO-2022-JP, or UTF-8 for a UTF-8 body),
// Content-Transfer-Encoding (7bit, or base64), and the empty line that ends the header. Each
// line ends in CR LF; the encoded words of a long name or subject and a long list of
// recipients go on over continuation lines.
std::vector<std::string> MailHeaderLines(const MailSettings& settings, std::string_view subject,
                                         const MailStamp& stamp, bool utf8_body = false);

// The header lines followed by the body lines.
std::string MailData(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body, const MailStamp& stamp);

// The message for the first of the settings texts and the subject that holds a CR, LF or NUL,
// or for a body line with a NUL; empty when none does.
std::string FindBadCharacterInFields(const MailSettings& settings, std::string_view subject,
                                     const std::vector<std::string>& body);

// True for a plain address "local@domain": printable ASCII without blanks, quotes, angle
// brackets or other characters with a meaning of their own in a header, one "@" with text on
// both sides.
bool IsPlainAddress(std::string_view address);

// The message for the sender address or the first recipient that is not a plain address;
// empty when all are.
std::string FindBadAddress(const MailSettings& settings);

// The recipient addresses of the comma-separated text, blanks around each removed, empty
// pieces dropped.
std::vector<std::string> SplitAddresses(std::string_view text);

}  // namespace tallyroll
