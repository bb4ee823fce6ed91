/*
 * Downloads one named bundle from the first URL that yields it, remembers the hash or version it
 * came with, and serves assets from it. LoadAsync hands a request to StartLoad, which runs
 * LoadRoutine; that polls one web request per URL, stores the bundle in _raw and only then
 * completes the request. The Update methods change what is wanted next and leave a held bundle
 * alone. To replace a held bundle, call Unload first, since StartLoad refuses a loaded loader.
 * Taking or releasing a bundle also raises a counter shared by the loaders of one engine.
 */
#include "resources/bundles/asset_bundle_loader.h"

#include <stdexcept>

#include "engine/assets/bundle_cache.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/web/download_handler_asset_bundle.h"
#include "engine/web/web_request.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The count behind AssetBundleLoader::rawChanges, one per engine.
struct RawChanges {
  explicit RawChanges(engine::Engine&) {}
  uint64_t count = 0;
};

uint64_t& RawChangeCount() { return engine::Engine::Current().Module<RawChanges>().count; }

[[noreturn]] void ThrowNotLoaded(const std::string& bundleName) {
  throw std::runtime_error("AssetBundle has not been loaded : " + bundleName);
}

// The streaming-assets folder as a URL.
std::string StreamingAssetsUrl() {
  const std::string& path = engine::Application::streamingAssetsPath();
  return path.find("://") != std::string::npos ? path : "file://" + path;
}

// The web request of one URL in the wanted version, as the loader's mode asks.
std::shared_ptr<engine::WebRequest> BundleRequest(const std::string& url, bool hashMode, const engine::Hash128& hash,
                                                  int32_t version) {
  // Hash mode is tested first, so a version left in the loader plays no part in the request.
  // Version 0 is a real version; only a negative one takes the last, unversioned form.
  if (hashMode) return engine::WebRequestAssetBundle::GetAssetBundle(url, hash, 0);
  if (version >= 0) return engine::WebRequestAssetBundle::GetAssetBundle(url, static_cast<uint32_t>(version), 0u);
  return engine::WebRequestAssetBundle::GetAssetBundle(url, 0u);
}

}  // namespace

AssetBundleLoader::AssetBundleLoader(std::string bundleName, int32_t version, std::vector<std::string> urls)
    : _urls(std::move(urls)), _version(version), _bundleName(std::move(bundleName)) {
  FixUrls();
}

AssetBundleLoader::AssetBundleLoader(std::string bundleName, const engine::Hash128& hash, std::vector<std::string> urls)
    : _urls(std::move(urls)), _hash(hash), _bundleName(std::move(bundleName)), _isHashMode(true) {
  FixUrls();
}

void AssetBundleLoader::FixUrls() {
  // The default URL is built from _bundleName, which is why the constructors call this in their
  // bodies, once the members are set.
  if (_urls.empty()) _urls.push_back(StreamingAssetsUrl() + "/" + _bundleName);
}

void AssetBundleLoader::UpdateUrl(std::vector<std::string> url) {
  // A load already under way goes on with the URLs it copied at its start.
  _urls = std::move(url);
  FixUrls();
}

void AssetBundleLoader::UpdateHash(const engine::Hash128& hash) {
  _hash = hash;
  _isHashMode = true;
}

void AssetBundleLoader::UpdateVersion(int32_t version) {
  _version = version;
  _isHashMode = false;
}

bool AssetBundleLoader::IsVersionCached(std::string_view url) const {
  const engine::BundleCache& cache = engine::BundleCache::Current();
  // Both modes ask the cache by Hash128; a version is first turned into one by FromVersion.
  if (_isHashMode) return cache.IsVersionCached(url, _hash);
  // A negative version is a plain download that never enters the cache.
  return _version >= 0 && cache.IsVersionCached(url, engine::Hash128::FromVersion(static_cast<uint32_t>(_version)));
}

bool AssetBundleLoader::IsVersionCached() const {
  for (const std::string& url : _urls)
    if (IsVersionCached(url)) return true;
  return false;
}

// Both pairs must match. A loader built with a hash keeps _version at -1, and its load records -1
// as _realVersion, so there the hash decides.
bool AssetBundleLoader::IsLatestLoader() const { return isLoaded() && _realHash == _hash && _version == _realVersion; }

std::shared_ptr<AssetBundleLoader::Request> AssetBundleLoader::LoadAsync(AssetCallback onDone) {
  auto request = std::make_shared<Request>();
  // Must be in place before StartLoad, which may complete the request before it returns.
  request->onDone = std::move(onDone);
  StartLoad(request);
  return request;
}

void AssetBundleLoader::StartLoad(const std::shared_ptr<Request>& request) {
  if (isLoaded()) {
    // Completes the request before throwing, so that a routine waiting on it does not wait
    // forever. Loads that overlap get past this check, because the loader counts as loaded only
    // once one of them finishes; LoadRoutine settles that case.
    request->NotifyDone(nullptr, false);
    throw std::runtime_error("Already load " + _bundleName);
  }
  QVDebug::Log("Load AssetBundle ==> " + _bundleName);
  CoroutineRunner::Run(LoadRoutine(shared_from_this(), request));
}

engine::Routine AssetBundleLoader::LoadRoutine(std::shared_ptr<AssetBundleLoader> self,
                                               std::shared_ptr<Request> request) {
  // The wanted version as the load starts is what the loaded copy is loaded with.
  const bool hashMode = self->_isHashMode;
  const engine::Hash128 hash = self->_hash;
  const int32_t version = self->_version;
  // A copy, because UpdateUrl may replace the loader's list while this routine is suspended, which
  // would invalidate the loop below.
  const std::vector<std::string> urls = self->_urls;
  engine::AssetBundle* loaded = nullptr;
  for (const std::string& url : urls) {
    QVDebug::Log("Load " + self->_bundleName + " from " + url +
                 ", needUpdate = " + BoolText(!self->IsVersionCached(url)));
    const std::shared_ptr<engine::WebRequest> web = BundleRequest(url, hashMode, hash, version);
    web->SendWebRequest();
    // Unscaled time, so that a paused game (time scale 0) still gives up on a dead download.
    double stallMark = engine::Time::unscaledTime();
    bool abandoned = false;
    while (!web->isDone() && web->error().empty()) {
      const float now = web->downloadProgress();
      if (wwwTimeOut != 0) {
        const double time = engine::Time::unscaledTime();
        // request->progress still holds the value of the previous frame, so a difference means
        // that the download moved. With a timeout of 10, progress that last changed at 100 s and
        // is still the same at 110 s abandons the URL. When the next URL starts at 0 after an
        // earlier one reached 0.6, the difference renews the mark.
        if (request->progress != now) {
          stallMark = time;
        } else if (time - stallMark >= wwwTimeOut) {
          abandoned = true;
          break;
        }
      }
      // Stored only after the comparison above, which needs the previous value.
      request->progress = now;
      co_await engine::NextFrame{};
    }
    if (!abandoned && web->error().empty()) {
      loaded = engine::DownloadHandlerAssetBundle::GetContent(*web);
      if (loaded != nullptr) {
        QVDebug::Log("load completed from :" + url + ",hash = " + hash.ToString());
        break;
      }
      engine::Debug::LogWarning("load assetbundle failed:" + url);
      // The transfer finished but gave no bundle, so the next URL gets its turn.
      continue;
    }
    engine::Debug::LogWarning((abandoned ? std::string() : web->error()) + " " + url);
    // An abandoned transfer left running would finish unseen and leave a bundle nobody unloads.
    web->Dispose();
  }

  if (loaded != nullptr) {
    if (engine::AssetBundle* current = self->_raw.get(); current != nullptr && current != loaded) {
      // Another load of this loader finished first and its copy may already serve assets: keep
      // that one rather than orphan it.
      loaded->Unload(true);
      // This request then succeeds with the bundle already held, so overlapping loads report the
      // same one.
      loaded = current;
    } else {
      self->_raw = loaded;
      ++RawChangeCount();
      // Records the values copied at the start, not the loader's current ones. If UpdateHash came
      // in during the download, the two hashes differ, IsLatestLoader answers false, and
      // LoadAllRoutine loads the bundle again.
      self->_realHash = hashMode ? hash : engine::Hash128();
      self->_realVersion = hashMode ? -1 : version;
    }
  }
  // Comes last because the callback may use the loader at once, as OnManifestLoaded does when it
  // loads the manifest from it.
  request->NotifyDone(loaded, loaded != nullptr);
}

void AssetBundleLoader::Unload(bool unloadAll) {
  engine::AssetBundle* bundle = _raw.get();
  if (bundle == nullptr) return;
  QVDebug::Log("Unload assetbundle : " + _bundleName + ",unloadall = " + BoolText(unloadAll));
  // Let go of before the engine unloads the bundle, so that isLoaded is false and the counter has
  // moved by then. _realHash and _realVersion keep their old values, which does no harm because
  // IsLatestLoader tests isLoaded first.
  _raw.reset();
  ++RawChangeCount();
  bundle->Unload(unloadAll);
}

uint64_t AssetBundleLoader::rawChanges() { return RawChangeCount(); }

engine::AssetBundle& AssetBundleLoader::LoadedBundle() const {
  engine::AssetBundle* bundle = _raw.get();
  if (bundle == nullptr) throw std::runtime_error("AssetBundle is null : " + _bundleName);
  return *bundle;
}

bool AssetBundleLoader::Contains(std::string_view assetPath) const {
  if (!isLoaded()) throw std::runtime_error("bundle should be loaded first :" + _bundleName);
  return _raw->Contains(assetPath);
}

engine::Object* AssetBundleLoader::LoadAsset(std::string_view assetPath, const engine::AssetType& type) {
  if (!isLoaded()) ThrowNotLoaded(_bundleName);
  return _raw->LoadAsset(assetPath, type);
}

std::vector<engine::Object*> AssetBundleLoader::LoadAllAssets() {
  if (!isLoaded()) throw std::runtime_error("you should call AssetBundleLoader.Load() first!");
  return _raw->LoadAllAssets();
}

std::vector<std::string> AssetBundleLoader::GetAllAssetNames() const { return LoadedBundle().GetAllAssetNames(); }

engine::Routine AssetBundleLoader::LoadAssetAsync(std::string_view assetPath, const engine::AssetType& type,
                                                  AssetCallback onDone) {
  // The path is copied into the routine, but the type is passed by address, so the caller's type
  // object must live until the routine has started its request.
  return CoroutineRunner::Run(LoadAssetRoutine(shared_from_this(), std::string(assetPath), &type, std::move(onDone)));
}

engine::Routine AssetBundleLoader::LoadAssetRoutine(std::shared_ptr<AssetBundleLoader> self, std::string assetPath,
                                                    const engine::AssetType* type, AssetCallback onDone) {
  if (!self->isLoaded()) ThrowNotLoaded(self->_bundleName);
  const std::shared_ptr<engine::AssetBundleRequest> load = self->_raw->LoadAssetAsync(assetPath, *type);
  co_await load;
  // Read through the request's handle: an asset destroyed meanwhile (Unload(true)) reads as null.
  onDone(load->asset());
}

}  // namespace qv
