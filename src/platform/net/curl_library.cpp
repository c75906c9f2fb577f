/*
 * Opens the shared libcurl with dlopen and fills a table of function pointers from it by symbol
 * name. Get() runs Load() through a static, so later calls return the outcome of the first one, a
 * null result included, without trying again.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/core/log.h"

namespace platform::detail {
namespace {

const CurlLibrary* Load() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    Log::Error(std::string("No HTTP library: ") + dlerror());
    return nullptr;
  }
  static CurlLibrary curl;
  bool complete = true;
  // Notes a missing symbol and carries on, so a failed load logs the name of each missing
  // function, not just the first.
  auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function) {
      Log::Error(std::string("The HTTP library lacks ") + name);
      complete = false;
    }
  };
  bind(curl.easy_init, "curl_easy_init");
  bind(curl.easy_cleanup, "curl_easy_cleanup");
  bind(curl.easy_setopt, "curl_easy_setopt");
  bind(curl.easy_getinfo, "curl_easy_getinfo");
  bind(curl.easy_strerror, "curl_easy_strerror");
  bind(curl.slist_append, "curl_slist_append");
  bind(curl.slist_free_all, "curl_slist_free_all");
  bind(curl.multi_init, "curl_multi_init");
  bind(curl.multi_cleanup, "curl_multi_cleanup");
  bind(curl.multi_add_handle, "curl_multi_add_handle");
  bind(curl.multi_remove_handle, "curl_multi_remove_handle");
  bind(curl.multi_perform, "curl_multi_perform");
  bind(curl.multi_poll, "curl_multi_poll");
  bind(curl.multi_info_read, "curl_multi_info_read");
  CURLcode (*global_init)(long) = nullptr;
  bind(global_init, "curl_global_init");
  // The || skips global_init when a symbol is missing, since its own pointer may be the null one.
  if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  static const CurlLibrary* loaded = Load();
  return loaded;
}

}  // namespace platform::detail
