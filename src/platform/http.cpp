/*
 * Downloads a URL into a file through libcurl, one request per redirect hop. DownloadToFile loads
 * and initialises the library, then loops over PerformOnce, which writes one answer to a fresh
 * file and hands back the target of a redirect; the loop tests that target before it goes on. The
 * write and progress callbacks can only abort a transfer, not say why, so they leave flags in
 * structs on PerformOnce's stack, which it reads afterwards to choose the result code.
 */
#include "platform/http.h"

#include "platform/curl_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/curl_easy.h"
#include "platform/fileio.h"

#ifndef TALLYROLL_VERSION
#error "TALLYROLL_VERSION is set by the build"
#endif

namespace tallyroll {
namespace {

void GlobalInit() {
  // Downloads may start on several threads: one runs the initialisation and the others wait until
  // it is done.
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::FILE* file = nullptr;
  long long written = 0;
  long long max_bytes = 0;
  bool over_cap = false;
  bool write_failed = false;
};

// libcurl calls this for each piece of the body and fails the transfer when the return value
// differs from the bytes offered. Both aborts look the same to it, so the flags tell the size cap
// from a failed write.
size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  // Tested before writing, so the file never grows past the cap, even when the server announced no
  // length: with max_bytes 100 and 90 written, a piece of 10 passes and one of 11 aborts.
  if (sink->written + static_cast<long long>(bytes) > sink->max_bytes) {
    sink->over_cap = true;
    return 0;  // aborts the transfer
  }
  if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
    sink->write_failed = true;
    return 0;
  }
  sink->written += static_cast<long long>(bytes);
  return bytes;
}

// Loopback hosts never go through a proxy; the user's own no_proxy list is kept.
std::string NoProxyList() {
  std::string list;
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) {
      list = value;
      break;
    }
  }
  if (!list.empty()) list += ",";
  return list + "localhost,127.0.0.1,::1";
}

struct UrlParts {
  std::string scheme, host, port;
};

// Gives nullopt when libcurl cannot be loaded, the URL does not parse or one of the three parts
// cannot be had.
std::optional<UrlParts> SplitUrl(const std::string& url) {
  if (!LoadCurl()) return std::nullopt;
  CURLU* parsed = Curl().url();
  if (!parsed) return std::nullopt;
  std::optional<UrlParts> parts;
  if (Curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        Curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        Curl().url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      parts = UrlParts{scheme, host, port};
    }
    // libcurl allocated these strings, so it must free them; a part that was not reached is still
    // null, which curl_free accepts.
    Curl().free(scheme);
    Curl().free(host);
    Curl().free(port);
  }
  Curl().url_cleanup(parsed);
  return parts;
}

// The URL parser returns an IPv6 host with its brackets, hence "[::1]".
bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

struct StopCheck {
  const DownloadOptions* options = nullptr;
  bool stopped = false;
  bool past_deadline = false;
};

// libcurl calls this repeatedly during a transfer, also while no data arrives; a nonzero return
// aborts it. The stop request is asked first, so it wins when the deadline has passed too.
int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* check = static_cast<StopCheck*>(user);
  if (check->options->stop_requested && check->options->stop_requested()) {
    check->stopped = true;
    return 1;
  }
  if (check->options->deadline && std::chrono::steady_clock::now() >= *check->options->deadline) {
    check->past_deadline = true;
    return 1;
  }
  return 0;
}

// CURLE_SSL_CACERT_BADFILE stands for a CA file that cannot be read; the others concern the
// server's certificate.
bool IsCertificateFailure(CURLcode code) {
  return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
         code == CURLE_SSL_ISSUER_ERROR || code == CURLE_SSL_INVALIDCERTSTATUS ||
         code == CURLE_SSL_PINNEDPUBKEYNOTMATCH;
}

bool IsRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request of `url` into `path` (created anew); fills `result` and, for a redirect,
// `location`.
void PerformOnce(const std::string& url, const std::string& path, const DownloadOptions& options,
                 DownloadResult& result, std::string& location) {
  // The status and error of the previous hop must not survive into this one, and an empty location
  // tells the caller that there is nothing to follow.
  result = {};
  location.clear();
  CurlEasy easy;
  if (!easy.handle) {
    result.code = CURLE_FAILED_INIT;
    result.error = easy.api ? "cannot start a transfer" : easy.load_error;
    return;
  }
  long connect_ms = options.connect_timeout_ms;
  long total_ms = options.total_timeout_ms;
  if (options.deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          *options.deadline - std::chrono::steady_clock::now())
                          .count();
    // libcurl does not read a timeout of 0 as "at once" but as no limit or its default, so a spent
    // deadline has to end here.
    if (left <= 0) {
      result.code = kDownloadDeadline;
      result.error = "the time for the whole run is over";
      return;
    }
    // The shorter limit applies: with 12000 ms left, a total of 60000 becomes 12000 while a
    // connect limit of 10000 stays.
    connect_ms = std::min<long>(connect_ms, static_cast<long>(left));
    total_ms = std::min<long>(total_ms, static_cast<long>(left));
  }
  Sink sink;
  sink.max_bytes = options.max_bytes;
  // Created new at its name: a link left there is removed, never followed.
  sink.file = CreateFreshFile(path);
  if (!sink.file) {
    result.code = CURLE_WRITE_ERROR;
    result.error = "cannot create " + path;
    return;
  }
  StopCheck stop{&options};

  char error_buffer[CURL_ERROR_SIZE] = {};
  const char* protocols = options.https_only ? "https" : "http,https";
  const std::string no_proxy = NoProxyList();
  const std::string user_agent = UserAgent();
  easy.list = Curl().slist_append(easy.list, "Cache-Control: no-cache");
  easy.list = Curl().slist_append(easy.list, "Pragma: no-cache");
  CURL* h = easy.handle;
  Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
  Curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  // Redirects are followed by DownloadToFile, which checks every hop.
  Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // libcurl keeps the pointer and does not copy the list, so it must live until the transfer is
  // over.
  Curl().easy_setopt(h, CURLOPT_HTTPHEADER, easy.list);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(h, CURLOPT_NOPROXY, no_proxy.c_str());
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, total_ms);
  // Less than 1 byte per second over this many seconds counts as a stall and ends as
  // CURLE_OPERATION_TIMEDOUT.
  if (options.stall_timeout_s > 0) {
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.stall_timeout_s);
  }
  if (!options.ca_file.empty()) Curl().easy_setopt(h, CURLOPT_CAINFO, options.ca_file.c_str());
  Curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteToSink);
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // The progress callback is off by default; without this CheckStop would not be called.
  Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckStop);
  Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &stop);
  Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
  Curl().easy_setopt(h, CURLOPT_USERAGENT, user_agent.c_str());

  const CURLcode code = Curl().easy_perform(h);
  Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  // fclose writes out what is still buffered, so a full disk may show only here.
  const bool closed = std::fclose(sink.file) == 0;

  if (code != CURLE_OK) {
    result.code = code;
    // The order matters: the callbacks' flags come before libcurl's code, which for their aborts
    // names only a general callback or write failure.
    if (stop.stopped) {
      result.code = kDownloadStopped;
      result.error = "stopped";
    } else if (stop.past_deadline ||
               (options.deadline && *options.deadline - std::chrono::steady_clock::now() <
                                        std::chrono::milliseconds(20))) {
      // The transfer's own time limit was cut to the deadline and may have fired first, a
      // moment before it.
      result.code = kDownloadDeadline;
      result.error = "the time for the whole run is over";
    } else if (sink.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
      result.code = kDownloadTooLarge;
      result.error = "the answer is larger than the size cap";
    } else if (IsCertificateFailure(code)) {
      result.code = kDownloadCertificate;
      result.error = error_buffer[0] ? error_buffer : Curl().easy_strerror(code);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      result.code = kDownloadTimedOut;
      result.error = error_buffer[0] ? error_buffer : Curl().easy_strerror(code);
    } else {
      // Other failures, such as an unknown host, keep libcurl's own code set above.
      result.error = error_buffer[0] ? error_buffer : Curl().easy_strerror(code);
    }
  } else if (IsRedirectStatus(result.status)) {
    char* target = nullptr;
    // libcurl gives the absolute address even when the server sent a relative one. The string
    // belongs to the handle, so it is copied. Without a target, location stays empty and the
    // redirect ends as an HTTP status failure.
    if (Curl().easy_getinfo(h, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target) {
      location = target;
    }
    result.code = kDownloadHttpStatus;
    result.error = "HTTP status " + std::to_string(result.status);
  } else if (result.status != 200) {
    result.code = kDownloadHttpStatus;
    result.error = "HTTP status " + std::to_string(result.status);
  } else if (!closed || sink.write_failed) {
    result.code = CURLE_WRITE_ERROR;
    result.error = "cannot write " + path;
  }
}

constexpr int kMaxRedirects = 5;

}  // namespace

std::string UserAgent() {
  return std::string("Tallyroll/") + TALLYROLL_VERSION;
}

bool IsTrustedRedirect(const std::string& from, const std::string& to, bool https_only) {
  const std::optional<UrlParts> a = SplitUrl(from);
  const std::optional<UrlParts> b = SplitUrl(to);
  if (!a || !b) return false;
  if (b->scheme == "https") return true;
  if (https_only || b->scheme != "http") return false;
  return IsLoopbackHost(a->host) && a->host == b->host && a->port == b->port;
}

DownloadResult DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadOptions& options) {
  DownloadResult result;
  if (!LoadCurl(&result.error)) {
    result.code = CURLE_FAILED_INIT;
    return result;
  }
  // Must follow LoadCurl, since it calls through the loaded library.
  GlobalInit();
  // PerformOnce can fail before it creates the file; an older download must not be left to pass
  // for the new one.
  RemoveFile(path);
  std::string current = url;
  for (int hop = 0;; ++hop) {
    std::string location;
    PerformOnce(current, path, options, result, location);
    if (location.empty()) break;
    // Hop 0 is the first address, so the sixth request is the last. The code stays
    // kDownloadHttpStatus from PerformOnce; only the text changes.
    if (hop == kMaxRedirects) {
      result.error = "too many redirects";
      break;
    }
    // Compared with url, not current, so the first address sets the rule for the whole chain.
    if (!IsTrustedRedirect(url, location, options.https_only)) {
      result.code = kDownloadUntrustedRedirect;
      result.error = "redirect to an untrusted address: " + location;
      break;
    }
    current = location;
  }
  // A failed request may have left a partial body or an error page here.
  if (!result.ok()) RemoveFile(path);
  return result;
}

// The port does not matter here. False also when libcurl cannot be loaded or the URL does not
// parse.
bool IsLoopbackUrl(const std::string& url) {
  if (!LoadCurl()) return false;
  CURLU* parsed = Curl().url();
  if (!parsed) return false;
  bool loopback = false;
  if (Curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        Curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string s = scheme, n = host;
      loopback =
          (s == "http" || s == "https") && (n == "127.0.0.1" || n == "[::1]" || n == "localhost");
    }
    Curl().free(scheme);
    Curl().free(host);
  }
  Curl().url_cleanup(parsed);
  return loopback;
}

}  // namespace tallyroll
