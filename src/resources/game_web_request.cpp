#include "resources/game_web_request.h"

#include "engine/core/engine.h"
#include "engine/web/download_handler_asset_bundle.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
// The cache belongs to its engine, so that no request outlives the engine that runs it.
struct RequestCacheModule {
  explicit RequestCacheModule(engine::Engine&) {}
  GameWebRequest::RequestCache requests;
};
}  // namespace

GameWebRequest::RequestCache& GameWebRequest::_requestCache() {
  return engine::Engine::Current().Module<RequestCacheModule>().requests;
}

std::string GameWebRequest::KeyOf(const std::string& url, const engine::Hash128& hash) {
  return url + "_" + hash.ToString();
}

std::shared_ptr<GameWebRequest> GameWebRequest::SendAssetBundleWebRequest(const std::string& url,
                                                                          const engine::Hash128& hash, bool needCache) {
  std::string key = KeyOf(url, hash);
  RequestCache& cache = _requestCache();
  if (needCache) {
    if (auto it = cache.find(key); it != cache.end()) {
      ++it->second->cacheTimes;
      return it->second;
    }
  }
  auto w = std::make_shared<GameWebRequest>();
  w->url = url;
  w->hash = hash;
  w->request = engine::WebRequestAssetBundle::GetAssetBundle(url, hash, 0);
  w->request->SendWebRequest();
  if (needCache) {
    w->cacheTimes = 1;
    cache.emplace(key, w);
    QVDebug::LogWarning("[GameWebRequest Create] [" + key + "]");
  }
  return w;
}

engine::AssetBundle* GameWebRequest::TakeBundle() {
  engine::AssetBundle* bundle = request ? engine::DownloadHandlerAssetBundle::GetContent(*request) : nullptr;
  if (bundle != nullptr) bundleTaken = true;
  return bundle;
}

namespace {
// Disposes the transfer; a bundle it loaded that nobody took is unloaded with it.
void Release(GameWebRequest& w) {
  if (!w.bundleTaken)
    if (engine::AssetBundle* untaken = engine::DownloadHandlerAssetBundle::GetContent(*w.request))
      untaken->Unload(false);
  w.request->Dispose();
}
}  // namespace

void GameWebRequest::DestroyAssetBundleWebRequest(GameWebRequest* w) {
  if (w == nullptr || !w->request) return;
  const std::string key = KeyOf(w->url, w->hash);
  RequestCache& cache = _requestCache();
  auto it = cache.find(key);
  if (it == cache.end() || it->second->request != w->request) {
    Release(*w);
    return;
  }
  if (--it->second->cacheTimes > 0) return;
  // The cache may hold the only reference to `w`: keep it alive until the end of this call.
  std::shared_ptr<GameWebRequest> last = std::move(it->second);
  cache.erase(it);
  Release(*last);
  QVDebug::LogWarning("[GameWebRequest Dispose] [" + key + "]");
}

void GameWebRequest::Destroy() {
  // Taken out first: disposing finishes operations whose callbacks might send new requests.
  RequestCache requests = std::move(_requestCache());
  _requestCache().clear();
  for (auto& [key, w] : requests)
    if (w->request) Release(*w);
}

}  // namespace qv
