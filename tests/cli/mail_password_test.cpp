// The mail password in a real Secret Service: a private session bus (dbus-run-session) with
// gnome-keyring's secrets component, unlocked with a password of its own, in a fresh home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "support/run_command.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Runs the commands ($1 = tallyroll-cli, $2 = the home) under a private Secret Service. Exit
// status 77: no Secret Service could be started.
constexpr char kSecretSession[] = R"(
cli=$1; home=$2; shift 2
export HOME="$home/keyring" XDG_DATA_HOME="$home/keyring/data" XDG_RUNTIME_DIR="$home/keyring"
mkdir -p "$XDG_DATA_HOME" && chmod 700 "$HOME" || exit 77
printf 'keyring-unlock\n' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 ||
  exit 77
n=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do
  n=$((n + 1)); [ $n -gt 50 ] && exit 77; sleep 0.1
done
"$cli" --home "$home" script - < "$home/dialog.script" > "$home/dialog.out" 2>&1 || exit 1
"$cli" --home "$home" mail --subject first > "$home/first.out" 2>&1; echo $? > "$home/first.rc"
printf 'replaced-password\n' | "$cli" --home "$home" mail-password > "$home/store.out" 2>&1
echo $? > "$home/store.rc"
"$cli" --home "$home" mail --subject second > "$home/second.out" 2>&1; echo $? > "$home/second.rc"
sed -i 's/^user=taro/user=jiro/' "$home/Tallyroll.ini"
"$cli" --home "$home" mail --subject third > "$home/third.out" 2>&1; echo $? > "$home/third.rc"
sed -i 's/^user=jiro/user=taro/' "$home/Tallyroll.ini"
exit 0
)";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MailPasswordInSecretService, DialogStoresItMailUsesItAndTheSettingsFileNeverHoldsIt) {
  for (const char* tool : {"dbus-run-session", "dbus-send", "gnome-keyring-daemon"}) {
    if (FindOnPath(tool).empty())
      GTEST_SKIP() << "no Secret Service for the test: " << tool << " is not installed";
  }
  SmtpTestServer server(SmtpTestServer::Mode::kAccept, SmtpTestServer::Tls::kStartTls,
                        "taro:dialog-password");
  ASSERT_TRUE(server.running()) << server.error();
  TempHome home;
  home.InstallShippedArchive();
  const std::string ini = home.File("Tallyroll.ini");
  // The CA file is a settings-file key only; the dialog keeps it.
  ASSERT_TRUE(WriteProfileText(ini, "mail", "cafile", server.ca_file()));
  // Edits in identifier order: server, sender, recipient, name, port, user, password.
  ASSERT_TRUE(WriteFileAtomically(
      home.File("dialog.script"),
      "answer mail \"127.0.0.1|taro@example.jp|hanako@example.jp|山田|" +
          std::to_string(server.port()) + "|taro|dialog-password\"\nmenu 32780\nend ok\n"));

  const CommandResult run =
      RunCommand(FindOnPath("dbus-run-session"),
                 {"--", "sh", "-c", kSecretSession, "sh", CliPath(), home.path()});
  if (run.exit_code == 77) GTEST_SKIP() << "no Secret Service could be started: " << run.err;
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err << Read(home.File("dialog.out"));

  // The dialog's values reached the settings file, the password did not.
  EXPECT_EQ(GetProfileText(ini, "mail", "port", ""), std::to_string(server.port()));
  EXPECT_EQ(GetProfileText(ini, "mail", "security", ""), "starttls");
  EXPECT_EQ(GetProfileText(ini, "mail", "user", ""), "taro");
  EXPECT_EQ(GetProfileText(ini, "mail", "cafile", ""), server.ca_file());
  EXPECT_EQ(Read(ini).find("dialog-password"), std::string::npos);

  // The first mail logged in with the password from the Secret Service.
  EXPECT_EQ(Read(home.File("first.rc")), "0\n") << Read(home.File("first.out"));
  ASSERT_EQ(server.Messages().size(), 1u);

  // mail-password replaced it: the server now refuses the login.
  EXPECT_EQ(Read(home.File("store.rc")), "0\n") << Read(home.File("store.out"));
  EXPECT_EQ(Read(home.File("second.rc")), "1\n");
  EXPECT_NE(Read(home.File("second.out")).find("認証エラーがありました"), std::string::npos)
      << Read(home.File("second.out"));
  EXPECT_EQ(server.Messages().size(), 1u);
  EXPECT_EQ(Read(ini).find("replaced-password"), std::string::npos);

  // A login name the Secret Service holds no password for: nothing reaches the server.
  EXPECT_EQ(Read(home.File("third.rc")), "1\n");
  EXPECT_EQ(
      Read(home.File("third.out"))
          .rfind("MSG ログイン名 jiro のパスワードが保管されていないため、送信しませんでした。", 0),
      0u)
      << Read(home.File("third.out"));
  const std::vector<std::string> log = server.SessionLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "STARTTLS"), 2);  // the first two mails only
}

TEST(MailPasswordInSecretService, WithoutSessionBusTheCommandSaysWhereToTurn) {
  TempHome home;
  ASSERT_TRUE(WriteProfileText(home.File("Tallyroll.ini"), "mail", "server", "127.0.0.1"));
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  const CommandResult r = RunCommand(CliPath(), {"--home", home.path(), "mail-password"}, "pw\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("password-command"), std::string::npos) << r.err;
  EXPECT_EQ(Read(home.File("Tallyroll.ini")).find("pw\n"), std::string::npos);
}

}  // namespace
}  // namespace tallyroll
