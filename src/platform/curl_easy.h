// One libcurl transfer handle and the string list it is given (headers or recipients), freed
// together. Private to the platform layer's HTTP and SMTP code.
#pragma once

#include <curl/curl.h>

namespace tallyroll {

struct CurlEasy {
  CURL* handle = curl_easy_init();
  curl_slist* list = nullptr;

  CurlEasy() = default;
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;
  ~CurlEasy() {
    curl_slist_free_all(list);
    if (handle) curl_easy_cleanup(handle);
  }
};

}  // namespace tallyroll
