#include "mail/send_mail.h"

#include <algorithm>

#include "mail/mail_message.h"
#include "platform/command_output.h"
#include "platform/fileio.h"
#include "platform/secret_store.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

int Seconds(int ms) {
  return std::max(1, (ms + 999) / 1000);
}

// A server reply or library text fit for a message box: printable ASCII only, not too long.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (out.size() >= 500) {
      out += "...";
      break;
    }
    unsigned char u = static_cast<unsigned char>(c);
    out += (c == '\n' || (u >= 0x20 && u < 0x7f)) ? c : '?';
  }
  return out;
}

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
  return SmtpSecurity::kStartTls;
}

// The password for the login: false (after the message) when the password command fails. An
// empty password means no login; `no_secret_service` tells that the Secret Service, which might
// have held one, could not be reached (a server that needs no login still takes the mail).
bool FindPassword(const MailSettings& settings, const SendMailOptions& options, Prompter& prompter,
                  std::string& password, bool& no_secret_service) {
  no_secret_service = false;
  password.clear();
  if (settings.security == MailSecurity::kNone) return true;
  if (options.password) {
    password = *options.password;
    return true;
  }
  if (!settings.password_command.empty()) {
    std::optional<std::string> line =
        FirstOutputLine(settings.password_command, kPasswordCommandMs);
    if (!line) {
      prompter.ShowMessage(
          Format("password-command からパスワードを得られませんでした（%d秒以内に1行目を出力して"
                 "正常に終了する必要があります）",
                 Seconds(kPasswordCommandMs)));
      return false;
    }
    password = *line;
    return true;
  }
  const SecretLookup lookup =
      LookupMailPassword(SecretServerKey(settings), MailLoginName(settings));
  switch (lookup.status) {
    case SecretStatus::kOk:
      password = lookup.password;
      return true;
    case SecretStatus::kNotFound:
      return true;  // a server that takes mail without a login
    case SecretStatus::kUnavailable:
      break;
  }
  no_secret_service = true;
  return true;
}

// Why the CA file cannot be used, or empty. libcurl opens it only after connecting, and would
// wait there for ever on a FIFO.
std::string CaFileProblem(const MailSettings& settings) {
  if (settings.security == MailSecurity::kNone || settings.ca_file.empty()) return {};
  const ReadStatus status = CheckRegularFile(settings.ca_file);
  if (status == ReadStatus::kOk) return {};
  return Format("CAファイル %s を読み込めません (%s)", settings.ca_file.c_str(),
                ReadFailureText(status).c_str());
}

std::string WithReply(const char* text, const SmtpResult& result) {
  if (result.reply.empty()) return text;
  return std::string(text) + "\n" + Printable(result.reply);
}

std::string RefusalMessage(const SmtpResult& result) {
  switch (result.stage) {
    case SmtpStage::kConnect:
    case SmtpStage::kGreeting:
      return WithReply("メールサーバーが接続を受け付けませんでした。", result);
    case SmtpStage::kEhlo:
      return WithReply("メールサーバーがEHLOを受け付けませんでした。", result);
    case SmtpStage::kStartTls:
      return WithReply("メールサーバーがSTARTTLSを受け付けませんでした。", result);
    case SmtpStage::kLogin:
      return WithReply("認証エラーがありました", result);
    case SmtpStage::kMailFrom:
      // 530 and 553 here are how servers that want a login turn a sender away.
      if (result.reply_code == 530 || result.reply_code == 553)
        return WithReply("認証エラーがありました", result);
      return WithReply("メールサーバーが差出人メールアドレスを受け付けませんでした。", result);
    case SmtpStage::kRecipient:
      return WithReply("メールサーバーが送信先メールアドレスを受け付けませんでした。", result);
    case SmtpStage::kData:
      return WithReply("メールサーバーがメールの送信を受け付けませんでした。", result);
    case SmtpStage::kMessage:
      break;
  }
  return WithReply("メールサーバーがメールを受け付けませんでした。", result);
}

std::string FailureMessage(const MailSettings& settings, const SmtpResult& result,
                           const SmtpTimeouts& timeouts) {
  switch (result.failure) {
    case SmtpFailure::kNone:
      return {};
    case SmtpFailure::kHostNotFound:
      return Format("%sが見つかりません", settings.server.c_str());
    case SmtpFailure::kConnectFailed:
      return "サーバーソケットに接続失敗";
    case SmtpFailure::kTimeout:
      if (!result.connection_made)
        return Format("サーバーソケットに接続失敗\n%d秒以内に応答がありませんでした",
                      Seconds(timeouts.connect_ms));
      return Format("メールサーバーから%d秒以内に応答がありませんでした",
                    Seconds(timeouts.reply_ms));
    case SmtpFailure::kTlsFailed:
      return "メールサーバーとTLSで接続できませんでした\n" + Printable(result.error);
    case SmtpFailure::kCertificate:
      return "メールサーバーの証明書を確認できなかったため、送信しませんでした\n" +
             Printable(result.error);
    case SmtpFailure::kCaFile:
      return Format("CAファイル %s を読み込めません", settings.ca_file.c_str());
    case SmtpFailure::kStartTlsMissing:
      return WithReply(
          "メールサーバーがSTARTTLSに対応していないため、ログインも送信もしませんでした", result);
    case SmtpFailure::kLoginRefused:
      return WithReply("認証エラーがありました", result);
    case SmtpFailure::kRefused:
      return RefusalMessage(result);
    case SmtpFailure::kConnectionLost:
      return "メールサーバーとの接続が切れました";
    case SmtpFailure::kOther:
      break;
  }
  return "メールを送信できませんでした。\n" + Printable(result.error);
}

}  // namespace

ServerAddress ParseServerText(std::string_view server) {
  ServerAddress result{std::string(server), 0};
  int port = 0;
  if (!server.empty() && server.front() == '[') {
    std::size_t close = server.find(']');
    if (close == std::string_view::npos) return result;
    std::string_view rest = server.substr(close + 1);
    if (rest.empty()) return {std::string(server.substr(1, close - 1)), 0};
    if (rest.front() == ':' && IsPort(rest.substr(1), port))
      return {std::string(server.substr(1, close - 1)), port};
    return result;
  }
  std::size_t colon = server.find(':');
  if (colon == std::string_view::npos || server.find(':', colon + 1) != std::string_view::npos)
    return result;
  if (IsPort(server.substr(colon + 1), port)) return {std::string(server.substr(0, colon)), port};
  return result;
}

std::string SecretServerKey(const MailSettings& settings) {
  return ParseServerText(settings.server).host;
}

bool SendMail(const MailSettings& settings, std::string_view subject,
              const std::vector<std::string>& body_lines, Prompter& prompter,
              const SendMailOptions& options) {
  // Everything the user can mend is checked before any connection is made.
  if (settings.server.empty()) {
    prompter.ShowMessage("サーバーアドレスを入力してください。");
    return false;
  }
  if (std::string problem = FindLineBreakInFields(settings, subject); !problem.empty()) {
    prompter.ShowMessage(problem);
    return false;
  }
  if (settings.from_address.empty()) {
    prompter.ShowMessage("差出人メールアドレスを入力してください");
    return false;
  }
  const std::vector<std::string> recipients = SplitAddresses(settings.to_address);
  if (recipients.empty()) {
    prompter.ShowMessage("送信先メールアドレスを入力してください");
    return false;
  }

  if (std::string problem = CaFileProblem(settings); !problem.empty()) {
    prompter.ShowMessage(problem);
    return false;
  }

  const ServerAddress server = ParseServerText(settings.server);
  SmtpRequest request;
  request.host = server.host;
  request.port = settings.port > 0 ? settings.port
                 : server.port > 0 ? server.port
                                   : DefaultMailPort(settings.security);
  request.security = TransportSecurity(settings.security);
  request.ca_file = settings.ca_file;
  request.mail_from = Utf8ToCp932(settings.from_address);
  for (const std::string& to : recipients) request.recipients.push_back(Utf8ToCp932(to));
  request.timeouts = options.timeouts;
  bool no_secret_service = false;
  if (!FindPassword(settings, options, prompter, request.password, no_secret_service)) return false;
  if (!request.password.empty()) request.user = MailLoginName(settings);
  request.message = MailData(settings, subject, body_lines, MakeMailStamp(settings.from_address));

  const SmtpResult result = SendSmtp(request);
  if (result.ok()) return true;
  std::string message = FailureMessage(settings, result, options.timeouts);
  if (no_secret_service) message += std::string("\n\n") + kNoSecretServiceMessage;
  prompter.ShowMessage(message);
  return false;
}

}  // namespace tallyroll
