#include "platform/http.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/fileio.h"

namespace tallyroll {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::FILE* file = nullptr;
  long long written = 0;
  long long max_bytes = 0;
  bool over_cap = false;
  bool write_failed = false;
};

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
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

struct EasyHandle {
  CURL* handle = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (handle) curl_easy_cleanup(handle);
  }
};

}  // namespace

DownloadResult DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadOptions& options) {
  GlobalInit();
  DownloadResult result;
  RemoveFile(path);

  EasyHandle easy;
  if (!easy.handle) {
    result.code = CURLE_FAILED_INIT;
    result.error = "cannot start a transfer";
    return result;
  }
  Sink sink;
  sink.max_bytes = options.max_bytes;
  // Created new at its name: a link left there is removed, never followed.
  sink.file = CreateFreshFile(path);
  if (!sink.file) {
    result.code = CURLE_WRITE_ERROR;
    result.error = "cannot create " + path;
    return result;
  }

  char error_buffer[CURL_ERROR_SIZE] = {};
  const char* protocols = options.https_only ? "https" : "http,https";
  const std::string no_proxy = NoProxyList();
  easy.headers = curl_slist_append(easy.headers, "Cache-Control: no-cache");
  easy.headers = curl_slist_append(easy.headers, "Pragma: no-cache");
  CURL* h = easy.handle;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_NOPROXY, no_proxy.c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteToSink);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Tallyroll/1.0");

  const CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  const bool closed = std::fclose(sink.file) == 0;

  if (code != CURLE_OK) {
    result.code = code;
    if (sink.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "the answer is larger than the size cap";
    } else {
      result.error = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
    }
  } else if (result.status != 200) {
    result.code = kDownloadHttpStatus;
    result.error = "HTTP status " + std::to_string(result.status);
  } else if (!closed || sink.write_failed) {
    result.code = CURLE_WRITE_ERROR;
    result.error = "cannot write " + path;
  }
  if (!result.ok()) RemoveFile(path);
  return result;
}

bool IsLoopbackUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  bool loopback = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string s = scheme, n = host;
      loopback =
          (s == "http" || s == "https") && (n == "127.0.0.1" || n == "[::1]" || n == "localhost");
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return loopback;
}

}  // namespace tallyroll
