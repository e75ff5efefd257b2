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

// X-Mailer, Reply-To (only with a sender address), From with the encoded sender name, To,
// Subject with the encoded subject and a blank before the line end, then Date, Message-ID,
// MIME-Version, Content-Type (ISO-2022-JP), Content-Transfer-Encoding (7bit), and the empty
// line that ends the header. Each line ends in CR LF.
std::vector<std::string> MailHeaderLines(const MailSettings& settings, std::string_view subject,
                                         const MailStamp& stamp);

// Each body line in ISO-2022-JP with CR LF; a line end inside a given line starts a line of its
// own. Lines are not dot-stuffed here: the transport does that.
std::vector<std::string> MailBodyLines(const std::vector<std::string>& body);

// The header lines followed by the body lines.
std::string MailData(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body, const MailStamp& stamp);

// The message for the first of the settings texts and the subject that holds a CR or LF;
// empty when none does.
std::string FindLineBreakInFields(const MailSettings& settings, std::string_view subject);

// The recipient addresses of the comma-separated text, blanks around each removed, empty
// pieces dropped.
std::vector<std::string> SplitAddresses(std::string_view text);

}  // namespace tallyroll
