// Sends one plain-text mail with a Japanese subject and body through the configured SMTP
// server, without authentication. Every problem reaches the user as a message; the result tells
// the caller whether the server accepted the mail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_settings.h"
#include "platform/prompter.h"

namespace tallyroll {

struct SmtpTimeouts {
  int connect_ms = 15000;  // name resolution and the connection, each
  int reply_ms = 30000;    // each reply and each send
};

// subject and body lines are UTF-8 texts without line ends. Returns true only when the server
// accepted the mail.
bool SendMail(const MailSettings& settings, std::string_view subject,
              const std::vector<std::string>& body_lines, Prompter& prompter,
              const SmtpTimeouts& timeouts = {});

// The server text split into host and port: "host:port" and "[v6]:port" carry a port; a text
// with any other colon (a bare IPv6 address) or a port outside 1..65535 is a host name as a
// whole. port is 0 when the text gives none.
struct ServerAddress {
  std::string host;
  int port = 0;
};
ServerAddress ParseServerText(std::string_view server);

}  // namespace tallyroll
