/*
 * Converts between the texts of MainSettings and the typed MailSettings, in both directions.
 */
#include "mail/mail_settings_values.h"

#include "platform/text.h"

namespace tallyroll {

MailSettings MailSettingsOf(const MainSettings& v) {
  // The braces fill the first four members by position, so their order in MailSettings matters.
  MailSettings mail{v.server, v.from_address, v.to_address, v.sender_name};
  int port = 0;
  const std::string_view text = Trim(v.mail_port);
  // "587x" or "70000" leaves the port at 0, and DeliverMail then takes the server text's port or
  // the default.
  if (ParseLeadingInt(text, port) && port >= 1 && port <= 65535 &&
      text.find_first_not_of("0123456789") == std::string_view::npos)
    mail.port = port;
  mail.security = ParseMailSecurity(Trim(v.mail_security));
  mail.user = v.mail_user;
  mail.password_command = v.password_command;
  mail.ca_file = v.ca_file;
  return mail;
}

void StoreMailSettings(const MailSettings& mail, MainSettings& v) {
  v.server = mail.server;
  v.from_address = mail.from_address;
  v.to_address = mail.to_address;
  v.sender_name = mail.sender_name;
  // Port 0 is stored as an empty text, which reads back as 0.
  v.mail_port = mail.port > 0 ? std::to_string(mail.port) : "";
  v.mail_security = MailSecurityName(mail.security);
  v.mail_user = mail.user;
  v.password_command = mail.password_command;
  v.ca_file = mail.ca_file;
}

}  // namespace tallyroll
