// A real SMTP server on 127.0.0.1 for tests: tests/support/smtp_server.py (aiosmtpd) run as a
// child process on a free port. It stores the raw bytes of every accepted message and logs the
// command lines it received; on request it refuses a step or stalls, so tests can drive the
// failure paths. Starting waits until the port accepts; the destructor stops the server.
#pragma once

#include <string>
#include <vector>

#include "support/python_server.h"

namespace tallyroll {

class SmtpTestServer {
 public:
  enum class Mode {
    kAccept,         // a well-behaved server
    kRefuseMail,     // 550 to MAIL FROM
    kAuth553,        // 553 to MAIL FROM
    kRefuseRcpt,     // 550 to RCPT TO
    kRefuseData,     // 554 to the DATA command
    kRefuseMessage,  // 554 after the end of the message data
    kStallData,      // never answers the end of the message data
    kStallGreeting,  // accepts and never says anything
    kCloseGreeting,  // accepts and closes at once
    kMultilineHelo,  // answers HELO with two reply lines, otherwise accepts
  };

  enum class Tls {
    kNone,      // plain SMTP, no STARTTLS offered
    kStartTls,  // STARTTLS offered and required before a mail
    kImplicit,  // TLS from the first byte
  };

  // With TLS the server has a fresh self-signed certificate for 127.0.0.1 (ca_file()). A login
  // "user:password" is then required before a mail; mechanism "LOGIN" offers AUTH LOGIN only
  // (else PLAIN and LOGIN).
  explicit SmtpTestServer(Mode mode = Mode::kAccept, Tls tls = Tls::kNone,
                          const std::string& login = "", const std::string& mechanism = "");

  bool running() const { return server_.running(); }
  const std::string& error() const { return server_.error(); }  // why it did not start
  int port() const { return server_.port(); }
  std::string address() const;  // "127.0.0.1:<port>", as a server text
  std::string ca_file() const { return server_.folder() + "/cert.pem"; }

  // Raw bytes (between DATA and the final dot, dot-stuffing removed) of each accepted message.
  std::vector<std::string> Messages() const;
  // The command lines received, in order: "HELO x" or "EHLO x", "STARTTLS", "AUTH PLAIN" (the
  // mechanism only), "MAIL FROM:<a>", "RCPT TO:<b>", "DATA", "QUIT".
  std::vector<std::string> SessionLog() const;

  void Stop() { server_.Stop(); }

  // A port on 127.0.0.1 where nothing listens (bound once, then released).
  static int UnusedPort();

 private:
  PythonServer server_{"smtp"};
};

}  // namespace tallyroll
