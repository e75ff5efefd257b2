// tallyroll-cli mail-password: stores the password read from standard input (its first line)
// in the desktop's Secret Service, under the server and login name of the home's settings.
#include <iostream>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "files/file_names.h"
#include "mail/mail_settings_values.h"
#include "mail/send_mail.h"
#include "platform/secret_store.h"
#include "settings/main_settings.h"

namespace tallyroll {
namespace {

int RunMailPassword(CliContext& c) {
  if (!c.args.empty()) {
    c.err << "usage: tallyroll-cli mail-password < FILE-WITH-THE-PASSWORD\n";
    return 2;
  }
  MainSettings values;
  LoadMainSettings(ProgramFilePath(kFileSettings), values);
  const MailSettings mail = MailSettingsOf(values);
  if (mail.server.empty()) {
    c.err << "サーバーアドレスを入力してください。\n";
    return 1;
  }
  std::string password;
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) {
    c.err << "tallyroll-cli mail-password: no password on standard input\n";
    return 2;
  }
  std::string error;
  if (StoreMailPassword(SecretServerKey(mail), MailLoginName(mail), password, error) !=
      SecretStatus::kOk) {
    c.err << kNoSecretServiceMessage << "\n(" << error << ")\n";
    return 1;
  }
  c.out << "パスワードを Secret Service に保管しました。\n";
  return 0;
}

const CliCommandRegistrar kMailPassword(
    "mail-password", "mail-password  store the mail password read from standard input",
    RunMailPassword);

}  // namespace
}  // namespace tallyroll
