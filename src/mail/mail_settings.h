// The four mail texts the main dialog holds: edited in the mail settings dialog, kept in the
// settings file's section "mail" (keys "server", "fromAddress", "toAddress", "name") and used
// by SendMail.
#pragma once

#include <string>

namespace tallyroll {

struct MailSettings {
  std::string server;        // SMTP server: host name or IPv4 address, optionally ":port"
  std::string from_address;  // sender address: MAIL FROM, From and Reply-To
  std::string to_address;    // recipient address: RCPT TO and To
  std::string sender_name;   // display name in the From header

  bool operator==(const MailSettings&) const = default;
};

}  // namespace tallyroll
