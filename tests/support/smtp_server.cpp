/*
 * Turns a test's choice of behaviour and TLS kind into command-line words for a Python SMTP
 * script, and reads back what the script left behind. The script's store folder is the only
 * channel for results: messages and the session log are read from disk on each call, so a later
 * call can return more than an earlier one.
 */
#include "support/smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

namespace tallyroll {
namespace {

namespace fs = std::filesystem;

const char* ModeName(SmtpTestServer::Mode mode) {
  switch (mode) {
    case SmtpTestServer::Mode::kAccept:
      return "accept";
    case SmtpTestServer::Mode::kRefuseMail:
      return "refuse-mail";
    case SmtpTestServer::Mode::kAuth553:
      return "auth-553";
    case SmtpTestServer::Mode::kRefuseRcpt:
      return "refuse-rcpt";
    case SmtpTestServer::Mode::kRefuseData:
      return "refuse-data";
    case SmtpTestServer::Mode::kRefuseMessage:
      return "refuse-message";
    case SmtpTestServer::Mode::kStallData:
      return "stall-data";
    case SmtpTestServer::Mode::kStallGreeting:
      return "stall-greeting";
    case SmtpTestServer::Mode::kCloseGreeting:
      return "close-greeting";
    case SmtpTestServer::Mode::kMultilineHelo:
      return "multiline-helo";
  }
  // The switch has no default, so this line only catches a value outside the enumerators.
  return "accept";
}

const char* TlsName(SmtpTestServer::Tls tls) {
  switch (tls) {
    case SmtpTestServer::Tls::kStartTls:
      return "starttls";
    case SmtpTestServer::Tls::kImplicit:
      return "implicit";
    case SmtpTestServer::Tls::kNone:
      break;
  }
  return "none";
}

}  // namespace

SmtpTestServer::SmtpTestServer(Mode mode, Tls tls, const std::string& login,
                               const std::string& mechanism) {
  // The member server_ is built before this body runs, so its folder can already be passed as the
  // store.
  server_.Start("smtp_server.py",
                {"--store", server_.folder(), "--mode", ModeName(mode), "--tls", TlsName(tls),
                 "--login", login, "--login-mechanism", mechanism},
                std::chrono::seconds(15), true);
}

std::string SmtpTestServer::address() const {
  return "127.0.0.1:" + std::to_string(server_.port());
}

std::vector<std::string> SmtpTestServer::Messages() const {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error_code overload, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(server_.folder(), ec)) {
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  }
  // Directory iteration has no guaranteed order; sorting by path makes the result repeatable.
  std::sort(files.begin(), files.end());
  std::vector<std::string> messages;
  for (const fs::path& file : files) messages.push_back(ReadWholeFile(file.string()));
  return messages;
}

std::vector<std::string> SmtpTestServer::SessionLog() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadWholeFile(server_.folder() + "/session.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int SmtpTestServer::UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system pick a free port, which getsockname then reports in network byte order:
  // bytes 0x1F 0x90 become 8080. A failed step leaves the result 0.
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace tallyroll
