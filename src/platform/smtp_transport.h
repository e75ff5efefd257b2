// Hands one finished message to an SMTP server: libcurl makes the connection (plain SMTP,
// STARTTLS that is required, never a fall-back to plain text, or implicit TLS, certificates
// always verified) and the optional login, which is only ever sent over TLS; the mail
// transaction itself (one recipient command per address) and the QUIT that ends every session
// the server answered, a refused one too, are said here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tallyroll {

enum class SmtpSecurity { kStartTls, kTls, kNone };

struct SmtpTimeouts {
  int connect_ms = 15000;  // name resolution and the connection
  int reply_ms = 30000;    // each reply of the server (whole seconds, at least one)
};

struct SmtpRequest {
  std::string host;  // name or address; an IPv6 address without brackets
  int port = 0;
  SmtpSecurity security = SmtpSecurity::kStartTls;
  std::string user;      // empty: no login
  std::string password;  // used only with a user and a TLS connection
  std::string ca_file;   // empty: the system's CA certificates
  std::string mail_from;
  std::vector<std::string> recipients;
  std::string
      message;  // header and body with CR LF line ends, neither dot-stuffed nor ended by "."
  SmtpTimeouts timeouts;
  // Asked now and then while the dialogue waits; true ends it with kCancelled.
  std::function<bool()> stop_requested;
};

// The step of the dialogue a failure happened in.
enum class SmtpStage {
  kConnect,   // the connection, and with connection_made the wait for the greeting
  kTls,       // the handshake of implicit TLS
  kGreeting,  // the greeting (a refusal in it)
  kEhlo,
  kStartTls,
  kLogin,
  kMailFrom,
  kRecipient,
  kData,
  kMessage
};

enum class SmtpFailure {
  kNone,
  kHostNotFound,
  kConnectFailed,
  kTimeout,          // connection_made tells whether the connection had been opened
  kTlsFailed,        // the TLS handshake failed
  kCertificate,      // the server's certificate was refused
  kCaFile,           // the CA file could not be read
  kStartTlsMissing,  // the server offers no STARTTLS (or refused it)
  kLoginRefused,
  kRefused,  // the server answered the step with an error reply
  kConnectionLost,
  kCancelled,  // stop_requested said so
  kOther,
};

struct SmtpResult {
  SmtpFailure failure = SmtpFailure::kNone;
  SmtpStage stage = SmtpStage::kConnect;
  bool connection_made = false;
  int reply_code = 0;        // the last reply of the failing step, 0 when none came
  std::string reply;         // its lines, joined by "\n"; never holds what the client sent
  std::string error;         // libcurl's description, for the cases without a reply
  bool tls_started = false;  // a TLS handshake had begun (so the connection had been made)
  int waited_seconds = 0;    // with kTimeout: the limit that ran out
  bool ok() const { return failure == SmtpFailure::kNone; }
};

SmtpResult SendSmtp(const SmtpRequest& request);

}  // namespace tallyroll
