// What a mail looks like on the wire after DATA: the header lines and the JIS body lines, and
// the check that keeps a setting or the subject from adding lines of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_settings.h"

namespace tallyroll {

// X-Mailer, Reply-To (only with a sender address), From with the encoded sender name, To,
// Subject with the encoded subject and a blank before the line end, and the empty line that
// ends the header. Each line ends in CR LF.
std::vector<std::string> MailHeaderLines(const MailSettings& settings, std::string_view subject);

// Each body line in ISO-2022-JP with CR LF. A line end inside a given line starts a line of its
// own, and a line that begins with "." gets a second one, so no text can end the data early.
std::vector<std::string> MailBodyLines(const std::vector<std::string>& body);

// The header lines, the body lines and the closing ".\r\n".
std::string MailData(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body);

// The message for the first of server, sender address, recipient address, sender name and
// subject that holds a CR or LF; empty when none does.
std::string FindLineBreakInFields(const MailSettings& settings, std::string_view subject);

}  // namespace tallyroll
