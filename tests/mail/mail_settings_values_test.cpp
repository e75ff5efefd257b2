/*
 * Converts between MainSettings, which holds port and security as texts, and MailSettings, which
 * holds them as a number and an enum. One test goes there and back, the other feeds texts that
 * cannot be used and checks the fallbacks.
 */
#include "mail/mail_settings_values.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

TEST(MailSettingsValues, SettingsTextsBecomeTypedValuesAndBack) {
  MainSettings values;
  values.server = "smtp.example.ne.jp";
  // Blanks around the number are tolerated on reading; writing gives the bare "587".
  values.mail_port = " 587 ";
  values.mail_security = "tls";
  values.mail_user = "taro";
  values.password_command = "pass show mail";
  values.ca_file = "/etc/ca.pem";
  const MailSettings mail = MailSettingsOf(values);
  EXPECT_EQ(mail.port, 587);
  EXPECT_EQ(mail.security, MailSecurity::kTls);
  EXPECT_EQ(mail.user, "taro");
  EXPECT_EQ(mail.password_command, "pass show mail");
  EXPECT_EQ(mail.ca_file, "/etc/ca.pem");

  // Starts from empty values, so reading it back equal to mail shows that StoreMailSettings wrote
  // each field that differs from its default.
  MainSettings back;
  StoreMailSettings(mail, back);
  EXPECT_EQ(back.mail_port, "587");
  EXPECT_EQ(back.mail_security, "tls");
  EXPECT_EQ(MailSettingsOf(back), mail);
}

// A port that is no number from 1 to 65535 becomes 0, which leaves the choice open.
TEST(MailSettingsValues, MissingOrUnusableTextsGiveTheDefaults) {
  const struct {
    const char* port;
    const char* security;
    int port_value;
    MailSecurity security_value;
  } cases[] = {
      {"", "", 0, MailSecurity::kStartTls},         {"abc", "STARTTLS", 0, MailSecurity::kStartTls},
      {"25x", "plain", 0, MailSecurity::kStartTls},  // an unknown word never means less security
      {"0", "none", 0, MailSecurity::kNone},        {"70000", "tls", 0, MailSecurity::kTls},
      {"-25", "none", 0, MailSecurity::kNone},
  };
  for (const auto& c : cases) {
    MainSettings values;
    values.mail_port = c.port;
    values.mail_security = c.security;
    const MailSettings mail = MailSettingsOf(values);
    EXPECT_EQ(mail.port, c.port_value) << c.port;
    EXPECT_EQ(mail.security, c.security_value) << c.security;
  }
  EXPECT_EQ(DefaultMailPort(MailSecurity::kStartTls), 587);
  EXPECT_EQ(DefaultMailPort(MailSecurity::kTls), 465);
  EXPECT_EQ(DefaultMailPort(MailSecurity::kNone), 25);
}

}  // namespace
}  // namespace tallyroll
