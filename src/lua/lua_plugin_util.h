// Path helpers that scripts use over the plugin path cache: whether a plugin holds a script
// file, and the split of a "plug://plugin/path" address. Main thread only (they read the host).
#pragma once

#include <string>

namespace qv {

class LuaPluginUtil {
 public:
  LuaPluginUtil() = default;

  // Readable and writable by scripts; nothing in the program reads it.
  static inline bool debug = false;

  // Whether the plugin holds the script `fileName`, given in dotted module form ("ui.main") or
  // with a ".lua", ".txt" or ".bytes" extension.
  static bool ExistFile(const std::string& pluginName, std::string fileName);
  // Whether the script a "plug://plugin/path" address names exists; false for other addresses.
  static bool ExistFile(const std::string& url);
  // Splits "plug://plugin/path" into plugin and path (slashes of the path kept); any other
  // address gives an empty plugin and the address as path. A "plug://" address without a
  // further "/" is malformed: false, with both outputs empty.
  static bool ExtractUrl(const std::string& url, std::string& plug, std::string& path);
};

}  // namespace qv
