// Downloads one address into a file (libcurl). Pages are always fetched from the server: the
// request asks every cache on the way not to answer from a stored copy.
#pragma once

#include <string>

namespace tallyroll {

struct DownloadOptions {
  long connect_timeout_ms = 15000;   // to open the connection
  long total_timeout_ms = 60000;     // for the whole transfer
  long long max_bytes = 16ll << 20;  // a larger answer fails
  bool https_only = false;           // refuse plain HTTP, also on redirects
};

struct DownloadResult {
  int code = 0;       // 0 on success; the transfer's error code or kDownloadHttpStatus else
  long status = 0;    // HTTP status of the last answer, 0 when none arrived
  std::string error;  // a short description for logs and the command line; never shown in boxes
  bool ok() const { return code == 0; }
};

// The code of a transfer that completed with an HTTP status other than 200.
inline constexpr int kDownloadHttpStatus = 1000;

// Deletes `path`, then downloads `url` (http or https) into it. Any failure, including a status
// other than 200, a stalled or cut-off transfer and an answer over the size cap, leaves no file
// at `path`.
DownloadResult DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadOptions& options = {});

// True for an http or https address whose host is 127.0.0.1, ::1 or localhost.
bool IsLoopbackUrl(const std::string& url);

}  // namespace tallyroll
