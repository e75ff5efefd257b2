// The dialog "メール情報" (template 135): the SMTP server, the sender's name and address, the
// recipients, the port, the security (three radio buttons), the login name, the password, which
// goes to the desktop's Secret Service and never into the settings, the password command (shown
// where no Secret Service answers, or when one is set) and the certificate file. Under なし the
// login fields are disabled. テスト送信 sends a short mail with the values as they stand, off the
// GUI thread, with a busy window whose 中止 (or Esc) ends the wait.
#pragma once

#include <string>

#include "mail/mail_settings.h"
#include "platform/dialog.h"
#include "platform/smtp_transport.h"
#include "res/dlg_135_mail_settings.h"

namespace tallyroll {

class MailSettingsDialog : public Dialog {
 public:
  static constexpr int kMaxChars = 255;
  // The controls of template 135.
  static constexpr int kServerEdit = mail_settings_ids::kServerEdit;
  static constexpr int kFromEdit = mail_settings_ids::kFromEdit;
  static constexpr int kToEdit = mail_settings_ids::kToEdit;
  static constexpr int kNameEdit = mail_settings_ids::kNameEdit;
  static constexpr int kPortEdit = mail_settings_ids::kPortEdit;
  static constexpr int kUserEdit = mail_settings_ids::kUserEdit;
  static constexpr int kPasswordEdit = mail_settings_ids::kPasswordEdit;
  static constexpr int kStartTlsRadio = mail_settings_ids::kStartTlsRadio;
  static constexpr int kTlsRadio = mail_settings_ids::kTlsRadio;
  static constexpr int kNoSecurityRadio = mail_settings_ids::kNoSecurityRadio;
  static constexpr int kTestButton = mail_settings_ids::kTestButton;
  static constexpr int kCaFileEdit = mail_settings_ids::kCaFileEdit;
  static constexpr int kCaFileBrowse = mail_settings_ids::kCaFileBrowse;
  static constexpr int kPasswordCommandEdit = mail_settings_ids::kPasswordCommandEdit;
  static constexpr int kPasswordLabel = mail_settings_ids::kPasswordLabel;
  static constexpr int kPasswordCommandLabel = mail_settings_ids::kPasswordCommandLabel;
  // Paths and command lines may be longer than the other texts.
  static constexpr int kMaxLongChars = 1024;

  MailSettingsDialog(const MailSettings& settings, Prompter& prompter);

  // The values as they stood when the dialog ended with OK (the initial ones before that).
  const MailSettings& settings() const { return settings_; }

  void SetSmtpTimeouts(const SmtpTimeouts& timeouts) { timeouts_ = timeouts; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The values of the controls; false (after the message) when one of them cannot be used.
  bool ReadControls(MailSettings& settings);
  void SendTestMail();
  void BrowseCaFile();
  // The login fields are enabled unless the security is なし; the password field only where a
  // Secret Service can keep it.
  void EnableLoginFields();

  MailSettings settings_;
  SmtpTimeouts timeouts_;
  bool secret_service_ = true;
};

// Menu command 32780 of the main dialog: edits the settings in the dialog; they change only
// when it ends with OK.
void RunMailSettingsCommand(MailSettings& settings, Prompter& prompter);

}  // namespace tallyroll
