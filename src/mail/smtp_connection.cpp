/*
 * Resolves a server name, connects and exchanges bytes with the server, holding its waits to
 * deadlines. The address list from ResolveHost feeds Connect, which leaves a non-blocking socket
 * in fd_ for Send and ReadReply. Bytes received beyond one reply stay in pending_ for the next
 * ReadReply, and Close drops them with the socket. Lookups that outlive their deadline move to a
 * process-wide list, which the next ResolveHost sweeps.
 */
#include "mail/smtp_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <vector>

namespace tallyroll {
namespace {

using Clock = std::chrono::steady_clock;

// A reply longer than this is not an SMTP server talking.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;

int MillisecondsLeft(Clock::time_point deadline) {
  // Truncates to whole milliseconds, so 1.9 ms left counts as 1 and 0.9 ms as 0. A passed deadline
  // also gives 0, never a negative value, which poll would take as waiting forever.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until fd is ready for events or the deadline passes; false on timeout.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  while (true) {
    pollfd p{fd, events, 0};
    int rc = poll(&p, 1, MillisecondsLeft(deadline));
    if (rc > 0) return true;
    if (rc == 0) return false;
    if (errno != EINTR) return true;  // let the following call report the error
  }
}

// A resolution that ran out of time may still be running inside the C library; its request
// must stay alive until it finishes. Such requests are kept here and freed once they are done.
struct PendingLookup {
  // request points at host, service and hints, so they live in one heap object; moving the
  // unique_ptr into the list leaves their addresses unchanged.
  std::string host;
  std::string service;
  addrinfo hints{};
  gaicb request{};
};
std::vector<std::unique_ptr<PendingLookup>>& AbandonedLookups() {
  static std::vector<std::unique_ptr<PendingLookup>> lookups;
  return lookups;
}

void FreeFinishedLookups() {
  auto& lookups = AbandonedLookups();
  for (auto it = lookups.begin(); it != lookups.end();) {
    if (gai_error(&(*it)->request) != EAI_INPROGRESS) {
      if ((*it)->request.ar_result) freeaddrinfo((*it)->request.ar_result);
      it = lookups.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void AddrInfoDeleter::operator()(addrinfo* list) const {
  if (list) freeaddrinfo(list);
}

ResolveResult ResolveHost(const std::string& host, int port, int timeout_ms, AddrInfoList& out) {
  FreeFinishedLookups();
  auto lookup = std::make_unique<PendingLookup>();
  lookup->host = host;
  lookup->service = std::to_string(port);
  lookup->hints.ai_family = AF_UNSPEC;
  lookup->hints.ai_socktype = SOCK_STREAM;
  lookup->hints.ai_flags = AI_NUMERICSERV;

  // Numeric addresses need no lookup.
  addrinfo numeric_hints = lookup->hints;
  numeric_hints.ai_flags |= AI_NUMERICHOST;
  addrinfo* list = nullptr;
  // AI_NUMERICHOST forbids name lookups, so for a name this call fails without waiting and the
  // timed path below takes over.
  if (getaddrinfo(host.c_str(), lookup->service.c_str(), &numeric_hints, &list) == 0) {
    out.reset(list);
    return ResolveResult::kOk;
  }

  lookup->request.ar_name = lookup->host.c_str();
  lookup->request.ar_service = lookup->service.c_str();
  lookup->request.ar_request = &lookup->hints;
  gaicb* requests[] = {&lookup->request};
  if (getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0) return ResolveResult::kNotFound;

  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (gai_error(&lookup->request) == EAI_INPROGRESS) {
    int left = MillisecondsLeft(deadline);
    if (left <= 0) {
      // Only a cancelled request may be destroyed here; one still running, or finished in the
      // meantime, goes to the list, where its result is freed later.
      if (gai_cancel(&lookup->request) != EAI_CANCELED)
        AbandonedLookups().push_back(std::move(lookup));
      return ResolveResult::kTimeout;
    }
    // 2500 ms left becomes 2 s and 500000000 ns. The result of gai_suspend is not needed, since
    // the loop checks the request and the clock again after any wakeup.
    timespec wait{left / 1000, (left % 1000) * 1000000L};
    const gaicb* waiting[] = {&lookup->request};
    gai_suspend(waiting, 1, &wait);
  }
  if (gai_error(&lookup->request) != 0) {
    if (lookup->request.ar_result) freeaddrinfo(lookup->request.ar_result);
    return ResolveResult::kNotFound;
  }
  out.reset(lookup->request.ar_result);
  return out ? ResolveResult::kOk : ResolveResult::kNotFound;
}

SmtpConnection::~SmtpConnection() {
  Close();
}

void SmtpConnection::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
}

// The time limit starts anew for each address, so three silent ones at 15000 ms take up to 45
// seconds. A timeout outranks a refusal in the result whatever their order; kNoSocket remains only
// when no address got a socket.
ConnectResult SmtpConnection::Connect(const addrinfo* addresses, int timeout_ms) {
  Close();
  ConnectResult result = ConnectResult::kNoSocket;
  for (const addrinfo* a = addresses; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    int rc = connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
      if (!WaitFor(fd, POLLOUT, deadline)) {
        close(fd);
        result = ConnectResult::kTimeout;
        continue;
      }
      // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
      int error = 0;
      socklen_t len = sizeof error;
      rc = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0 ? 0 : -1;
    }
    if (rc == 0) {
      fd_ = fd;
      return ConnectResult::kOk;
    }
    close(fd);
    if (result != ConnectResult::kTimeout) result = ConnectResult::kFailed;
  }
  return result;
}

// One deadline covers all of bytes, however many partial sends it takes. After kTimeout a part may
// already have gone out.
SmtpIo SmtpConnection::Send(std::string_view bytes, int timeout_ms) {
  if (fd_ < 0) return SmtpIo::kClosed;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!bytes.empty()) {
    ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd_, POLLOUT, deadline)) return SmtpIo::kTimeout;
      continue;
    }
    return SmtpIo::kClosed;
  }
  return SmtpIo::kOk;
}

SmtpIo SmtpConnection::ReadReply(SmtpReply& reply, int timeout_ms) {
  reply = SmtpReply{};
  if (fd_ < 0) return SmtpIo::kClosed;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::size_t taken = 0;  // bytes of pending_ already split into lines
  while (true) {
    // Take every complete line; the reply ends with a line whose code is not followed by '-'.
    std::size_t end;
    while ((end = pending_.find("\r\n", taken)) != std::string::npos) {
      std::string line = pending_.substr(taken, end - taken);
      taken = end + 2;
      if (!reply.text.empty()) reply.text += '\n';
      reply.text += line;
      const bool has_code = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                            std::isdigit(static_cast<unsigned char>(line[1])) &&
                            std::isdigit(static_cast<unsigned char>(line[2]));
      // "250-a" continues the reply, while "250 b" or a bare "250" ends it with code 250; a line
      // such as "25" has no code and ends it with 0.
      if (!has_code || line.size() == 3 || line[3] != '-') {
        reply.code = has_code ? std::stoi(line.substr(0, 3)) : 0;
        // Earlier lines stay in pending_ until the reply is complete, so a call after a timeout
        // reads it again from its first line.
        pending_.erase(0, taken);
        return SmtpIo::kOk;
      }
    }
    if (pending_.size() > kMaxReplyBytes) {
      reply.text = pending_.substr(0, 512);
      pending_.clear();
      return SmtpIo::kOk;  // code 0: not a reply
    }
    if (!WaitFor(fd_, POLLIN, deadline)) return SmtpIo::kTimeout;
    char buffer[1024];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return SmtpIo::kClosed;
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      return SmtpIo::kClosed;
    }
  }
}

}  // namespace tallyroll
