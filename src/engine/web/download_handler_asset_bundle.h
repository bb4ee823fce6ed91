// Downloads an asset bundle and loads it. With a version (a 128-bit hash, or an integer version)
// it goes through the engine's bundle cache: a cached version loads from disk without any
// transfer, otherwise the download is stored in the cache and then loaded. Without a version it
// is a plain download that bypasses the cache. A checksum other than 0 must equal the bundle
// file's own checksum. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/hash128.h"
#include "engine/core/object.h"
#include "engine/web/download_handler.h"

namespace engine {

class WebRequest;

class DownloadHandlerAssetBundle final : public DownloadHandler {
 public:
  // A plain download.
  DownloadHandlerAssetBundle(std::string url, uint32_t crc);
  // A cached download of version `hash` of the bundle at `url`.
  DownloadHandlerAssetBundle(std::string url, const Hash128& hash, uint32_t crc);

  // The loaded bundle once the request has succeeded; null before, or when it failed.
  AssetBundle* assetBundle() const { return bundle_.get(); }
  // The bundle of a request made by WebRequestAssetBundle::GetAssetBundle, or null.
  static AssetBundle* GetContent(const WebRequest& request);

 protected:
  bool OnComplete(std::string& error) override;
  bool CanServeLocally() const override;
  bool ServeLocally() override;

 private:
  bool Accept(std::shared_ptr<const BundleImage> image, std::string& error);

  std::string url_;
  std::optional<Hash128> version_;
  uint32_t crc_;
  Ref<AssetBundle> bundle_;
};

struct WebRequestAssetBundle {
  // A plain download of the bundle at `url`.
  static std::shared_ptr<WebRequest> GetAssetBundle(std::string url, uint32_t crc = 0);
  // The bundle at `url` in version `hash`, through the bundle cache.
  static std::shared_ptr<WebRequest> GetAssetBundle(std::string url, const Hash128& hash, uint32_t crc = 0);
  // The bundle at `url` in integer version `version`, through the bundle cache.
  static std::shared_ptr<WebRequest> GetAssetBundle(std::string url, uint32_t version, uint32_t crc);
};

}  // namespace engine
