#include "mail/smtp_client.h"

#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>

#include "mail/mail_message.h"
#include "mail/smtp_connection.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

constexpr int kDefaultPort = 25;
// The mail has been accepted by then; a slow answer to QUIT need not hold the user long.
constexpr int kQuitReplyMs = 5000;

int Seconds(int ms) {
  return std::max(1, (ms + 999) / 1000);
}

// A server reply fit for a message box: printable ASCII only, and not too long.
std::string Printable(const std::string& reply) {
  std::string out;
  for (char c : reply) {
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

int ServicePort(Prompter& prompter) {
  if (const servent* entry = getservbyname("mail", "tcp")) return ntohs(entry->s_port);
  prompter.ShowMessage("ポート指定がされていないので、デフォルトを使います");
  return kDefaultPort;
}

// One SMTP session; every failure shows its message and ends the session.
class Session {
 public:
  Session(Prompter& prompter, const SmtpTimeouts& timeouts)
      : prompter_(prompter), timeouts_(timeouts) {}

  SmtpConnection& connection() { return connection_; }

  // Reads a reply and checks its first digit; false (after the message) otherwise.
  bool Expect(char first_digit, const char* refusal) {
    SmtpReply reply;
    if (!Read(reply)) return false;
    if (reply.code / 100 == first_digit - '0') return true;
    Refused(refusal, reply);
    return false;
  }

  // Reads a reply; false (after the message) when none came.
  bool Read(SmtpReply& reply) { return Done(connection_.ReadReply(reply, timeouts_.reply_ms)); }

  bool Command(const std::string& line) { return Done(connection_.Send(line, timeouts_.reply_ms)); }

  // True when the exchange went through; otherwise tells the user why it did not.
  bool Done(SmtpIo outcome) {
    switch (outcome) {
      case SmtpIo::kOk:
        return true;
      case SmtpIo::kTimeout:
        TimedOut();
        return false;
      case SmtpIo::kClosed:
        Lost();
        return false;
    }
    return false;
  }

  // The server said no: show why (with its reply, unless told not to), then end politely.
  void Refused(const char* refusal, const SmtpReply& reply, bool with_reply = true) {
    prompter_.ShowMessage(with_reply ? std::string(refusal) + "\n" + Printable(reply.text)
                                     : std::string(refusal));
    Quit();
  }

  void Quit() {
    if (connection_.Send("QUIT\r\n", timeouts_.reply_ms) == SmtpIo::kOk) {
      SmtpReply ignored;
      connection_.ReadReply(ignored, std::min(timeouts_.reply_ms, kQuitReplyMs));
    }
    connection_.Close();
  }

 private:
  void TimedOut() {
    prompter_.ShowMessage(
        Format("メールサーバーから%d秒以内に応答がありませんでした", Seconds(timeouts_.reply_ms)));
    connection_.Close();
  }

  void Lost() {
    prompter_.ShowMessage("メールサーバーとの接続が切れました");
    connection_.Close();
  }

  Prompter& prompter_;
  SmtpTimeouts timeouts_;
  SmtpConnection connection_;
};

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

bool SendMail(const MailSettings& settings, std::string_view subject,
              const std::vector<std::string>& body_lines, Prompter& prompter,
              const SmtpTimeouts& timeouts) {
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
  if (settings.to_address.empty()) {
    prompter.ShowMessage("送信先メールアドレスを入力してください");
    return false;
  }
  const std::string data = MailData(settings, subject, body_lines);

  const ServerAddress server = ParseServerText(settings.server);
  AddrInfoList addresses;
  // The lookup needs a port; the real one is filled in below, as the user may be told about it.
  if (ResolveHost(server.host, server.port ? server.port : kDefaultPort, timeouts.connect_ms,
                  addresses) != ResolveResult::kOk) {
    prompter.ShowMessage(Format("%sが見つかりません", settings.server.c_str()));
    return false;
  }
  const int port = server.port ? server.port : ServicePort(prompter);
  for (addrinfo* a = addresses.get(); a; a = a->ai_next) {
    if (a->ai_family == AF_INET)
      reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_port = htons(static_cast<uint16_t>(port));
    if (a->ai_family == AF_INET6)
      reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_port = htons(static_cast<uint16_t>(port));
  }

  Session session(prompter, timeouts);
  switch (session.connection().Connect(addresses.get(), timeouts.connect_ms)) {
    case ConnectResult::kOk:
      break;
    case ConnectResult::kNoSocket:
      prompter.ShowMessage("ソケットをオープンできません");
      return false;
    case ConnectResult::kFailed:
      prompter.ShowMessage("サーバーソケットに接続失敗");
      return false;
    case ConnectResult::kTimeout:
      prompter.ShowMessage(Format("サーバーソケットに接続失敗\n%d秒以内に応答がありませんでした",
                                  Seconds(timeouts.connect_ms)));
      return false;
  }

  if (!session.Expect('2', "メールサーバーが接続を受け付けませんでした。")) return false;
  if (!session.Command("HELO " + Utf8ToCp932(server.host) + "\r\n") ||
      !session.Expect('2', "メールサーバーがHELOを受け付けませんでした。"))
    return false;

  if (!session.Command("MAIL FROM:<" + Utf8ToCp932(settings.from_address) + ">\r\n")) return false;
  SmtpReply reply;
  if (!session.Read(reply)) return false;
  if (reply.code / 100 != 2) {
    // 553 here is how servers that want a login turn a sender away.
    session.Refused(reply.code == 553
                        ? "認証エラーがありました"
                        : "メールサーバーが差出人メールアドレスを受け付けませんでした。",
                    reply, reply.code != 553);
    return false;
  }
  if (!session.Command("RCPT TO:<" + Utf8ToCp932(settings.to_address) + ">\r\n") ||
      !session.Expect('2', "メールサーバーが送信先メールアドレスを受け付けませんでした。"))
    return false;
  if (!session.Command("DATA\r\n") ||
      !session.Expect('3', "メールサーバーがメールの送信を受け付けませんでした。"))
    return false;
  if (!session.Command(data) ||
      !session.Expect('2', "メールサーバーがメールを受け付けませんでした。"))
    return false;
  session.Quit();
  return true;
}

}  // namespace tallyroll
