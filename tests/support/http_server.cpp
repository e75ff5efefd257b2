/*
 * Runs a small HTTP server on its own thread so that a client can be tried against good, broken
 * and hanging answers. The constructor binds a free port and starts Run, which accepts one
 * connection at a time and hands it to Serve; Serve reads the request head, records it and answers
 * by the mode set for that path. Modes, redirects and recorded requests are shared with the test
 * thread under mutex_. A pipe polled beside the sockets lets the destructor end waits.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tallyroll {
namespace {

constexpr int kRequestWaitMs = 5000;
constexpr int kStallLimitMs = 30000;  // a stalled answer ends by itself after this long

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a client that
// hung up into an error instead of a SIGPIPE that would by default end the test process; the rest
// is then dropped.
void SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// length is the announced size, which the stalled and cut-off answers set far above what they
// send.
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
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, address_.c_str(), &address.sin_addr) != 1) {
    ::close(listener_);
    throw std::runtime_error("not an IPv4 address: " + address_);
  }
  // Port 0 lets the system pick a free port, and getsockname reads back which one it was.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    ::close(listener_);
    throw std::runtime_error("bind/listen on " + address_);
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    ::close(listener_);
    throw std::runtime_error("pipe");
  }
  // Started last, because Run uses the listener and the pipe at once. Each failure above closes
  // the listener itself, since the destructor does not run when this constructor throws.
  thread_ = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer() {
  // The byte is never read from the pipe, so it stays readable and ends whichever poll comes next
  // as well as the current one. The descriptors are closed after the join, when the thread can no
  // longer use them.
  stopping_ = true;
  (void)!::write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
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

// Both maps change under one lock, so the server cannot see the new redirect mode without its
// location.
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

TestHttpServer::Mode TestHttpServer::ModeFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = modes_.find(path);
  return it == modes_.end() ? default_mode_ : it->second;
}

// Clients are served in turn, so a stalled one keeps later connections waiting until it is
// finished.
void TestHttpServer::Run() {
  while (!stopping_) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Serve(client);
    ::close(client);
  }
}

// Waits until the client closes, the server stops or `ms` passed. True when the client is gone.
bool TestHttpServer::WaitWhileOpen(int client, int ms) const {
  // A fixed deadline, so that arriving bytes or interrupted polls do not extend the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) return true;
    if (fds[1].revents) return false;
    if (fds[0].revents) {
      char buffer[256];
      // Zero means the client closed and a negative result an error; any bytes received are thrown
      // away.
      if (::recv(client, buffer, sizeof buffer, 0) <= 0) return true;
    }
  }
  return false;
}

void TestHttpServer::Serve(int client) {
  // Read the request head.
  std::string head;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestWaitMs);
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    // A head that is not complete in time is neither recorded nor answered.
    if (left <= 0 || stopping_) return;
    pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left)) <= 0 || fds[1].revents) return;
    char buffer[4096];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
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
    // For a value of spaces alone the search gives npos, and erase then clears the whole value.
    value.erase(0, value.find_first_not_of(' '));
    request.headers[Lower(line.substr(0, colon))] = value;
  }
  {
    // Recorded before the answer goes out, so a test that has its answer finds the request in the
    // list.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }

  // The mode is looked up with the query string, the file without it: /a?x=1 uses the mode set for
  // /a?x=1 but opens /a under root_.
  std::string path = request.path.substr(0, request.path.find('?'));
  switch (ModeFor(request.path)) {
    case Mode::kServe: {
      std::string body;
      bool found = false;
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
      // 100000 bytes are announced and only a few sent, so the client is left waiting until it
      // gives up, the server stops or kStallLimitMs has passed.
      SendAll(client, Header(200, "OK", 100000) + "<?xml version=\"1.0\"?>\n<html>");
      WaitWhileOpen(client, kStallLimitMs);
      return;
    case Mode::kCloseEarly:
      SendAll(client, Header(200, "OK", 100000) + "<?xml version=\"1.0\"?>\n<html><body>");
      ::shutdown(client, SHUT_RDWR);
      return;
    case Mode::kNotFound: {
      const std::string body = "<html><body>Not Found</body></html>";
      SendAll(client, Header(404, "Not Found", body.size()) + body);
      return;
    }
    case Mode::kNotXml: {
      const std::string body =
          "<HTML><BODY><TABLE><TR><TD class=\"txtAC vAM\">&nbsp;<BR></TD></TABLE></BODY>\n";
      SendAll(client, Header(200, "OK", body.size()) + body);
      return;
    }
    case Mode::kSilent:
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
        location = redirects_[request.path];
      }
      const std::string body = "<html><body>Moved</body></html>";
      std::string head = Header(302, "Found", body.size());
      // The head ends in two CRLF pairs; inserting two bytes before the end puts Location after
      // the last header line and ahead of the blank line.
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
