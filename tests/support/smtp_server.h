// A real SMTP server on 127.0.0.1 for tests: tests/support/smtp_server.py (aiosmtpd) run as a
// child process on a free port. It stores the raw bytes of every accepted message and logs the
// command lines it received; on request it refuses a step or stalls, so tests can drive the
// failure paths. Starting waits until the port accepts; the destructor stops the server.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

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

  explicit SmtpTestServer(Mode mode = Mode::kAccept);
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }  // why it did not start
  int port() const { return port_; }
  std::string address() const;  // "127.0.0.1:<port>", as a server text

  // Raw bytes (between DATA and the final dot, dot-stuffing removed) of each accepted message.
  std::vector<std::string> Messages() const;
  // The command lines received, in order: "HELO x", "MAIL FROM:<a>", "RCPT TO:<b>", "DATA",
  // "QUIT".
  std::vector<std::string> SessionLog() const;

  void Stop();

  // A port on 127.0.0.1 where nothing listens (bound once, then released).
  static int UnusedPort();

 private:
  std::string folder_;
  std::string error_;
  pid_t pid_ = -1;
  int stdin_pipe_ = -1;
  int port_ = 0;
};

}  // namespace tallyroll
