// The dialog "メール情報" (template 135): four edits for the SMTP server, the sender's name,
// the sender's address and the recipient's address.
#pragma once

#include <array>
#include <string>

#include "mail/mail_settings.h"
#include "platform/dialog.h"

namespace tallyroll {

class MailSettingsDialog : public Dialog {
 public:
  static constexpr int kMaxChars = 255;
  // Edits 1062 + i for i = 0 server, 1 sender address, 2 recipient address, 3 sender name.
  static constexpr int kServerEdit = 1062;
  static constexpr int kFromEdit = 1063;
  static constexpr int kToEdit = 1064;
  static constexpr int kNameEdit = 1065;

  MailSettingsDialog(const MailSettings& settings, Prompter& prompter);

  // The texts as they stood when the dialog ended with OK (the initial ones before that).
  const MailSettings& settings() const { return settings_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  MailSettings settings_;
};

// Menu command 32780 of the main dialog: edits the settings in the dialog; they change only
// when it ends with OK.
void RunMailSettingsCommand(MailSettings& settings, Prompter& prompter);

}  // namespace tallyroll
