// One TCP connection to an SMTP server with a time limit on every wait: name resolution,
// connecting, sending and each reply. POSIX sockets, nothing else.
#pragma once

#include <netdb.h>

#include <memory>
#include <string>
#include <string_view>

namespace tallyroll {

struct AddrInfoDeleter {
  void operator()(addrinfo* list) const;
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoDeleter>;

enum class ResolveResult { kOk, kNotFound, kTimeout };
// Resolves a host name or a numeric address (IPv4 or IPv6) for a TCP connection to port.
ResolveResult ResolveHost(const std::string& host, int port, int timeout_ms, AddrInfoList& out);

struct SmtpReply {
  int code = 0;      // the three digits of the last line; 0 when the reply has none
  std::string text;  // every line of the reply without its line end, joined by "\n"
};

enum class SmtpIo { kOk, kTimeout, kClosed };
enum class ConnectResult { kOk, kNoSocket, kFailed, kTimeout };

class SmtpConnection {
 public:
  SmtpConnection() = default;
  ~SmtpConnection();
  SmtpConnection(const SmtpConnection&) = delete;
  SmtpConnection& operator=(const SmtpConnection&) = delete;

  // Tries each address in turn, each within the time limit.
  ConnectResult Connect(const addrinfo* addresses, int timeout_ms);
  SmtpIo Send(std::string_view bytes, int timeout_ms);
  // Reads one whole reply, continuation lines ("250-...") included.
  SmtpIo ReadReply(SmtpReply& reply, int timeout_ms);
  void Close();

 private:
  int fd_ = -1;
  std::string pending_;  // bytes received after the last complete reply
};

}  // namespace tallyroll
