// Downloads one address into a file (libcurl). Pages are always fetched from the server: the
// request asks every cache on the way not to answer from a stored copy.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tallyroll {

struct DownloadOptions {
  long connect_timeout_ms = 10000;  // to open the connection
  long total_timeout_ms = 60000;    // for the whole transfer
  // A transfer that receives no byte for this long fails (a server that accepts and stalls);
  // 0 for no such limit.
  long stall_timeout_s = 15;
  std::string ca_file;  // a PEM bundle of the authorities to trust; empty: the system's
  long long max_bytes = 16ll << 20;  // a larger answer fails
  bool https_only = false;           // refuse plain HTTP, also on redirects
  // A point in time no transfer may run past (the deadline of a whole run of downloads).
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // Asked while the transfer runs; true aborts it.
  std::function<bool()> stop_requested;
};

struct DownloadResult {
  int code = 0;       // 0 on success; the transfer's error code or kDownload* else
  long status = 0;    // HTTP status of the last answer, 0 when none arrived
  std::string error;  // a short description for logs and the command line; never shown in boxes
  bool ok() const { return code == 0; }
  // True when a server answered (with any status): the host is reachable.
  bool answered() const { return status != 0; }
};

// The code of a transfer that completed with an HTTP status other than 200.
inline constexpr int kDownloadHttpStatus = 1000;
// The code of a redirect to an address the first address's trust rule refuses.
inline constexpr int kDownloadUntrustedRedirect = 1001;
// The code of a transfer stopped by `stop_requested` or by the deadline.
inline constexpr int kDownloadStopped = 1002;
inline constexpr int kDownloadDeadline = 1003;
// The code of an answer larger than the size cap.
inline constexpr int kDownloadTooLarge = 1004;
// The code of a server whose certificate cannot be verified (or of an unreadable `ca_file`).
inline constexpr int kDownloadCertificate = 1005;
// The code of a connection not made within its limit, or of an answer that stalled.
inline constexpr int kDownloadTimedOut = 1006;

// Deletes `path`, then downloads `url` (http or https) into it. Any failure, including a status
// other than 200, a stalled or cut-off transfer and an answer over the size cap, leaves no file
// at `path`. Redirects are followed (at most 5), each one only to an address that passes the
// first address's rule: HTTPS, or plain HTTP on the very same loopback host and port as the
// first address (never plain HTTP with `https_only`).
DownloadResult DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadOptions& options = {});

// True for an http or https address whose host is 127.0.0.1, ::1 or localhost.
bool IsLoopbackUrl(const std::string& url);

// True when a redirect from `from` to `to` may be followed (the rule above).
bool IsTrustedRedirect(const std::string& from, const std::string& to, bool https_only);

// The User-Agent of every request: the program's name and version.
std::string UserAgent();

}  // namespace tallyroll
