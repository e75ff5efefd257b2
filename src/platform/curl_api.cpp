/*
 * Binds the libcurl functions by name into one table at run time; the first LoadCurl call does the
 * work and later calls reuse its outcome, error included.
 */
#include "platform/curl_api.h"

#include "platform/shared_library.h"

namespace tallyroll {
namespace {

LoadedApi<CurlApi> Load() {
  LoadedApi<CurlApi> loaded;
  CurlApi& api = loaded.api;
  SharedLibrary library("libcurl", "libcurl.so.4");
  // The names are plain strings the compiler cannot check against the members' types, so each must
  // match the function its CurlApi member is declared from.
  library.Bind(api.global_init, "curl_global_init");
  library.Bind(api.easy_init, "curl_easy_init");
  library.Bind(api.easy_setopt, "curl_easy_setopt");
  library.Bind(api.easy_perform, "curl_easy_perform");
  library.Bind(api.easy_getinfo, "curl_easy_getinfo");
  library.Bind(api.easy_strerror, "curl_easy_strerror");
  library.Bind(api.easy_cleanup, "curl_easy_cleanup");
  library.Bind(api.easy_send, "curl_easy_send");
  library.Bind(api.easy_recv, "curl_easy_recv");
  library.Bind(api.slist_append, "curl_slist_append");
  library.Bind(api.slist_free_all, "curl_slist_free_all");
  library.Bind(api.url, "curl_url");
  library.Bind(api.url_set, "curl_url_set");
  library.Bind(api.url_get, "curl_url_get");
  library.Bind(api.url_cleanup, "curl_url_cleanup");
  library.Bind(api.free, "curl_free");
  loaded.error = library.error();
  return loaded;
}

}  // namespace

const CurlApi* LoadCurl(std::string* error) {
  // Curl() comes through here on each use, so the load must happen once.
  static const LoadedApi<CurlApi> loaded = Load();
  return ApiOrFailure(loaded, error);
}

}  // namespace tallyroll
