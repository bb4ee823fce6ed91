// The GUID table of the script files: maps the GUID that the editor records on a script
// component to the file's asset path, read once from "Assets/refCache.json" in the script
// bundles and kept for the life of the engine (a boot restart does not reload it).
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class LuaReferenceCache {
 public:
  using Map = std::map<std::string, std::string, std::less<>>;

  // The asset that holds the table: a JSON object of GUID -> asset path texts.
  static constexpr std::string_view kRefCacheAsset = "Assets/refCache.json";

  // The map, loaded on first use. Null (logged) while the asset is missing or malformed; the
  // next use then tries again.
  static const Map* dict();
  // The asset path recorded for `guid`; none (logged) when the table does not hold it.
  static std::optional<std::string> GUIDToPath(std::string_view guid);
};

}  // namespace qv
