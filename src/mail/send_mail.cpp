/*
 * Checks the settings for a mail, works out host, port, security and login, and hands the finished
 * message to SendSmtp. DeliverMail stops at the first problem and returns its message; SendMail
 * wraps it and shows that message. Checks of the given values come first, and FindPassword, which
 * may run a command or ask the Secret Service, follows once they pass. SecretServerKey also serves
 * the settings dialog, so a password is stored and looked up under the same key.
 */
#include "mail/send_mail.h"

#include <algorithm>

#include "mail/mail_failure.h"
#include "mail/mail_message.h"
#include "platform/command_output.h"
#include "platform/fileio.h"
#include "platform/secret_store.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

int Seconds(int ms) {
  // Rounds up and never says 0: 30000 gives 30, 1500 gives 2 and 0 gives 1.
  return std::max(1, (ms + 999) / 1000);
}

// port may be written even when the result is false, as with "70000", so callers use it only after
// true. The length limit comes first and keeps the number within int.
bool IsPort(std::string_view digits, int& port) {
  if (digits.empty() || digits.size() > 5) return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  port = LeadingInt(digits);
  return port >= 1 && port <= 65535;
}

SmtpSecurity TransportSecurity(MailSecurity security) {
  switch (security) {
    case MailSecurity::kTls:
      return SmtpSecurity::kTls;
    case MailSecurity::kNone:
      return SmtpSecurity::kNone;
    case MailSecurity::kStartTls:
      break;
  }
  // STARTTLS is reached by falling out of the switch, so a value outside the enum ends there too
  // and not at an unencrypted connection.
  return SmtpSecurity::kStartTls;
}

// The password for the login, or the message that says why the mail cannot go. An empty
// password means no login: only when no login name is set, for a server that takes mail from
// its own network without one. `no_secret_service` tells that the Secret Service, which might
// have held a password, could not be reached.
std::string FindPassword(const MailSettings& settings, const SendMailOptions& options,
                         std::string& password, bool& no_secret_service) {
  no_secret_service = false;
  password.clear();
  // Without encryption no password is looked up, not even a typed one, so none can be sent in the
  // clear.
  if (settings.security == MailSecurity::kNone) return {};
  if (options.password && !options.password->empty()) {
    password = *options.password;
    return {};
  }
  if (!settings.password_command.empty()) {
    std::optional<std::string> line =
        FirstOutputLine(settings.password_command, kPasswordCommandMs);
    // A configured command is final: if it fails or prints an empty line, the mail is refused and
    // the Secret Service is not asked.
    if (!line || line->empty()) {
      return Format(
          "password-command からパスワードを得られませんでした（%d秒以内に1行目を出力して"
          "正常に終了する必要があります）",
          Seconds(kPasswordCommandMs));
    }
    password = *line;
    return {};
  }
  const SecretLookup lookup =
      LookupMailPassword(SecretServerKey(settings), MailLoginName(settings));
  switch (lookup.status) {
    case SecretStatus::kOk:
      password = lookup.password;
      return {};
    case SecretStatus::kNotFound:
      if (settings.user.empty()) return {};
      return Format(
          "ログイン名 %s のパスワードが保管されていないため、送信しませんでした。\n"
          "メール設定でパスワードを入力してください。",
          settings.user.c_str());
    case SecretStatus::kUnavailable:
      break;
  }
  // Without a login name the mail is still tried with no login; the flag lets DeliverMail explain
  // a refusal by the server.
  if (settings.user.empty()) {
    no_secret_service = true;
    return {};
  }
  return Format("ログイン名 %s のパスワードを得られないため、送信しませんでした。\n",
                settings.user.c_str()) +
         kNoSecretServiceMessage;
}

// Why the CA file cannot be used, or empty. libcurl opens it only after connecting, and would
// wait there for ever on a FIFO.
std::string CaFileProblem(const MailSettings& settings) {
  // With no TLS in use the CA file plays no part, so a bad path does not stop the mail.
  if (settings.security == MailSecurity::kNone || settings.ca_file.empty()) return {};
  const ReadStatus status = CheckRegularFile(settings.ca_file);
  if (status == ReadStatus::kOk) return {};
  return Format("CAファイル %s を読み込めません (%s)", settings.ca_file.c_str(),
                ReadFailureText(status).c_str());
}

}  // namespace

ServerAddress ParseServerText(std::string_view server) {
  // The fallback for any text that does not split cleanly: the whole text as host, with no port.
  ServerAddress result{std::string(server), 0};
  int port = 0;
  if (!server.empty() && server.front() == '[') {
    std::size_t close = server.find(']');
    if (close == std::string_view::npos) return result;
    std::string_view rest = server.substr(close + 1);
    // "[::1]" has its bracket at index 4, so three characters from index 1 give "::1". With ":587"
    // behind it the host is the same and the port 587, while "[::1]:0" stays whole.
    if (rest.empty()) return {std::string(server.substr(1, close - 1)), 0};
    if (rest.front() == ':' && IsPort(rest.substr(1), port))
      return {std::string(server.substr(1, close - 1)), port};
    return result;
  }
  std::size_t colon = server.find(':');
  // A second colon marks a bare IPv6 address, whose last group must not be taken for a port.
  if (colon == std::string_view::npos || server.find(':', colon + 1) != std::string_view::npos)
    return result;
  if (IsPort(server.substr(colon + 1), port)) return {std::string(server.substr(0, colon)), port};
  return result;
}

// The port is left out of the key, so a password stays found when only the port changes.
std::string SecretServerKey(const MailSettings& settings) {
  return ParseServerText(settings.server).host;
}

MailOutcome DeliverMail(const MailSettings& settings, std::string_view subject,
                        const std::vector<std::string>& body_lines,
                        const SendMailOptions& options) {
  const auto refuse = [](std::string message) { return MailOutcome{false, std::move(message)}; };
  if (settings.server.empty()) return refuse("サーバーアドレスを入力してください。");
  // Runs ahead of the address check, so a line end in an address gets the message that names it.
  if (std::string problem = FindBadCharacterInFields(settings, subject, body_lines);
      !problem.empty())
    return refuse(problem);
  if (settings.from_address.empty()) return refuse("差出人メールアドレスを入力してください");
  const std::vector<std::string> recipients = SplitAddresses(settings.to_address);
  if (recipients.empty()) return refuse("送信先メールアドレスを入力してください");
  if (std::string problem = FindBadAddress(settings); !problem.empty()) return refuse(problem);
  if (std::string problem = CaFileProblem(settings); !problem.empty()) return refuse(problem);

  const ServerAddress server = ParseServerText(settings.server);
  SmtpRequest request;
  request.host = server.host;
  // The port setting wins over the server text, and that over the default: 465 with
  // "mail.example.jp:587" connects to 465.
  request.port = settings.port > 0 ? settings.port
                 : server.port > 0 ? server.port
                                   : DefaultMailPort(settings.security);
  request.security = TransportSecurity(settings.security);
  request.ca_file = settings.ca_file;
  request.mail_from = settings.from_address;
  request.recipients = recipients;
  request.timeouts = options.timeouts;
  request.stop_requested = options.stop_requested;
  bool no_secret_service = false;
  if (std::string problem = FindPassword(settings, options, request.password, no_secret_service);
      !problem.empty())
    return refuse(problem);
  // The user name is set only together with a password; without one the request carries no login.
  if (!request.password.empty()) request.user = MailLoginName(settings);
  // Built after the password is found, so the Date header does not lag by the time a password
  // command took.
  request.message = MailData(settings, subject, body_lines, MakeMailStamp(settings.from_address));

  const SmtpResult result = SendSmtp(request);
  if (result.ok()) return {true, {}};
  std::string message = MailFailureMessage(settings, request, result);
  // Only a server that turned the mail away might have taken it with a login.
  if (no_secret_service &&
      (result.failure == SmtpFailure::kRefused || result.failure == SmtpFailure::kLoginRefused))
    message += std::string("\n\n") + kNoSecretServiceMessage;
  return refuse(message);
}

bool SendMail(const MailSettings& settings, std::string_view subject,
              const std::vector<std::string>& body_lines, Prompter& prompter,
              const SendMailOptions& options) {
  // Blocks the caller until the dialogue with the server is over; the settings dialog calls
  // DeliverMail on a worker instead.
  const MailOutcome outcome = DeliverMail(settings, subject, body_lines, options);
  if (!outcome.sent) prompter.ShowMessage(outcome.message);
  return outcome.sent;
}

}  // namespace tallyroll
