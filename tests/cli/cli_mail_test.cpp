// tallyroll-cli mail against a real SMTP server: a mail that goes out says so on standard
// output; every failure tells its cause on standard error, and a login name without a password
// sends nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/profile.h"
#include "support/run_command.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Each call overwrites the same keys, so a test can move one home from server to server. The login
// name and the certificate file are not touched, which means no login unless a test adds one.
void WriteMailSettings(const std::string& ini, const SmtpTestServer& server,
                       const std::string& security) {
  WriteProfileText(ini, "mail", "server", server.address());
  WriteProfileText(ini, "mail", "security", security);
  WriteProfileText(ini, "mail", "fromAddress", "taro@example.jp");
  WriteProfileText(ini, "mail", "toAddress", "hanako@example.jp");
  WriteProfileText(ini, "mail", "name", "山田");
}

// Only the subject is given on the command line; server and addresses come from the settings file.
CommandResult Mail(const TempHome& home) {
  return RunCommand(CliPath(), {"--home", home.path(), "mail", "--subject", "件名"});
}

TEST(CliMail, SentOnStandardOutputFailuresWithTheirCauseOnStandardError) {
  SmtpTestServer good;
  ASSERT_TRUE(good.running()) << good.error();
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  WriteMailSettings(ini, good, "none");
  const CommandResult sent = Mail(home);
  EXPECT_EQ(sent.exit_code, 0) << sent.err;
  EXPECT_EQ(sent.out, "メールを送信しました。\n");
  EXPECT_EQ(sent.err, "");
  // The server's own count confirms that the success message stands for one delivered mail.
  EXPECT_EQ(good.Messages().size(), 1u);

  SmtpTestServer refusing(SmtpTestServer::Mode::kRefuseRcpt);
  ASSERT_TRUE(refusing.running()) << refusing.error();
  WriteMailSettings(ini, refusing, "none");
  const CommandResult refused = Mail(home);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "");
  // rfind with position 0 matches only at the very start, so this is a prefix test. It ends after
  // the reply code 550, which leaves the wording of the server's answer open.
  EXPECT_EQ(refused.err.rfind("MSG メールサーバーが送信先メールアドレスを受け付けませんでした。\n"
                              "サーバー: " +
                                  refusing.address() + "　手順: 送信先の指定（RCPT TO）\n550 ",
                              0),
            0u)
      << refused.err;
  EXPECT_NE(refused.err.find("\nメールを送信できませんでした。\n"), std::string::npos);

  // A server that wants STARTTLS is not reported as a login error.
  SmtpTestServer starttls(SmtpTestServer::Mode::kAccept, SmtpTestServer::Tls::kStartTls);
  ASSERT_TRUE(starttls.running()) << starttls.error();
  // The settings still say none while the server insists on encryption; this mismatch must be
  // explained as such.
  WriteMailSettings(ini, starttls, "none");
  const CommandResult wants_tls = Mail(home);
  EXPECT_EQ(wants_tls.exit_code, 1);
  EXPECT_EQ(wants_tls.err.rfind("MSG メールサーバーが暗号化（STARTTLS）を求めたため", 0), 0u)
      << wants_tls.err;
}

TEST(CliMail, ALoginNameWithoutAPasswordSendsNothing) {
  // The server would accept this login over STARTTLS, so the missing password is the only
  // obstacle.
  SmtpTestServer server(SmtpTestServer::Mode::kAccept, SmtpTestServer::Tls::kStartTls, "taro:pw");
  ASSERT_TRUE(server.running()) << server.error();
  // D-Bus clients find the session bus through this variable or else through a socket in the
  // runtime directory. With both out of reach, a keyring on the machine running the test cannot
  // supply a password.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  WriteMailSettings(ini, server, "starttls");
  WriteProfileText(ini, "mail", "user", "taro");
  // With the server's certificate authority known, a failed certificate check cannot be the reason
  // that nothing is sent.
  WriteProfileText(ini, "mail", "cafile", server.ca_file());
  const CommandResult run = Mail(home);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(
      run.err.rfind("MSG ログイン名 taro のパスワードを得られないため、送信しませんでした。", 0),
      0u)
      << run.err;
  // An empty log shows that the program gave up before any SMTP dialogue, not after a login the
  // server refused.
  EXPECT_TRUE(server.SessionLog().empty());
}

}  // namespace
}  // namespace tallyroll
