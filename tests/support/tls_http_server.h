// A real HTTPS server on 127.0.0.1 for tests (tls_http_server.py): a private authority made
// for it signs its certificate, so a client trusts it only when given ca_file(). Serves the
// files of one folder; started by the constructor, stopped by the destructor.
#pragma once

#include <string>

namespace tallyroll {

class TlsHttpServer {
 public:
  explicit TlsHttpServer(const std::string& root_folder);
  ~TlsHttpServer();
  TlsHttpServer(const TlsHttpServer&) = delete;
  TlsHttpServer& operator=(const TlsHttpServer&) = delete;

  bool ok() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  std::string ca_file() const { return folder_ + "/ca.pem"; }
  std::string Url(const std::string& path) const;  // "https://127.0.0.1:PORT" + path

 private:
  void Stop();

  std::string folder_;
  std::string error_;
  int port_ = 0;
  int pid_ = -1;
  int stdin_pipe_ = -1;
};

}  // namespace tallyroll
