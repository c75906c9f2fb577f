#pragma once
// libcurl, loaded on the first request instead of at start, so that an app that never goes
// online maps no HTTP or TLS library (curl brings about thirty, OpenSSL and GnuTLS among them).
//
//   const CurlLibrary* curl = CurlLibrary::Get();   // null, with an error line, if missing
//   CURL* easy = curl->easy_init();
#include <curl/curl.h>

namespace platform::detail {

struct CurlLibrary {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned, int, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);

  // Loaded and initialised once; null when the library or one of its functions is missing.
  static const CurlLibrary* Get();
};

}  // namespace platform::detail
