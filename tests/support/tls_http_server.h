// A real HTTPS server on 127.0.0.1 for tests (tls_http_server.py): a private authority made
// for it signs its certificate, so a client trusts it only when given ca_file(). Serves the
// files of one folder; started by the constructor, stopped by the destructor.
#pragma once

#include <string>

#include "support/python_server.h"

namespace tallyroll {

class TlsHttpServer {
 public:
  explicit TlsHttpServer(const std::string& root_folder);

  bool ok() const { return server_.running(); }
  const std::string& error() const { return server_.error(); }
  std::string ca_file() const { return server_.folder() + "/ca.pem"; }
  std::string Url(const std::string& path) const;  // "https://127.0.0.1:PORT" + path

 private:
  PythonServer server_{"tls"};
};

}  // namespace tallyroll
