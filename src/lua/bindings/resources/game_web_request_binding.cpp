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
// nil releases nothing.
void DestroyAssetBundleWebRequest(std::optional<Shared> w) {
  GameWebRequest::DestroyAssetBundleWebRequest(w ? w->get() : nullptr);
}

}  // namespace

void Lua_GameWebRequest::reg(lua_State* L) {
  engine::LuaClass<Shared>(L, "GameWebRequest")
      .Constructor<&New>()
      .Static<&GameWebRequest::SendAssetBundleWebRequest>("SendAssetBundleWebRequest")
      .Static<&DestroyAssetBundleWebRequest>("DestroyAssetBundleWebRequest")
      .Static<&GameWebRequest::Destroy>("Destroy")
      .Method<&GameWebRequest::Dispose>("Dispose")
      .Field<&GameWebRequest::url>("url")
      .Field<&GameWebRequest::hash>("hash")
      .Field<&GameWebRequest::request>("request")
      .Field<&GameWebRequest::cacheTimes>("cacheTimes");
}

}  // namespace qv
