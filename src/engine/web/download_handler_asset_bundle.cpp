/*
 * Turns a bundle, downloaded or cached, into a loaded AssetBundle. Both routes end in Accept,
 * which checks the checksum before it sets the bundle. With a version, the request can ask
 * CanServeLocally and then ServeLocally; if that fails, the body is downloaded and OnComplete
 * parses it, stores it and loads it.
 */
#include "engine/web/download_handler_asset_bundle.h"

#include "engine/assets/bundle_cache.h"
#include "engine/core/log.h"
#include "engine/web/web_request.h"

namespace engine {

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(std::string url, uint32_t crc)
    : url_(std::move(url)), crc_(crc) {}

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(std::string url, const Hash128& hash, uint32_t crc)
    : url_(std::move(url)), version_(hash), crc_(crc) {}

AssetBundle* DownloadHandlerAssetBundle::GetContent(const WebRequest& request) {
  auto* handler = dynamic_cast<DownloadHandlerAssetBundle*>(request.downloadHandler());
  return handler ? handler->assetBundle() : nullptr;
}

bool DownloadHandlerAssetBundle::Accept(std::shared_ptr<const BundleImage> image, std::string& error) {
  if (crc_ != 0 && image->checksum() != crc_) {
    error = "checksum " + std::to_string(image->checksum()) + " does not match the expected " + std::to_string(crc_);
    return false;
  }
  bundle_ = AssetBundle::FromImage(std::move(image));
  return true;
}

bool DownloadHandlerAssetBundle::OnComplete(std::string& error) {
  std::shared_ptr<const BundleImage> image = BundleImage::Parse(std::move(data_), error);
  // The bytes were handed to the parser; clearing puts the moved-from vector in a known empty
  // state, so data() and text() are empty from here on.
  data_.clear();
  if (image && version_) {
    // A copy that fails the checksum is not worth keeping.
    if (crc_ == 0 || image->checksum() == crc_) image = BundleCache::Current().Store(url_, *version_, std::move(image));
  }
  if (!image || !Accept(std::move(image), error)) {
    error = "Failed to decode downloaded asset bundle: " + error;
    return false;
  }
  return true;
}

bool DownloadHandlerAssetBundle::CanServeLocally() const {
  return version_ && BundleCache::Current().IsVersionCached(url_, *version_);
}

bool DownloadHandlerAssetBundle::ServeLocally() {
  BundleCache& cache = BundleCache::Current();
  // Reads the version without a check, so CanServeLocally must have returned true first.
  std::shared_ptr<const BundleImage> image = cache.Load(url_, *version_);
  if (!image) return false;
  std::string error;
  if (!Accept(std::move(image), error)) {
    Debug::LogWarning("Cached bundle at \"" + url_ + "\" was removed: " + error);
    // Dropping the rejected copy keeps the next request from finding it again, and returning false
    // lets this one fall back to the transfer.
    cache.ClearCachedVersion(url_, *version_);
    return false;
  }
  return true;
}

std::shared_ptr<WebRequest> WebRequestAssetBundle::GetAssetBundle(std::string url, uint32_t crc) {
  // The url is copied here because the handler takes it over on the next line; it needs its own as
  // the cache key.
  auto request = WebRequest::Create(url, "GET");
  request->set_downloadHandler(std::make_unique<DownloadHandlerAssetBundle>(std::move(url), crc));
  return request;
}

std::shared_ptr<WebRequest> WebRequestAssetBundle::GetAssetBundle(std::string url, const Hash128& hash, uint32_t crc) {
  auto request = WebRequest::Create(url, "GET");
  request->set_downloadHandler(std::make_unique<DownloadHandlerAssetBundle>(std::move(url), hash, crc));
  return request;
}

// The checksum has no default in this overload: with one, a url and a single unsigned number would
// also match the plain download. Such a two-argument call therefore passes a checksum, not a
// version.
std::shared_ptr<WebRequest> WebRequestAssetBundle::GetAssetBundle(std::string url, uint32_t version, uint32_t crc) {
  return GetAssetBundle(std::move(url), Hash128::FromVersion(version), crc);
}

}  // namespace engine
