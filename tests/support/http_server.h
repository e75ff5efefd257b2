// A real HTTP/1.1 server on 127.0.0.1 for tests: serves the files of one folder on a free port
// and can be told to misbehave per path. Started by the constructor, stopped by the destructor;
// no request can keep it (or the test) waiting for long.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tallyroll {

class TestHttpServer {
 public:
  enum class Mode {
    kServe,        // the file under the root folder, 404 when there is none
    kStall,        // headers and a little of the body, then silence until the client gives up
    kCloseEarly,   // promises more bytes than it sends, then closes the connection
    kNotFound,     // 404 with a small body
    kNotXml,       // 200 with an HTML page that no XML parser accepts
    kServerError,  // 500
    kForbidden,    // 403, as the bank answers for a file not yet published
    kRedirect,     // 302 to the address SetRedirect gave
    kSilent,       // reads the request and never answers, until the client gives up
  };

  struct Request {
    std::string method;
    std::string path;                            // as requested, with the query
    std::map<std::string, std::string> headers;  // names lower case
  };

  // Listens on `address` (any 127.x.y.z) at a free port.
  explicit TestHttpServer(std::string root_folder, const std::string& address = "127.0.0.1");
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string host() const;                        // "127.0.0.1:PORT"
  std::string Url(const std::string& path) const;  // "http://127.0.0.1:PORT" + path

  // Behaviour for one path; SetDefaultMode for every path without its own.
  void SetMode(const std::string& path, Mode mode);
  void SetDefaultMode(Mode mode);
  // Answers requests of `path` with a 302 to `location`.
  void SetRedirect(const std::string& path, const std::string& location);

  std::vector<Request> requests() const;
  std::vector<std::string> requested_paths() const;

 private:
  void Run();
  void Serve(std::intptr_t client);
  Mode ModeFor(const std::string& path) const;
  bool WaitWhileOpen(std::intptr_t client, int ms) const;

  std::string root_;
  std::string address_;
  std::map<std::string, std::string> redirects_;
  std::intptr_t listener_ = -1;  // a socket descriptor, or a SOCKET on Windows
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Mode> modes_;
  Mode default_mode_ = Mode::kServe;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace tallyroll
