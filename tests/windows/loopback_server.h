// A small HTTP server on Winsock for the Windows tests: answers GET requests on 127.0.0.1 from
// a table of paths (404 for the rest), one connection at a time.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace tallyroll {

// Serves a fixed table of pages from a thread of its own, so a test can make blocking downloads
// from the same process. The constructor has the socket listening and the port known before it
// starts Serve, so Url is valid at once and early connections wait in the queue. Serve finishes
// one client before it accepts the next, and the destructor ends it by closing the listening
// socket.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stopping_ = true;
    // Wakes a Serve blocked in accept, which then returns INVALID_SOCKET; without it join would
    // wait forever.
    closesocket(listener_);
    thread_.join();
    WSACleanup();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Serve() {
    while (!stopping_) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      std::string request;
      char buffer[4096];
      // A request may arrive in pieces, so reading goes on to the blank line that ends the
      // headers.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, n);
      }
      const std::size_t start = request.find(' ') + 1;
      // In "GET /big HTTP/1.1" start is 4 and the next space is at 8, which gives the four
      // characters "/big".
      const std::string path = request.substr(start, request.find(' ', start) - start);
      const auto page = pages_.find(path);
      const std::string body = page == pages_.end() ? "not here" : page->second;
      const std::string answer =
          std::string(page == pages_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
          body;
      send(client, answer.data(), static_cast<int>(answer.size()), 0);
      shutdown(client, SD_SEND);
      // Reads until the client closes, since closing with unread data can reset the connection and
      // lose the answer.
      while (recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      closesocket(client);
    }
  }

  std::map<std::string, std::string> pages_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tallyroll
