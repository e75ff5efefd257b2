/*
 * Answers HTTP requests on a background thread, either with files from a folder or with a scripted
 * fault chosen per path. The constructor binds the socket and starts Run, which accepts one client
 * at a time and hands it to Serve; Serve reads the head, records the request, looks up its mode
 * and answers. The test's thread sets modes and reads the recorded requests while this goes on, so
 * both sides take mutex_ for that data. Waits are sliced so that the destructor's stop flag is
 * noticed soon.
 */
#include "support/http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tallyroll {
namespace {

// Bounds the whole request head, not each read, so a client sending a byte at a time cannot
// stretch it.
constexpr int kRequestWaitMs = 5000;
constexpr int kStallLimitMs = 30000;  // a stalled answer ends by itself after this long
// Waits on a socket are cut into slices of this length, after each of which a stop is seen.
constexpr int kSliceMs = 20;

// The few socket calls that differ between Winsock and POSIX.
#ifdef _WIN32
using Fd = SOCKET;
constexpr int kNoSignal = 0;
void CloseSocket(std::intptr_t fd) {
  ::closesocket(static_cast<Fd>(fd));
}
int PollOne(std::intptr_t fd, int ms) {
  WSAPOLLFD p{static_cast<Fd>(fd), POLLRDNORM, 0};
  return ::WSAPoll(&p, 1, ms);
}
#else
using Fd = int;
// Without this flag, sending to a client that has hung up would raise SIGPIPE and by default end
// the test process; with it, send just fails.
constexpr int kNoSignal = MSG_NOSIGNAL;
void CloseSocket(std::intptr_t fd) {
  ::close(static_cast<Fd>(fd));
}
int PollOne(std::intptr_t fd, int ms) {
  pollfd p{static_cast<Fd>(fd), POLLIN, 0};
  const int n = ::poll(&p, 1, ms);
  // An interrupted poll counts as an empty slice, so callers loop and check their stop flag and
  // deadline again.
  return n < 0 && errno == EINTR ? 0 : n;
}
#endif

Fd Native(std::intptr_t fd) {
  return static_cast<Fd>(fd);
}

// Until the socket can be read (1), `ms` passed (0) or `stopping` is set (0), or an error (-1).
int WaitReadable(std::intptr_t fd, long long ms, const std::atomic<bool>& stopping) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return 0;
    // With 50 ms left this polls for about 20, 20 and then 10 ms, looking at the stop flag between
    // slices.
    const int n = PollOne(fd, static_cast<int>(std::min<long long>(left, kSliceMs)));
    // A closed connection can also count as readable, so the caller needs recv to tell data from
    // an end.
    if (n != 0) return n;
  }
  return 0;
}

// Repeats send until all bytes are taken, as one call may accept only part of them. An error ends
// it quietly, because a client that gives up midway is a normal case in these tests.
void SendAll(std::intptr_t fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n =
        ::send(Native(fd), bytes.data() + done, static_cast<int>(bytes.size() - done), kNoSignal);
#ifndef _WIN32
    if (n < 0 && errno == EINTR) continue;
#endif
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Ends with the blank line that closes the head, so a body can be appended directly. The length is
// whatever the caller states, which lets some modes promise more than they send.
std::string Header(int status, const char* reason, std::size_t length) {
  std::ostringstream out;
  out << "HTTP/1.1 " << status << ' ' << reason << "\r\n"
      << "Content-Type: text/html\r\n"
      << "Content-Length: " << length << "\r\n"
      << "Connection: close\r\n\r\n";
  return out.str();
}

}  // namespace

TestHttpServer::TestHttpServer(std::string root_folder, const std::string& address_text)
    : root_(std::move(root_folder)), address_(address_text) {
#ifdef _WIN32
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup");
  const Fd listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener == INVALID_SOCKET) throw std::runtime_error("socket");
#else
  const Fd listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw std::runtime_error("socket");
#endif
  listener_ = static_cast<std::intptr_t>(listener);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, address_.c_str(), &address.sin_addr) != 1) {
    CloseSocket(listener_);
    throw std::runtime_error("not an IPv4 address: " + address_);
  }
  // Port 0 makes the system choose a free port; getsockname below reads back which one it was.
  address.sin_port = 0;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0) {
    CloseSocket(listener_);
    throw std::runtime_error("bind/listen on " + address_);
  }
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, since Run uses the listener and the other members at once.
  thread_ = std::thread([this] { Run(); });
}

// The order matters: the flag lets Run and any wait inside Serve end, the join makes sure nobody
// still polls the listener, and only then is it closed.
TestHttpServer::~TestHttpServer() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  CloseSocket(listener_);
#ifdef _WIN32
  ::WSACleanup();
#endif
}

std::string TestHttpServer::host() const {
  return address_ + ":" + std::to_string(port_);
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://" + host() + path;
}

void TestHttpServer::SetMode(const std::string& path, Mode mode) {
  std::lock_guard lock(mutex_);
  modes_[path] = mode;
}

// Mode and target change under one lock, so a request cannot find the redirect mode set here
// before its location is stored.
void TestHttpServer::SetRedirect(const std::string& path, const std::string& location) {
  std::lock_guard lock(mutex_);
  modes_[path] = Mode::kRedirect;
  redirects_[path] = location;
}

void TestHttpServer::SetDefaultMode(Mode mode) {
  std::lock_guard lock(mutex_);
  default_mode_ = mode;
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> TestHttpServer::requested_paths() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  for (const Request& r : requests_) paths.push_back(r.path);
  return paths;
}

// Looks up the exact request path, query included; a path without an entry gets the default mode.
TestHttpServer::Mode TestHttpServer::ModeFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = modes_.find(path);
  return it == modes_.end() ? default_mode_ : it->second;
}

// Clients are served in turn on this thread. While one is held in a stall, further connections
// wait in the listen backlog until it leaves or the stall limit passes.
void TestHttpServer::Run() {
  while (!stopping_) {
    const int ready = PollOne(listener_, kSliceMs);
    if (ready < 0) return;
    if (ready == 0) continue;
#ifdef _WIN32
    const Fd client = ::accept(Native(listener_), nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
#else
    const Fd client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
#endif
    Serve(static_cast<std::intptr_t>(client));
    CloseSocket(static_cast<std::intptr_t>(client));
  }
}

// Waits until the client closes, the server stops or `ms` passed. True when the client is gone.
bool TestHttpServer::WaitWhileOpen(std::intptr_t client, int ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    const int ready = WaitReadable(client, left, stopping_);
    if (ready < 0) return true;
    if (ready == 0) return false;
    // Bytes that still arrive are read and dropped; otherwise the socket would stay readable and
    // the client's close would go unseen behind them.
    char buffer[256];
    if (::recv(Native(client), buffer, sizeof buffer, 0) <= 0) return true;
  }
  return false;
}

void TestHttpServer::Serve(std::intptr_t client) {
  // Read the request head.
  std::string head;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestWaitMs);
  // Stops at the blank line or once 64 KiB have come in; in the second case, without a blank line,
  // the whole text is parsed as the head.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || stopping_) return;
    if (WaitReadable(client, left, stopping_) <= 0) return;
    char buffer[4096];
    const auto n = ::recv(Native(client), buffer, sizeof buffer, 0);
    // A client that leaves before its head is complete gets no answer and no entry in requests_.
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }

  Request request;
  std::istringstream lines(head.substr(0, head.find("\r\n\r\n")));
  std::string line;
  std::getline(lines, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream first(line);
  std::string version;
  first >> request.method >> request.path >> version;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    // For a value of spaces only, find_first_not_of returns npos and the erase empties it.
    value.erase(0, value.find_first_not_of(' '));
    // Lower-case keys make lookups independent of the client's spelling; a repeated header keeps
    // its last value.
    request.headers[Lower(line.substr(0, colon))] = value;
  }
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer goes out, so a test that has received the answer finds the
    // request in the list.
    requests_.push_back(request);
  }

  // Only the file lookup drops the query: "/a.csv?x=1" reads the file "/a.csv", but its mode is
  // the one set for "/a.csv?x=1".
  std::string path = request.path.substr(0, request.path.find('?'));
  switch (ModeFor(request.path)) {
    case Mode::kServe: {
      std::string body;
      bool found = false;
      // A path containing ".." is answered with 404, which keeps lookups from climbing above the
      // root folder.
      if (path.find("..") == std::string::npos) {
        std::ifstream in(root_ + path, std::ios::binary);
        if (in) {
          std::ostringstream all;
          all << in.rdbuf();
          body = all.str();
          found = true;
        }
      }
      if (found) {
        SendAll(client, Header(200, "OK", body.size()) + body);
      } else {
        const std::string missing = "<html><body>Not Found</body></html>";
        SendAll(client, Header(404, "Not Found", missing.size()) + missing);
      }
      return;
    }
    case Mode::kStall:
      // The length promises 100000 bytes but only a few follow, so the client keeps waiting for
      // the rest.
      SendAll(client, Header(200, "OK", 100000) + "<?xml version=\"1.0\"?>\n<html>");
      WaitWhileOpen(client, kStallLimitMs);
      return;
    case Mode::kCloseEarly:
      // The same false length as in a stall, but the connection is shut down at once, so the
      // client sees the body cut short.
      SendAll(client, Header(200, "OK", 100000) + "<?xml version=\"1.0\"?>\n<html><body>");
#ifdef _WIN32
      ::shutdown(Native(client), SD_BOTH);
#else
      ::shutdown(Native(client), SHUT_RDWR);
#endif
      return;
    case Mode::kNotFound: {
      const std::string body = "<html><body>Not Found</body></html>";
      SendAll(client, Header(404, "Not Found", body.size()) + body);
      return;
    }
    case Mode::kNotXml: {
      // Not well-formed XML: the nbsp entity is not predefined there, and the BR, BODY and HTML
      // elements are left open.
      const std::string body =
          "<HTML><BODY><TABLE><TR><TD class=\"txtAC vAM\">&nbsp;<BR></TD></TABLE></BODY>\n";
      SendAll(client, Header(200, "OK", body.size()) + body);
      return;
    }
    case Mode::kSilent:
      // The request has been read and recorded; the client sees an open connection with no status
      // line.
      WaitWhileOpen(client, kStallLimitMs);
      return;
    case Mode::kForbidden: {
      const std::string body = "<html><body>Forbidden</body></html>";
      SendAll(client, Header(403, "Forbidden", body.size()) + body);
      return;
    }
    case Mode::kRedirect: {
      std::string location;
      {
        std::lock_guard lock(mutex_);
        // A path put in redirect mode through SetMode alone has no entry here and gets an empty
        // location.
        location = redirects_[request.path];
      }
      const std::string body = "<html><body>Moved</body></html>";
      std::string head = Header(302, "Found", body.size());
      // The head ends in two CR LF pairs. Inserting before the last one puts Location after the
      // Connection line and keeps the closing blank line.
      head.insert(head.size() - 2, "Location: " + location + "\r\n");
      SendAll(client, head + body);
      return;
    }
    case Mode::kServerError: {
      const std::string body = "<html><body>Error</body></html>";
      SendAll(client, Header(500, "Internal Server Error", body.size()) + body);
      return;
    }
  }
}

}  // namespace tallyroll
