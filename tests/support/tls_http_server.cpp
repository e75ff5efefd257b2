/*
 * Launches the Python HTTPS script with a folder to serve, and builds URLs from the port it got.
 */
#include "support/tls_http_server.h"

#include <chrono>

namespace tallyroll {

TlsHttpServer::TlsHttpServer(const std::string& root_folder) {
  server_.Start("tls_http_server.py", {"--root", root_folder, "--store", server_.folder()},
                std::chrono::seconds(30), false);
}

std::string TlsHttpServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(server_.port()) + path;
}

}  // namespace tallyroll
