#include "mail/mail_settings_dialog.h"

#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

MailSettingsDialog::MailSettingsDialog(const MailSettings& settings, Prompter& prompter)
    : Dialog(FindDialogTemplate(135), prompter), settings_(settings) {}

bool MailSettingsDialog::OnInitDialog() {
  const std::pair<int, const std::string*> fields[] = {
      {kServerEdit, &settings_.server},
      {kFromEdit, &settings_.from_address},
      {kToEdit, &settings_.to_address},
      {kNameEdit, &settings_.sender_name},
  };
  for (const auto& [id, text] : fields) {
    Edit(id).SetLimit(kMaxChars);
    Edit(id).SetText(*text);
  }
  return true;
}

void MailSettingsDialog::OnOK() {
  // The limit stops typing; a longer text can only come from the settings file. As with any
  // field that fails its check, the dialog stays open so the user can shorten it.
  for (int id : {kServerEdit, kFromEdit, kToEdit, kNameEdit}) {
    if (CharCount(Edit(id).text()) > static_cast<std::size_t>(kMaxChars)) {
      prompter().ShowMessage(Format("%d 文字以内で入力してください。", kMaxChars));
      return;
    }
  }
  settings_.server = Edit(kServerEdit).text();
  settings_.from_address = Edit(kFromEdit).text();
  settings_.to_address = Edit(kToEdit).text();
  settings_.sender_name = Edit(kNameEdit).text();
  EndDialog(kIdOk);
}

void RunMailSettingsCommand(MailSettings& settings, Prompter& prompter) {
  MailSettingsDialog dialog(settings, prompter);
  if (prompter.RunModal(dialog) == kIdOk) settings = dialog.settings();
}

}  // namespace tallyroll
