/*
 * Lets the user edit a MailSettings in a modal dialog and try it out with a test mail.
 * OnInitDialog fills the controls from settings_, and ReadControls checks them and gathers them
 * into a separate object for both OK and the test. Only OnOK writes settings_, after a typed
 * password has been stored. RunMailSettingsCommand passes the result on only when the dialog ended
 * with OK.
 */
#include "mail/mail_settings_dialog.h"

#include <vector>

#include "mail/send_mail.h"
#include "platform/secret_store.h"
#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "あ" is three bytes, E3 81
// 82, and counts as 1. The limits are thus in characters, not bytes.
std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The edits that share the limit kMaxChars. The port has a range check of its own, and the CA file
// and password command use kMaxLongChars.
constexpr int kTextEdits[] = {MailSettingsDialog::kServerEdit, MailSettingsDialog::kFromEdit,
                              MailSettingsDialog::kToEdit,     MailSettingsDialog::kNameEdit,
                              MailSettingsDialog::kUserEdit,   MailSettingsDialog::kPasswordEdit};

}  // namespace

MailSettingsDialog::MailSettingsDialog(const MailSettings& settings, Prompter& prompter)
    : Dialog(FindDialogTemplate(135), prompter), settings_(settings) {
  On(kTestButton, Notification::kClicked, [this] { SendTestMail(); });
  On(kCaFileBrowse, Notification::kClicked, [this] { BrowseCaFile(); });
  // All three radio buttons need the handler: leaving "no security" shows up only as a click on
  // one of the others.
  for (int radio : {kStartTlsRadio, kTlsRadio, kNoSecurityRadio})
    On(radio, Notification::kClicked, [this] { EnableLoginFields(); });
}

// Works from the radio buttons and secret_service_, so OnInitDialog calls it after both are set.
void MailSettingsDialog::EnableLoginFields() {
  const bool login = !Check(kNoSecurityRadio).check();
  Edit(kUserEdit).Enable(login);
  Edit(kPasswordEdit).Enable(login && secret_service_);
  Edit(kPasswordCommandEdit).Enable(login);
}

void MailSettingsDialog::BrowseCaFile() {
  FileDialogSpec spec;
  spec.filters = {{"証明書ファイル (*.pem *.crt *.cer)", "*.pem *.crt *.cer"},
                  {"すべてのファイル (*.*)", "*"}};
  const std::vector<std::string> files = prompter().AskOpenFiles(spec);
  // An empty list leaves the path in the field as it was.
  if (!files.empty()) Edit(kCaFileEdit).SetText(files.front());
}

bool MailSettingsDialog::OnInitDialog() {
  // Pointers to the members of settings_, so the texts are not copied for the loop.
  const std::pair<int, const std::string*> fields[] = {
      {kServerEdit, &settings_.server}, {kFromEdit, &settings_.from_address},
      {kToEdit, &settings_.to_address}, {kNameEdit, &settings_.sender_name},
      {kUserEdit, &settings_.user},
  };
  for (const auto& [id, text] : fields) {
    Edit(id).SetLimit(kMaxChars);
    Edit(id).SetText(*text);
  }
  Edit(kPasswordEdit).SetLimit(kMaxChars);
  Edit(kPasswordEdit).SetText("");  // a stored password is never shown
  Edit(kPortEdit).SetLimit(5);
  // Port 0, meaning none set, shows as an empty field, and ReadControls turns the empty field back
  // into 0.
  Edit(kPortEdit).SetText(settings_.port > 0 ? std::to_string(settings_.port) : "");
  Check(kStartTlsRadio).SetCheck(settings_.security == MailSecurity::kStartTls);
  Check(kTlsRadio).SetCheck(settings_.security == MailSecurity::kTls);
  Check(kNoSecurityRadio).SetCheck(settings_.security == MailSecurity::kNone);
  Edit(kCaFileEdit).SetLimit(kMaxLongChars);
  Edit(kCaFileEdit).SetText(settings_.ca_file);
  Edit(kPasswordCommandEdit).SetLimit(kMaxLongChars);
  Edit(kPasswordCommandEdit).SetText(settings_.password_command);
  // Without a Secret Service a typed password could be kept nowhere but in clear text: the
  // password command takes its place.
  secret_service_ = SecretServiceReachable();
  if (!secret_service_) {
    Static(kPasswordLabel)
        .SetText("パスワード（Secret Service がありません。代わりに下のコマンドを使います）");
  }
  // A command that is already set stays visible even with a Secret Service, because FindPassword
  // prefers it to the stored password.
  const bool command_shown = !secret_service_ || !settings_.password_command.empty();
  Static(kPasswordCommandLabel).Show(command_shown);
  Edit(kPasswordCommandEdit).Show(command_shown);
  EnableLoginFields();
  return true;
}

// settings is written only after every check has passed; on false it is as the caller left it.
bool MailSettingsDialog::ReadControls(MailSettings& settings) {
  // The limit stops typing; a longer text can only come from the settings file. As with any
  // field that fails its check, the dialog stays open so the user can shorten it.
  for (int id : kTextEdits) {
    if (CharCount(Edit(id).text()) > static_cast<std::size_t>(kMaxChars)) {
      prompter().ShowMessage(Format("%d 文字以内で入力してください。", kMaxChars));
      return false;
    }
  }
  for (int id : {kCaFileEdit, kPasswordCommandEdit}) {
    if (CharCount(Edit(id).text()) > static_cast<std::size_t>(kMaxLongChars)) {
      prompter().ShowMessage(Format("%d 文字以内で入力してください。", kMaxLongChars));
      return false;
    }
  }
  const std::string_view port_text = Trim(Edit(kPortEdit).text());
  int port = 0;
  // The digit test refuses a text such as "25x", of which ParseLeadingInt would read only the
  // start. Five digits at most keep the number small, and the range test then refuses 0 and 70000.
  if (!port_text.empty() &&
      (port_text.find_first_not_of("0123456789") != std::string_view::npos ||
       port_text.size() > 5 || !ParseLeadingInt(port_text, port) || port < 1 || port > 65535)) {
    prompter().ShowMessage("ポートは 1 から 65535 の数字で入力してください。");
    return false;
  }
  // Starting from settings_ keeps the value of any member that has no control here.
  settings = settings_;
  settings.server = Edit(kServerEdit).text();
  settings.from_address = Edit(kFromEdit).text();
  settings.to_address = Edit(kToEdit).text();
  settings.sender_name = Edit(kNameEdit).text();
  settings.user = Edit(kUserEdit).text();
  // The path and the command lose blanks around them; the texts above are taken as typed.
  settings.ca_file = std::string(Trim(Edit(kCaFileEdit).text()));
  settings.password_command = std::string(Trim(Edit(kPasswordCommandEdit).text()));
  settings.port = port;
  // STARTTLS is the result whenever neither of the other two buttons is checked.
  settings.security = Check(kTlsRadio).check()          ? MailSecurity::kTls
                      : Check(kNoSecurityRadio).check() ? MailSecurity::kNone
                                                        : MailSecurity::kStartTls;
  return true;
}

// The password is stored first and settings_ changed last, so a failed store leaves the dialog
// open with the old settings in place. An empty password field means no change: whatever is stored
// stays.
void MailSettingsDialog::OnOK() {
  MailSettings settings;
  if (!ReadControls(settings)) return;
  const std::string& password = Edit(kPasswordEdit).text();
  if (!password.empty()) {
    std::string error;
    // Server key and login name come from the newly read values, the same pair FindPassword will
    // look up when these settings are used.
    if (StoreMailPassword(SecretServerKey(settings), MailLoginName(settings), password, error) !=
        SecretStatus::kOk) {
      prompter().ShowMessage(kNoSecretServiceMessage);
      return;
    }
  }
  settings_ = settings;
  EndDialog(kIdOk);
}

// Sends with the values in the controls without saving them; settings_ and the stored password
// stay as they are.
void MailSettingsDialog::SendTestMail() {
  MailSettings settings;
  if (!ReadControls(settings)) return;
  SendMailOptions options;
  options.timeouts = timeouts_;
  // A typed password goes ahead of the command and the Secret Service, so it can be tried before
  // OK stores it.
  if (!Edit(kPasswordEdit).text().empty()) options.password = Edit(kPasswordEdit).text();
  MailOutcome outcome;
  bool stopped = false;
  // The dialogue runs on the progress window's worker; only its outcome comes back here.
  prompter().RunWithProgress("テスト送信", [&](TaskProgress& progress) {
    progress.Report("メールサーバーに送信しています…");
    options.stop_requested = [&progress] { return progress.StopRequested(); };
    outcome = DeliverMail(settings, "Tallyroll テストメール",
                          {"Tallyroll のメール設定のテストです。"}, options);
    // Kept in a local because progress is at hand only inside the task.
    stopped = progress.StopRequested();
  });
  // A mail the server accepted is reported even if the user asked to stop too late. A failure
  // after a stop request stays silent, since the user caused it.
  if (outcome.sent) {
    prompter().ShowMessage("テストメールを送信しました。");
  } else if (!stopped) {
    prompter().ShowMessage(outcome.message);
  }
}

void RunMailSettingsCommand(MailSettings& settings, Prompter& prompter) {
  MailSettingsDialog dialog(settings, prompter);
  if (prompter.RunModal(dialog) == kIdOk) settings = dialog.settings();
}

}  // namespace tallyroll
