// The mail settings the main dialog holds: edited in the mail settings dialog, kept in the
// settings file's section "mail" and used by SendMail. The password is never among them: it
// comes from the user's password command or the desktop's Secret Service.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

enum class MailSecurity {
  kStartTls,  // "starttls": STARTTLS is required, the connection never stays plain
  kTls,       // "tls": TLS from the first byte
  kNone,      // "none": plain SMTP without a login
};

struct MailSettings {
  std::string server;        // host name or address, optionally ":port"
  std::string from_address;  // sender address: MAIL FROM, From and Reply-To
  std::string to_address;    // recipient addresses, separated by commas: RCPT TO and To
  std::string sender_name;   // display name in the From header
  int port = 0;              // 0: the port of the server text, else the security's own
  MailSecurity security = MailSecurity::kStartTls;
  std::string user{};              // login name; empty: the sender address
  std::string password_command{};  // prints the password on its first line
  std::string ca_file{};           // CA bundle for a private server; empty: the system's

  bool operator==(const MailSettings&) const = default;
};

// "starttls", "tls", "none".
const char* MailSecurityName(MailSecurity security);
// The security a settings text names; anything unknown is the strictest, starttls.
MailSecurity ParseMailSecurity(std::string_view text);

// The port used when neither the port setting nor the server text gives one.
int DefaultMailPort(MailSecurity security);

// The login name: the user setting, else the sender address.
std::string MailLoginName(const MailSettings& settings);

}  // namespace tallyroll
