// The mail settings between the settings file's texts and the typed MailSettings.
#pragma once

#include "mail/mail_settings.h"
#include "settings/main_settings.h"

namespace tallyroll {

MailSettings MailSettingsOf(const MainSettings& values);
void StoreMailSettings(const MailSettings& mail, MainSettings& values);

}  // namespace tallyroll
