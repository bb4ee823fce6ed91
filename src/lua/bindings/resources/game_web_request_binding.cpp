// GameWebRequest: shared, reference-counted bundle web requests. Scripts hold a request by
// shared handle, so a script's handle and the request cache name the same object.
#include <memory>
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/game_web_request.h"

namespace qv {

namespace {

using Shared = std::shared_ptr<GameWebRequest>;

Shared New() { return std::make_shared<GameWebRequest>(); }
void Dispose(Shared& self) { self->Dispose(); }
// nil releases nothing.
void DestroyAssetBundleWebRequest(std::optional<Shared> w) {
  GameWebRequest::DestroyAssetBundleWebRequest(w ? w->get() : nullptr);
}

const std::string& Url(Shared& self) { return self->url; }
void SetUrl(Shared& self, std::string url) { self->url = std::move(url); }
const engine::Hash128& Hash(Shared& self) { return self->hash; }
void SetHash(Shared& self, const engine::Hash128& hash) { self->hash = hash; }
const std::shared_ptr<engine::WebRequest>& Request(Shared& self) { return self->request; }
void SetRequest(Shared& self, std::shared_ptr<engine::WebRequest> request) { self->request = std::move(request); }
int32_t CacheTimes(Shared& self) { return self->cacheTimes; }
void SetCacheTimes(Shared& self, int32_t times) { self->cacheTimes = times; }

}  // namespace

void Lua_GameWebRequest::reg(lua_State* L) {
  engine::LuaClass<Shared>(L, "GameWebRequest")
      .Constructor<&New>()
      .Static<&GameWebRequest::SendAssetBundleWebRequest>("SendAssetBundleWebRequest")
      .Static<&DestroyAssetBundleWebRequest>("DestroyAssetBundleWebRequest")
      .Static<&GameWebRequest::Destroy>("Destroy")
      .Method<&Dispose>("Dispose")
      .Property<&Url, &SetUrl>("url")
      .Property<&Hash, &SetHash>("hash")
      .Property<&Request, &SetRequest>("request")
      .Property<&CacheTimes, &SetCacheTimes>("cacheTimes");
}

}  // namespace qv
