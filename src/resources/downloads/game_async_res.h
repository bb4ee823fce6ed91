// The register of on-demand bundles: bundles that ship neither inside the application nor in
// the boot set and are fetched when an asset in them is first wanted (GameSingleAsyncRes) or
// all together in the background (GameMultiAsyncRes). The scripts fill it from a JSON list of
// bundle records and a table from asset path to bundle name; a bundle that has been fetched and
// loaded leaves the register. The register belongs to the current engine. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One on-demand bundle: a plain record.
struct GameAsyncResInfo {
  std::string bundleName;
  // The bundle group it loads into.
  std::string manifestName;
  int32_t size = 0;  // bytes
  std::string hash;
  // "Package": loaded from the packaged copy after the download; anything else through the cache.
  std::string loadSource;
  std::vector<std::string> urls;
};

class GameAsyncRes {
 public:
  using InfoPtr = std::shared_ptr<GameAsyncResInfo>;
  // Asset path -> bundle name.
  using BundleConfig = std::vector<std::pair<std::string, std::string>>;

  // Replaces the register with the records of a JSON array of objects (keys bundleName,
  // manifestName, size, hash, loadSource, urls; others are ignored, missing ones keep their
  // defaults). "null" leaves it empty. Throws std::invalid_argument for text that is no such
  // list (the register stays empty) and for a bundle name that occurs twice (the records before
  // it stay).
  static void Init(std::string_view jsonInfo);
  // Replaces the asset table: empty, or - when the register holds bundles and a table is
  // given - a copy of `config`. Call it after Init.
  static void InitBundleConfig(const std::optional<BundleConfig>& config);
  // The bundle that holds `assetName` (after the loader's path rule), or none.
  static std::optional<std::string> GetAsyncBundleName(std::string_view assetName);
  // The registered record of that bundle, or null.
  static InfoPtr Get(std::string_view assetName);
  // Every registered record, in register order.
  static std::vector<InfoPtr> GetAll();
  // True when the asset is not (or no longer) on demand; otherwise whether its bundle is loaded.
  static bool IsAssetLoaded(std::string_view assetName);
  // The bundle has been fetched and loaded: it leaves the register.
  static void OnAsyncResDownloadSuccess(std::string_view bundleName);
  // Whether any bundle is registered.
  static bool IsAsyncEnable();
};

}  // namespace qv
