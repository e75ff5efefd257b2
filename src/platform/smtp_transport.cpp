#include "platform/smtp_transport.h"

#include "platform/curl_api.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "platform/curl_easy.h"
#include "platform/smtp_session.h"
#include "platform/socket_wait.h"

namespace tallyroll {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

// What the dialogue has reached, gathered from libcurl's trace of the lines sent and received.
// Only the command word of a sent line is looked at, and nothing between AUTH and the server's
// final answer to it: those lines carry the login.
struct Dialogue {
  SmtpStage stage = SmtpStage::kConnect;
  bool quitting = false;
  bool in_login = false;
  bool tls_started = false;
  int reply_code = 0;
  std::string reply;
  // When the server last said something, or the connection or a command last went out: the
  // reply limit runs from there.
  SmtpSession::Clock::time_point last_activity = SmtpSession::Clock::now();

  void Sent(std::string_view line) {
    last_activity = SmtpSession::Clock::now();
    if (in_login) {  // a login line after a 334: only the answer to come counts
      reply.clear();
      reply_code = 0;
      return;
    }
    std::string verb;
    for (char c : line) {
      if (!std::isalpha(static_cast<unsigned char>(c))) break;
      verb += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (verb == "QUIT") {
      quitting = true;
      return;
    }
    if (verb == "EHLO" || verb == "HELO") {
      stage = SmtpStage::kEhlo;
    } else if (verb == "STARTTLS") {
      stage = SmtpStage::kStartTls;
    } else if (verb == "AUTH") {
      stage = SmtpStage::kLogin;
      in_login = true;
    } else if (verb == "MAIL") {
      stage = SmtpStage::kMailFrom;
    } else if (verb == "RCPT") {
      stage = SmtpStage::kRecipient;
    } else if (verb == "DATA") {
      stage = SmtpStage::kData;
    } else {
      return;
    }
    reply.clear();
    reply_code = 0;
  }

  void Received(std::string_view bytes) {
    last_activity = SmtpSession::Clock::now();
    if (quitting) return;
    if (stage == SmtpStage::kConnect || stage == SmtpStage::kTls) stage = SmtpStage::kGreeting;
    while (!bytes.empty()) {
      std::size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      if (!reply.empty()) reply += '\n';
      reply.append(line.substr(0, 500));
      if (line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
          }))
        reply_code = std::stoi(std::string(line.substr(0, 3)));
    }
    // 334 asks for the next login line; anything else ends the login.
    if (in_login && reply_code != 334) in_login = false;
  }
};

int Trace(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* dialogue = static_cast<Dialogue*>(user);
  const std::string_view bytes(data, size);
  if (type == CURLINFO_HEADER_OUT) dialogue->Sent(bytes);
  if (type == CURLINFO_HEADER_IN) dialogue->Received(bytes);
  // The first bytes of a TLS handshake: the connection stands.
  if (type == CURLINFO_SSL_DATA_OUT && !dialogue->tls_started) {
    dialogue->tls_started = true;
    dialogue->last_activity = SmtpSession::Clock::now();
    if (dialogue->stage == SmtpStage::kConnect) dialogue->stage = SmtpStage::kTls;
  }
  return 0;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* stop = static_cast<const std::function<bool()>*>(user);
  return (*stop && (*stop)()) ? 1 : 0;
}

// The message with every line that starts with a dot given a second one, so that no line of
// the text can end the data early, then the line that does end it.
std::string DotStuffed(const std::string& message) {
  std::string out;
  out.reserve(message.size() + message.size() / 64 + 8);
  bool line_start = true;
  for (char c : message) {
    if (line_start && c == '.') out += '.';
    out += c;
    line_start = c == '\n';
  }
  if (!out.empty() && !line_start) out += "\r\n";
  return out + ".\r\n";
}

// Only characters of host names and addresses: nothing that could carry a user name, a path or
// a second address into the URL.
bool IsHostText(const std::string& host) {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The colon admits IPv6 addresses, and bytes from 0x80 up admit host names written in UTF-8.
    return u >= 0x80 || std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == ':';
  });
}

// The name we give in EHLO: this machine's name when it is a plain host name.
std::string LocalName() {
  if (const std::string text = MachineName(); !text.empty()) {
    if (std::all_of(text.begin(), text.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        }))
      return text;
  }
  return "localhost";
}

SmtpFailure Classify(CURLcode code, const Dialogue& dialogue) {
  switch (code) {
    case CURLE_OK:
      return SmtpFailure::kNone;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_URL_MALFORMAT:
      return SmtpFailure::kHostNotFound;
    case CURLE_COULDNT_CONNECT:
      return SmtpFailure::kConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return SmtpFailure::kTimeout;
    case CURLE_SSL_CONNECT_ERROR:
      return SmtpFailure::kTlsFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
      return SmtpFailure::kCertificate;
    case CURLE_SSL_CACERT_BADFILE:
      return SmtpFailure::kCaFile;
    case CURLE_USE_SSL_FAILED:
      return SmtpFailure::kStartTlsMissing;
    case CURLE_LOGIN_DENIED:
      return SmtpFailure::kLoginRefused;
    case CURLE_ABORTED_BY_CALLBACK:
      return SmtpFailure::kCancelled;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return dialogue.reply_code >= 400 ? SmtpFailure::kRefused : SmtpFailure::kConnectionLost;
    default:
      return SmtpFailure::kOther;
  }
}

int WholeSeconds(long ms) {
  return static_cast<int>(std::max(1L, (ms + 999L) / 1000L));
}

// The mail transaction on the connection libcurl made: MAIL, RCPT for each recipient, DATA,
// the message, and QUIT whatever the server answered.
void Transact(CURL* h, const SmtpRequest& request, SmtpResult& result) {
  SmtpSession session(h, request.stop_requested);
  const int reply_seconds = WholeSeconds(request.timeouts.reply_ms);
  const auto deadline = [&] {
    return SmtpSession::Clock::now() + std::chrono::seconds(reply_seconds);
  };
  const auto fail = [&](SmtpSession::Outcome outcome) {
    switch (outcome) {
      case SmtpSession::Outcome::kTimeout:
        result.failure = SmtpFailure::kTimeout;
        result.waited_seconds = reply_seconds;
        break;
      case SmtpSession::Outcome::kCancelled:
        result.failure = SmtpFailure::kCancelled;
        break;
      case SmtpSession::Outcome::kLost:
      case SmtpSession::Outcome::kOk:
        result.failure = SmtpFailure::kConnectionLost;
        break;
    }
  };
  // One step: the bytes, then a reply of the expected class; false when the step failed.
  const auto step = [&](SmtpStage stage, const std::string& bytes, int expected_class) {
    result.stage = stage;
    SmtpSession::Reply reply;
    SmtpSession::Outcome outcome = session.Send(bytes, deadline());
    if (outcome == SmtpSession::Outcome::kOk) outcome = session.Read(reply, deadline());
    result.reply_code = reply.code;
    result.reply = reply.lines;
    if (outcome != SmtpSession::Outcome::kOk) {
      fail(outcome);
      return false;
    }
    if (reply.code / 100 != expected_class) {
      result.failure = SmtpFailure::kRefused;
      return false;
    }
    return true;
  };

  bool delivered = step(SmtpStage::kMailFrom, "MAIL FROM:<" + request.mail_from + ">\r\n", 2);
  for (std::size_t i = 0; delivered && i < request.recipients.size(); ++i)
    delivered = step(SmtpStage::kRecipient, "RCPT TO:<" + request.recipients[i] + ">\r\n", 2);
  delivered = delivered && step(SmtpStage::kData, "DATA\r\n", 3) &&
              step(SmtpStage::kMessage, DotStuffed(request.message), 2);
  if (delivered) {
    result.failure = SmtpFailure::kNone;
    result.reply_code = 0;
    result.reply.clear();
  }
  // A server that still listens hears the end of the session: after a refusal as after the
  // mail. One that stalled, or a stop, ends without it.
  if (delivered || result.failure == SmtpFailure::kRefused) {
    SmtpSession::Reply bye;
    const auto soon = SmtpSession::Clock::now() + std::chrono::seconds(std::min(reply_seconds, 5));
    if (session.Send("QUIT\r\n", soon) == SmtpSession::Outcome::kOk) session.Read(bye, soon);
  }
}

}  // namespace

SmtpResult SendSmtp(const SmtpRequest& request) {
  SmtpResult result;
  if (!IsHostText(request.host) || request.port < 1 || request.port > 65535) {
    result.failure = SmtpFailure::kHostNotFound;
    return result;
  }
  if (!LoadCurl(&result.error)) {
    result.failure = SmtpFailure::kOther;
    return result;
  }
  GlobalInit();
  CurlEasy easy;
  if (!easy.handle) {
    result.failure = SmtpFailure::kOther;
    result.error = "libcurl could not start";
    return result;
  }
  CURL* h = easy.handle;
  const bool tls = request.security == SmtpSecurity::kTls;
  const std::string host =
      request.host.find(':') != std::string::npos ? "[" + request.host + "]" : request.host;
  const std::string url = std::string(tls ? "smtps://" : "smtp://") + host + ":" +
                          std::to_string(request.port) + "/" + LocalName();

  Dialogue dialogue;
  char error_buffer[CURL_ERROR_SIZE] = {};
  Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  Curl().easy_setopt(h, CURLOPT_PROXY, "");
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // libcurl greets, says EHLO, STARTTLS and the login; the transaction is ours.
  Curl().easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeouts.connect_ms));
  const int reply_seconds = WholeSeconds(request.timeouts.reply_ms);
  Curl().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(reply_seconds));
  if (request.security == SmtpSecurity::kStartTls)
    Curl().easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (request.security != SmtpSecurity::kNone) {
    Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.ca_file.empty()) Curl().easy_setopt(h, CURLOPT_CAINFO, request.ca_file.c_str());
    // The login is given to libcurl only when the connection is encrypted: implicit TLS, or
    // STARTTLS that libcurl must complete before anything else is said.
    if (!request.user.empty()) {
      Curl().easy_setopt(h, CURLOPT_USERNAME, request.user.c_str());
      Curl().easy_setopt(h, CURLOPT_PASSWORD, request.password.c_str());
    }
  }
  Curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);
  Curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, Trace);
  Curl().easy_setopt(h, CURLOPT_DEBUGDATA, &dialogue);
  Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
  Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
  Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &request.stop_requested);

  const auto started = SmtpSession::Clock::now();
  const CURLcode code = Curl().easy_perform(h);
  curl_off_t connect_time = 0;
  Curl().easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connect_time);
  result.failure = Classify(code, dialogue);
  result.stage = dialogue.stage;
  result.tls_started = dialogue.tls_started;
  result.connection_made =
      connect_time > 0 || dialogue.tls_started || dialogue.stage != SmtpStage::kConnect;
  result.reply_code = dialogue.reply_code;
  result.reply = dialogue.reply;
  if (code != CURLE_OK) {
    result.error = error_buffer[0] ? error_buffer : Curl().easy_strerror(code);
    if (result.failure == SmtpFailure::kTimeout) {
      // Until the login is done the connection limit, counted from the start, holds as well as
      // the reply limit: whichever ran out first is the one to name.
      const auto connect_end = started + std::chrono::milliseconds(request.timeouts.connect_ms);
      const auto reply_end = dialogue.last_activity + std::chrono::seconds(reply_seconds);
      result.waited_seconds = connect_end <= reply_end || !result.connection_made
                                  ? WholeSeconds(request.timeouts.connect_ms)
                                  : reply_seconds;
    }
    return result;
  }
  Transact(h, request, result);
  // libcurl would say QUIT again when the handle goes, and wait for its answer: the session has
  // ended already.
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (Curl().easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
      socket != CURL_SOCKET_BAD)
    ShutDownSocket(socket);
  return result;
}

}  // namespace tallyroll
