// What the user is told when the SMTP dialogue failed: the cause first, then the server and
// port and the step that failed, the server's own reply, and what to check.
#pragma once

#include <string>

#include "mail/mail_settings.h"
#include "platform/smtp_transport.h"

namespace tallyroll {

std::string MailFailureMessage(const MailSettings& settings, const SmtpRequest& request,
                               const SmtpResult& result);

}  // namespace tallyroll
