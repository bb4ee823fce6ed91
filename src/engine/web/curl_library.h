// libcurl, loaded when the first web transfer begins instead of at process start. Linked
// directly, libcurl and its dependency tree (TLS, SSH, LDAP, Kerberos, IDN, ...) cost every
// process several milliseconds before main, although a boot from packaged content sends no
// request. Only the web transport uses it.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

struct CurlLibrary {
  // The system's libcurl.
  static constexpr const char* kFile = "libcurl.so.4";

  // The process's libcurl, loaded and initialised by the first call (any thread; later calls
  // give the same answer). Null when it cannot be loaded; `error` then says why.
  static const CurlLibrary* Shared(std::string& error);
  // Loads and initialises the libcurl of `file` (a name the dynamic loader searches for, or a
  // path); null, with the reason in `error`, when it is missing or lacks a function used here.
  // The library stays loaded for the rest of the process.
  static std::unique_ptr<CurlLibrary> Load(const char* file, std::string& error);

  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

}  // namespace engine
