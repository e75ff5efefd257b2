// The dialog "メール情報" (template 135): the SMTP server, the sender's name and address, the
// recipients, the port, the security (three radio buttons), the login name and the password,
// which goes to the desktop's Secret Service and never into the settings. テスト送信 sends a
// short mail with the values as they stand.
#pragma once

#include <string>

#include "mail/mail_settings.h"
#include "platform/dialog.h"
#include "platform/smtp_transport.h"

namespace tallyroll {

class MailSettingsDialog : public Dialog {
 public:
  static constexpr int kMaxChars = 255;
  // Edits 1062 + i for i = 0 server, 1 sender address, 2 recipient address, 3 sender name.
  static constexpr int kServerEdit = 1062;
  static constexpr int kFromEdit = 1063;
  static constexpr int kToEdit = 1064;
  static constexpr int kNameEdit = 1065;
  static constexpr int kPortEdit = 1066;
  static constexpr int kUserEdit = 1067;
  static constexpr int kPasswordEdit = 1068;
  static constexpr int kStartTlsRadio = 1069;
  static constexpr int kTlsRadio = 1070;
  static constexpr int kNoSecurityRadio = 1071;
  static constexpr int kTestButton = 1072;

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

  MailSettings settings_;
  SmtpTimeouts timeouts_;
};

// Menu command 32780 of the main dialog: edits the settings in the dialog; they change only
// when it ends with OK.
void RunMailSettingsCommand(MailSettings& settings, Prompter& prompter);

}  // namespace tallyroll
