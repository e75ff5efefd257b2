/*
 * Maps the security setting to and from its settings-file text, gives its default port and picks
 * the login name, all without state.
 */
#include "mail/mail_settings.h"

namespace tallyroll {

const char* MailSecurityName(MailSecurity security) {
  switch (security) {
    case MailSecurity::kTls:
      return "tls";
    case MailSecurity::kNone:
      return "none";
    case MailSecurity::kStartTls:
      // Breaking out of the switch gives a value outside the enumerators the STARTTLS result too,
      // matching how ParseMailSecurity treats unknown text.
      break;
  }
  return "starttls";
}

MailSecurity ParseMailSecurity(std::string_view text) {
  if (text == "tls") return MailSecurity::kTls;
  if (text == "none") return MailSecurity::kNone;
  return MailSecurity::kStartTls;
}

int DefaultMailPort(MailSecurity security) {
  switch (security) {
    case MailSecurity::kTls:
      return 465;
    case MailSecurity::kNone:
      return 25;
    case MailSecurity::kStartTls:
      break;
  }
  return 587;
}

std::string MailLoginName(const MailSettings& settings) {
  return settings.user.empty() ? settings.from_address : settings.user;
}

}  // namespace tallyroll
