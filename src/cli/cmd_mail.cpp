// tallyroll-cli mail --subject TEXT [--body-file FILE]: one mail with the home's mail settings.
#include <ostream>

#include "cli/commands.h"
#include "cli/scripted_prompter.h"
#include "files/file_names.h"
#include "mail/mail_settings_values.h"
#include "mail/send_mail_command.h"
#include "settings/main_settings.h"

namespace tallyroll {
namespace {

int RunMail(CliContext& c) {
  if (!HasOption(c.args, "--subject")) {
    c.err << "usage: tallyroll-cli mail --subject TEXT [--body-file FILE]\n";
    return 2;
  }
  std::string subject = TakeOption(c.args, "--subject");
  std::string body = TakeOption(c.args, "--body-file");
  if (!c.args.empty()) {
    c.err << "tallyroll-cli mail: unexpected \"" << c.args[0] << "\"\n";
    return 2;
  }
  MainSettings settings;
  LoadMainSettings(ProgramFilePath(kFileSettings), settings);
  // Every message of the sending tells why it failed: standard error.
  ScriptedPrompter prompter(c.err);
  return SendMailCommand(MailSettingsOf(settings), subject, body, prompter, c.out, c.err);
}

const CliCommandRegistrar kMail("mail", "mail --subject TEXT [--body-file FILE]  send one mail",
                                RunMail);

}  // namespace
}  // namespace tallyroll
