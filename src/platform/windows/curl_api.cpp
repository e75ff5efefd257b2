/*
 * Gives callers the libcurl functions as a table of pointers. Nothing is loaded at run time, so
 * LoadCurl has no failure to report and leaves its string argument alone.
 */
#include "platform/curl_api.h"

namespace tallyroll {

// libcurl is linked statically here: the table holds its functions.
const CurlApi* LoadCurl(std::string*) {
  // Static, so the returned pointer stays valid until the program ends.
  static const CurlApi api{
      .global_init = &curl_global_init,
      .easy_init = &curl_easy_init,
      .easy_setopt = &curl_easy_setopt,
      .easy_perform = &curl_easy_perform,
      .easy_getinfo = &curl_easy_getinfo,
      .easy_strerror = &curl_easy_strerror,
      .easy_cleanup = &curl_easy_cleanup,
      .easy_send = &curl_easy_send,
      .easy_recv = &curl_easy_recv,
      .slist_append = &curl_slist_append,
      .slist_free_all = &curl_slist_free_all,
      .url = &curl_url,
      .url_set = &curl_url_set,
      .url_get = &curl_url_get,
      .url_cleanup = &curl_url_cleanup,
      .free = &curl_free,
  };
  return &api;
}

}  // namespace tallyroll
