/*
 * Opens libcurl at run time and fills a table of function pointers that callers use in place of
 * linked symbols. Load does the work in a fixed order: open the library, bind the functions, then
 * run the global initialisation. Shared wraps it in a single attempt per process and keeps the
 * outcome, failure included.
 */
#include "engine/web/curl_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// F is deduced from the pointer passed in, so the symbol is cast to the signature that the curl
// headers declare.
template <class F>
bool Bind(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (function == nullptr) error = std::string("libcurl lacks ") + name;
  return function != nullptr;
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::Load(const char* file, std::string& error) {
  // RTLD_NOW resolves the library's undefined functions here, so a broken dependency fails this
  // call and not a later transfer. RTLD_LOCAL keeps its symbols out of the lookup for libraries
  // loaded afterwards.
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = std::string("libcurl could not be loaded: ") + (why != nullptr ? why : file);
    return nullptr;
  }
  auto curl = std::make_unique<CurlLibrary>();
  decltype(&curl_global_init) globalInit = nullptr;
  // The chain stops at the first missing function, so error names that one.
  const bool bound = Bind(library, "curl_global_init", globalInit, error) &&
                     Bind(library, "curl_easy_init", curl->easyInit, error) &&
                     Bind(library, "curl_easy_cleanup", curl->easyCleanup, error) &&
                     Bind(library, "curl_easy_setopt", curl->easySetopt, error) &&
                     Bind(library, "curl_easy_getinfo", curl->easyGetinfo, error) &&
                     Bind(library, "curl_easy_strerror", curl->easyStrerror, error) &&
                     Bind(library, "curl_multi_init", curl->multiInit, error) &&
                     Bind(library, "curl_multi_cleanup", curl->multiCleanup, error) &&
                     Bind(library, "curl_multi_add_handle", curl->multiAddHandle, error) &&
                     Bind(library, "curl_multi_remove_handle", curl->multiRemoveHandle, error) &&
                     Bind(library, "curl_multi_perform", curl->multiPerform, error) &&
                     Bind(library, "curl_multi_info_read", curl->multiInfoRead, error) &&
                     Bind(library, "curl_slist_append", curl->slistAppend, error) &&
                     Bind(library, "curl_slist_free_all", curl->slistFreeAll, error);
  if (!bound) return nullptr;  // the library stays loaded: dlclose would buy nothing here
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    error = "libcurl could not be initialised: " + std::string(curl->easyStrerror(code));
    return nullptr;
  }
  return curl;
}

const CurlLibrary* CurlLibrary::Shared(std::string& error) {
  struct Loaded {
    Loaded() {
      // Here error is the member, not the parameter of Shared; it is kept so that later callers
      // get the reason too. The log line appears once, and a failed load is not tried again.
      library = Load(kFile, error);
      if (!library) Debug::LogError(error);
    }
    std::string error;
    std::unique_ptr<CurlLibrary> library;
  };
  // A function-local static: loaded once, safely from any thread.
  static const Loaded loaded;
  if (!loaded.library) error = loaded.error;
  return loaded.library.get();
}

}  // namespace engine
