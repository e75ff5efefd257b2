/*
 * Turns the outcome of a failed SMTP dialogue into Japanese text for the user. The failure kind
 * picks a cause, an optional detail and optional advice; a refusal by the server is judged further
 * by stage, reply code and reply wording. The parts are then joined with a line naming server,
 * port and step, and empty parts are left out. A missing host and a cancelled sending return early
 * with a text of their own, without that line.
 */
#include "mail/mail_failure.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>

#include "platform/text.h"

namespace tallyroll {
namespace {

// Shared by the failures that a wrong pairing of port and encryption can cause, such as starting
// TLS at once on a port where the server first speaks in plain text.
constexpr char kCheckPortAndSecurity[] =
    "サーバーアドレス、ポート、暗号化の方式の組み合わせを確かめてください"
    "（ふつうは STARTTLS でポート587、SSL/TLS でポート465です）。";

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

// The stage alone does not tell whether the connection was made: in kConnect, connection_made
// separates a failed connection from waiting for the greeting. kMessage leaves the switch for the
// return at the end.
std::string StepName(const SmtpResult& result) {
  switch (result.stage) {
    case SmtpStage::kConnect:
      return result.connection_made ? "最初の応答（グリーティング）の待機" : "接続";
    case SmtpStage::kTls:
      return "TLS での暗号化の開始";
    case SmtpStage::kGreeting:
      return "最初の応答（グリーティング）";
    case SmtpStage::kEhlo:
      return "EHLO";
    case SmtpStage::kStartTls:
      return "STARTTLS";
    case SmtpStage::kLogin:
      return "ログイン（AUTH）";
    case SmtpStage::kMailFrom:
      return "差出人の指定（MAIL FROM）";
    case SmtpStage::kRecipient:
      return "送信先の指定（RCPT TO）";
    case SmtpStage::kData:
      return "本文の送信開始（DATA）";
    case SmtpStage::kMessage:
      break;
  }
  return "本文の送信";
}

// Ignores the case of the reply only, so `word` must be given in upper case.
bool Mentions(const std::string& reply, std::string_view word) {
  std::string upper = reply;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find(word) != std::string::npos;
}

// The cause of a refusal, and what to do about it.
std::pair<std::string, std::string> Refusal(const MailSettings& settings,
                                            const SmtpResult& result) {
  // "530 5.7.0 Must issue a STARTTLS command first": the server wants encryption. Only a
  // transaction refused that way counts; a refusal of STARTTLS itself is another matter.
  const bool in_transaction = result.stage == SmtpStage::kMailFrom ||
                              result.stage == SmtpStage::kRecipient ||
                              result.stage == SmtpStage::kData;
  // Has to come before the test for 530 below: the reply quoted above carries that code too, and
  // would otherwise be explained as a missing login.
  if (in_transaction && Mentions(result.reply, "STARTTLS"))
    return {"メールサーバーが暗号化（STARTTLS）を求めたため、送信できませんでした",
            "暗号化の方式を STARTTLS（ポート587）か SSL/TLS（ポート465）にしてください。"};
  // 553 counts as a wish for a login only at MAIL FROM. At RCPT TO it falls through to the switch
  // and is explained as a refused recipient address.
  const bool login_wanted = result.reply_code == 530 ||
                            (result.stage == SmtpStage::kMailFrom && result.reply_code == 553);
  if (login_wanted &&
      (result.stage == SmtpStage::kMailFrom || result.stage == SmtpStage::kRecipient)) {
    // Without encryption the advice names the encryption setting first, then the login name and
    // password; otherwise it names only those two.
    return {"認証エラーがありました",
            settings.security == MailSecurity::kNone
                ? "このサーバーはログインを求めています。暗号化の方式を STARTTLS か SSL/TLS にし、"
                  "ログイン名とパスワードを設定してください。"
                : "ログイン名とパスワードを設定してください。"};
  }
  // Refusals not explained by the reply are told by the step they hit. An empty second string
  // means there is no advice, and the message then ends without that line.
  switch (result.stage) {
    case SmtpStage::kConnect:
    case SmtpStage::kTls:
    case SmtpStage::kGreeting:
      return {"メールサーバーが接続を受け付けませんでした。", kCheckPortAndSecurity};
    case SmtpStage::kEhlo:
      return {"メールサーバーがEHLOを受け付けませんでした。", ""};
    case SmtpStage::kStartTls:
      return {"メールサーバーがSTARTTLSを受け付けませんでした。", ""};
    case SmtpStage::kLogin:
      return {"認証エラーがありました", "ログイン名とパスワードを確かめてください。"};
    case SmtpStage::kMailFrom:
      return {"メールサーバーが差出人メールアドレスを受け付けませんでした。",
              "差出人メールアドレスが、このサーバーで使えるものか確かめてください。"};
    case SmtpStage::kRecipient:
      return {"メールサーバーが送信先メールアドレスを受け付けませんでした。",
              "送信先メールアドレスを確かめてください。"};
    case SmtpStage::kData:
      return {"メールサーバーがメールの送信を受け付けませんでした。", ""};
    case SmtpStage::kMessage:
      break;
  }
  return {"メールサーバーがメールを受け付けませんでした。", ""};
}

}  // namespace

// `settings` supplies the names the user typed, such as the server and the CA file, while
// `request` supplies the host and port shown in the common line. The result is empty only for
// kNone.
std::string MailFailureMessage(const MailSettings& settings, const SmtpRequest& request,
                               const SmtpResult& result) {
  std::string cause;
  std::string detail;  // the server's reply or the library's text
  std::string advice;
  switch (result.failure) {
    case SmtpFailure::kNone:
      return {};
    case SmtpFailure::kHostNotFound:
      return Format("%sが見つかりません\nメール設定のサーバーアドレスを確かめてください。",
                    settings.server.c_str());
    case SmtpFailure::kConnectFailed:
      cause = "サーバーソケットに接続失敗";
      detail = result.error;
      advice = kCheckPortAndSecurity;
      break;
    case SmtpFailure::kTimeout:
      // How far the dialogue got decides the wording: no connection yet, no answer during TLS, or
      // silence later on.
      if (!result.connection_made) {
        cause = Format("サーバーソケットに接続失敗\n%d秒以内に接続できませんでした",
                       result.waited_seconds);
        advice = kCheckPortAndSecurity;
      } else if (result.stage == SmtpStage::kTls) {
        cause = Format("メールサーバーから%d秒以内にTLSの応答がありませんでした",
                       result.waited_seconds);
        advice = kCheckPortAndSecurity;
      } else {
        cause = Format("メールサーバーから%d秒以内に応答がありませんでした", result.waited_seconds);
        // Connected but no greeting: a port that expects TLS from the start stays silent towards a
        // client waiting in plain text, so port and encryption are worth checking. At later steps
        // the server has already spoken, and no advice is given.
        if (result.stage == SmtpStage::kConnect) advice = kCheckPortAndSecurity;
      }
      break;
    case SmtpFailure::kTlsFailed:
      cause = "メールサーバーとTLSで接続できませんでした";
      detail = result.error;
      advice = kCheckPortAndSecurity;
      break;
    case SmtpFailure::kCertificate:
      cause = "メールサーバーの証明書を確認できなかったため、送信しませんでした";
      detail = result.error;
      advice =
          "サーバー名が証明書のとおりか確かめてください。独自の認証局の証明書を使うサーバーでは、"
          "メール設定の証明書ファイルにその認証局の証明書を指定してください。";
      break;
    case SmtpFailure::kCaFile:
      cause = Format("CAファイル %s を読み込めません", settings.ca_file.c_str());
      advice = "メール設定の証明書ファイルを確かめてください。";
      break;
    case SmtpFailure::kStartTlsMissing:
      cause = "メールサーバーがSTARTTLSに対応していないため、ログインも送信もしませんでした";
      detail = result.reply;
      advice = kCheckPortAndSecurity;
      break;
    case SmtpFailure::kLoginRefused:
      cause = "認証エラーがありました";
      detail = result.reply;
      advice = "ログイン名とパスワードを確かめてください。";
      break;
    case SmtpFailure::kRefused:
      // The pair fills cause and advice together; the reply is still shown as detail, so the user
      // also sees the server's own words.
      std::tie(cause, advice) = Refusal(settings, result);
      detail = result.reply;
      break;
    case SmtpFailure::kConnectionLost:
      cause = "メールサーバーとの接続が切れました";
      // As with a timeout, a connection lost before the greeting points to the port or the
      // encryption.
      if (result.stage == SmtpStage::kConnect) advice = kCheckPortAndSecurity;
      break;
    case SmtpFailure::kCancelled:
      return "メールの送信を中止しました。";
    case SmtpFailure::kOther:
      cause = "メールを送信できませんでした。";
      detail = result.error;
      break;
  }
  // An IPv6 address holds colons itself, so it is bracketed to keep the port apart: "::1" with
  // port 25 reads [::1]:25.
  const std::string host =
      request.host.find(':') != std::string::npos ? "[" + request.host + "]" : request.host;
  std::string message =
      cause + "\n" +
      Format("サーバー: %s:%d　手順: %s", host.c_str(), request.port, StepName(result).c_str());
  // Only the detail goes through Printable, as it comes from the server or the library. The
  // Japanese cause and advice would turn into question marks there.
  if (!detail.empty()) message += "\n" + Printable(detail);
  if (!advice.empty()) message += "\n" + advice;
  return message;
}

}  // namespace tallyroll
