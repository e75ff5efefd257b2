// The command-line form of sending a mail: subject from the command line, body lines from a
// text file in UTF-8 or CP932.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_settings.h"
#include "mail/send_mail.h"
#include "platform/prompter.h"

namespace tallyroll {

// Sends the mail and prints one outcome line: "メールを送信しました。" on `out` (returns 0), or
// "メールを送信できませんでした。" on `err` (returns 1) after the prompter has shown why. An
// empty body path sends an empty body. The subject, like the body, may be UTF-8 or CP932.
int SendMailCommand(const MailSettings& settings, std::string_view subject,
                    const std::string& body_file, Prompter& prompter, std::ostream& out,
                    std::ostream& err, const SmtpTimeouts& timeouts = {});

// The text of a body file as UTF-8: a file that is valid UTF-8 (with or without a byte-order
// mark, which is dropped) is UTF-8; anything else is CP932.
std::string BodyFileText(std::string_view bytes);

// The lines of a text: split at CR LF, LF or CR; a final line end starts no empty line.
std::vector<std::string> SplitBodyText(std::string_view utf8);

}  // namespace tallyroll
