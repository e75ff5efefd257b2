// The libcurl functions the HTTP and SMTP code calls, in one table bound on first use: on the
// POSIX side the library is opened at run time (curl_api.cpp), on Windows the statically linked
// functions are bound directly (windows/curl_api.cpp).
#pragma once

#include <curl/curl.h>

#include <string>

namespace tallyroll {

struct CurlApi {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_send) easy_send;
  decltype(&::curl_easy_recv) easy_recv;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;
};

// The table, loaded once (thread-safe); nullptr when libcurl cannot be loaded, and then `error`
// (when given) says so.
const CurlApi* LoadCurl(std::string* error = nullptr);

// The loaded table, for code that runs only after LoadCurl succeeded (on a handle it made).
inline const CurlApi& Curl() {
  return *LoadCurl();
}

}  // namespace tallyroll
