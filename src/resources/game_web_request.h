// Shared asset-bundle web requests: loads and downloads that want the same URL in the same
// version wait on one transfer. A shared request is reference-counted by its holders and lives
// in the request cache (kept per engine) until the last holder releases it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/hash128.h"
#include "engine/web/web_request.h"

namespace engine {
class AssetBundle;
}

namespace qv {

class GameWebRequest {
 public:
  using RequestCache = std::unordered_map<std::string, std::shared_ptr<GameWebRequest>>;

  // The shared requests of the current engine by key (url + "_" + the hash's text form).
  static RequestCache& _requestCache();

  // A request for the bundle at `url` in version `hash` (checksum 0), sent at once. With
  // `needCache`, a request for the same key that is still held is shared instead (one more
  // holder); a new one is entered in the cache with one holder. Never null.
  static std::shared_ptr<GameWebRequest> SendAssetBundleWebRequest(const std::string& url, const engine::Hash128& hash,
                                                                   bool needCache);
  // Releases one hold on `w`. The last holder of a cached request removes it from the cache and
  // disposes its transfer; a request that is not (or no longer) the cached one is disposed at
  // once. A bundle the request loaded that no holder took (a download that only filled the
  // bundle cache) is unloaded then, so that it does not stay in memory unowned. Nothing for null
  // or for a wrapper without a request.
  static void DestroyAssetBundleWebRequest(GameWebRequest* w);
  // Disposes every cached request and empties the cache, whatever their holder counts.
  static void Destroy();

  // The cache key of a URL and version.
  static std::string KeyOf(const std::string& url, const engine::Hash128& hash);

  // DestroyAssetBundleWebRequest(this).
  void Dispose() { DestroyAssetBundleWebRequest(this); }
  // The bundle the finished request loaded (null when it failed or is not done), which the caller
  // now owns: it stays loaded when the request is let go.
  engine::AssetBundle* TakeBundle();

  std::string url;
  engine::Hash128 hash;
  std::shared_ptr<engine::WebRequest> request;
  int32_t cacheTimes = 0;  // holders of a cached request
  bool bundleTaken = false;
};

}  // namespace qv
