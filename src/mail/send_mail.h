// Sends one plain-text mail with a Japanese subject and body through the configured SMTP
// server: plain, with STARTTLS or over TLS, with a login when a password is to be had. Every
// problem reaches the user as a message; the result tells the caller whether the server
// accepted the mail.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_settings.h"
#include "platform/prompter.h"
#include "platform/smtp_transport.h"

namespace tallyroll {

// How long a password command may take.
inline constexpr int kPasswordCommandMs = 30000;

struct SendMailOptions {
  SmtpTimeouts timeouts;
  // A password typed just now (the settings dialog's test mail); otherwise the password
  // command or the Secret Service gives it.
  std::optional<std::string> password;
  // Asked while the server is waited for; true ends the dialogue (the test mail's 中止).
  std::function<bool()> stop_requested;
};

struct MailOutcome {
  bool sent = false;
  std::string message;  // why not, for the user; empty when sent
};

// The whole sending without a word to the user, so that it may run off the GUI thread:
// everything the user can mend is checked before any connection is made, then the password is
// found and the mail goes out.
MailOutcome DeliverMail(const MailSettings& settings, std::string_view subject,
                        const std::vector<std::string>& body_lines,
                        const SendMailOptions& options = {});

// subject and body lines are UTF-8 texts without line ends. Returns true only when the server
// accepted the mail; otherwise the user has been told why.
bool SendMail(const MailSettings& settings, std::string_view subject,
              const std::vector<std::string>& body_lines, Prompter& prompter,
              const SendMailOptions& options = {});
inline bool SendMail(const MailSettings& settings, std::string_view subject,
                     const std::vector<std::string>& body_lines, Prompter& prompter,
                     const SmtpTimeouts& timeouts) {
  return SendMail(settings, subject, body_lines, prompter, SendMailOptions{timeouts, {}, {}});
}

// The server text split into host and port: "host:port" and "[v6]:port" carry a port; a text
// with any other colon (a bare IPv6 address) or a port outside 1..65535 is a host name as a
// whole. port is 0 when the text gives none.
struct ServerAddress {
  std::string host;
  int port = 0;
};
ServerAddress ParseServerText(std::string_view server);

// The key under which the Secret Service keeps the password of these settings.
std::string SecretServerKey(const MailSettings& settings);

// What the user is told when no Secret Service can be reached.
inline constexpr char kNoSecretServiceMessage[] =
    "パスワードを保管するデスクトップの Secret Service に接続できません。\n"
    "メール設定の「パスワードコマンド」（設定ファイル Tallyroll.ini の [mail] の "
    "password-command）に、パスワードを出力するコマンドを設定してください"
    "（例：pass show mail/smtp、secret-tool lookup service smtp）。";

}  // namespace tallyroll
