/*
 * Sends one message in a single libcurl transfer and reports how far the SMTP dialogue got.
 * SendSmtp checks host and port, sets the options and runs the transfer, during which libcurl
 * calls ReadMessage for the message bytes and Trace for the lines exchanged. Trace feeds a
 * Dialogue that tracks the current stage and its latest reply. Afterwards Classify combines
 * libcurl's code with that reply into an SmtpFailure, and the stage and reply are copied into the
 * result.
 */
#include "platform/smtp_transport.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/curl_easy.h"

namespace tallyroll {
namespace {

void GlobalInit() {
  // libcurl's global setup has to precede the first easy handle; call_once makes concurrent first
  // senders wait until it is done.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the dialogue has reached, gathered from libcurl's trace of the lines sent and received.
// Only the command word of a sent line is looked at, and nothing between AUTH and the server's
// final answer to it: those lines carry the login.
struct Dialogue {
  SmtpStage stage = SmtpStage::kConnect;
  bool quitting = false;
  bool in_login = false;
  int reply_code = 0;
  std::string reply;

  void Sent(std::string_view line) {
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
      // Freezes stage and reply: after a 550 to RCPT, the server's 221 to QUIT must not replace
      // the 550 that explains the failure.
      quitting = true;
      return;
    }
    if (verb == "EHLO" || verb == "HELO") {
      stage = SmtpStage::kEhlo;
    } else if (verb == "STARTTLS") {
      stage = SmtpStage::kStartTls;
    } else if (verb == "AUTH") {
      stage = SmtpStage::kLogin;
      // Stays set across 334 prompts, so login lines are not parsed as commands; a final 235 or
      // 535 clears it in Received.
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
    // The old answer belongs to the previous step. If the connection drops before a new one comes,
    // reply_code is 0 and not, say, the 250 that MAIL received.
    reply.clear();
    reply_code = 0;
  }

  void SentData() {
    // The message can go out in several chunks. Only the first one resets the reply, so an answer
    // that arrives between chunks is kept.
    if (stage == SmtpStage::kMessage) return;
    stage = SmtpStage::kMessage;
    reply.clear();
    reply_code = 0;
  }

  void Received(std::string_view bytes) {
    if (quitting) return;
    // The server speaks first in SMTP, so bytes that arrive before a command was sent are its
    // greeting.
    if (stage == SmtpStage::kConnect) stage = SmtpStage::kGreeting;
    while (!bytes.empty()) {
      std::size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) continue;
      // Collects multi-line replies: "250-SIZE" and "250 HELP" become one text with a line break
      // between them, and reply_code is 250. A line without three leading digits is kept in the
      // text but leaves the code alone.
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
  // The trace data is not zero-terminated, so its length must travel with it.
  const std::string_view bytes(data, size);
  if (type == CURLINFO_HEADER_OUT) dialogue->Sent(bytes);
  if (type == CURLINFO_HEADER_IN) dialogue->Received(bytes);
  if (type == CURLINFO_DATA_OUT) dialogue->SentData();
  return 0;
}

struct Source {
  const std::string* bytes;
  std::size_t offset = 0;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
  auto* source = static_cast<Source*>(user);
  // Bounded by both the buffer and what is left: with a 16384-byte buffer, a 20000-byte message
  // goes out as 16384, then 3616; a further call returns 0, which libcurl reads as the end of the
  // upload.
  const std::size_t n = std::min(size * count, source->bytes->size() - source->offset);
  std::copy_n(source->bytes->data() + source->offset, n, buffer);
  source->offset += n;
  return n;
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
  char name[256] = {};
  // The last byte stays zero because gethostname need not terminate a name it had to cut.
  if (gethostname(name, sizeof name - 1) == 0 && name[0]) {
    std::string text(name);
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
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      // libcurl's code alone can't tell a refusal from a broken connection, so the last reply
      // decides: 550 gives kRefused, while 250 or 0 (no answer yet) gives kConnectionLost.
      return dialogue.reply_code >= 400 ? SmtpFailure::kRefused : SmtpFailure::kConnectionLost;
    default:
      return SmtpFailure::kOther;
  }
}

}  // namespace

SmtpResult SendSmtp(const SmtpRequest& request) {
  SmtpResult result;
  // Checked before the URL is built from these values. A port left at its default of 0 ends here
  // too, reported as kHostNotFound.
  if (!IsHostText(request.host) || request.port < 1 || request.port > 65535) {
    result.failure = SmtpFailure::kHostNotFound;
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
  // Brackets separate an IPv6 address from the port: "::1" with port 25 becomes "[::1]:25".
  const std::string host =
      request.host.find(':') != std::string::npos ? "[" + request.host + "]" : request.host;
  // libcurl takes the path part of an SMTP URL as the name to give in EHLO, hence LocalName at the
  // end.
  const std::string url = std::string(tls ? "smtps://" : "smtp://") + host + ":" +
                          std::to_string(request.port) + "/" + LocalName();
  const std::string from = "<" + request.mail_from + ">";
  for (const std::string& to : request.recipients)
    easy.list = curl_slist_append(easy.list, ("<" + to + ">").c_str());

  Dialogue dialogue;
  Source source{&request.message};
  char error_buffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
  // its other threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeouts.connect_ms));
  // Rounds up to whole seconds, at least one: 1500 ms becomes 2 and 0 becomes 1. The overall
  // ceiling builds on this; the default timeouts give 15000 + 20 * 30 * 1000 = 615000 ms.
  const long reply_seconds = std::max(1L, (request.timeouts.reply_ms + 999L) / 1000L);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, reply_seconds);
  // A ceiling for the whole dialogue, far above what a working server needs.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(request.timeouts.connect_ms) + 20L * reply_seconds * 1000L);
  // CURLUSESSL_ALL makes the transfer fail when STARTTLS can't be had, instead of going on in
  // plain text; Classify reports that as kStartTlsMissing.
  if (request.security == SmtpSecurity::kStartTls)
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  // With kNone this block is skipped, so a user and password in the request are ignored and the
  // message goes out without a login.
  if (request.security != SmtpSecurity::kNone) {
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host we connect to.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, request.ca_file.c_str());
    // The login is given to libcurl only when the connection is encrypted: implicit TLS, or
    // STARTTLS that libcurl must complete before anything else is said.
    if (!request.user.empty()) {
      curl_easy_setopt(h, CURLOPT_USERNAME, request.user.c_str());
      curl_easy_setopt(h, CURLOPT_PASSWORD, request.password.c_str());
    }
  }
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, easy.list);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.message.size()));
  curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadMessage);
  curl_easy_setopt(h, CURLOPT_READDATA, &source);
  // libcurl calls the debug function only in verbose mode. Without it the Dialogue would stay at
  // kConnect with no reply, and refusals would be reported as lost connections.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Trace);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &dialogue);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);

  const CURLcode code = curl_easy_perform(h);
  curl_off_t connect_time = 0;
  curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connect_time);
  result.failure = Classify(code, dialogue);
  result.stage = dialogue.stage;
  // Either sign is enough. If implicit TLS fails in its handshake, no SMTP line has been traced
  // and the stage is still kConnect, but the connect time already shows that the server was
  // reached.
  result.connection_made = connect_time > 0 || dialogue.stage != SmtpStage::kConnect;
  result.reply_code = dialogue.reply_code;
  result.reply = dialogue.reply;
  // libcurl may leave the buffer empty on failure; the general text for the code then stands in.
  if (code != CURLE_OK) result.error = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
  return result;
}

}  // namespace tallyroll
