// One libcurl transfer handle and the string list it is given (headers or recipients), freed
// together. Private to the platform layer's HTTP and SMTP code. Without libcurl the handle is
// null and `load_error` says why.
#pragma once

#include <string>

#include "platform/curl_api.h"

namespace tallyroll {

struct CurlEasy {
  std::string load_error;
  const CurlApi* api = LoadCurl(&load_error);
  CURL* handle = api ? api->easy_init() : nullptr;
  curl_slist* list = nullptr;

  CurlEasy() = default;
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;
  ~CurlEasy() {
    if (!api) return;
    api->slist_free_all(list);
    if (handle) api->easy_cleanup(handle);
  }
};

}  // namespace tallyroll
