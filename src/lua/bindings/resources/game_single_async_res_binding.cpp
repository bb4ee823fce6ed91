// GameSingleAsyncRes: fetches the on-demand bundle of one asset.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/downloads/game_single_async_res.h"

namespace qv {

// Binds GameSingleAsyncRes directly, with no adapters between scripts and the C++ members. Start,
// Stop and SetDownloadEvent act on one instance, while the three upper-case names are static
// fields that belong to the class and not to a single component.
void Lua_GameSingleAsyncRes::reg(lua_State* L) {
  engine::LuaClass<GameSingleAsyncRes>(L, "GameSingleAsyncRes")
      .Base<engine::Behaviour>()
      .Method<&GameSingleAsyncRes::Start>("Start")
      .Method<&GameSingleAsyncRes::Stop>("Stop")
      .Method<&GameSingleAsyncRes::SetDownloadEvent>("SetDownloadEvent")
      .StaticField<&GameSingleAsyncRes::SINGLE_ASYNC_DOWNLOADER>("SINGLE_ASYNC_DOWNLOADER")
      .StaticField<&GameSingleAsyncRes::TASK_IMMEDIATELY_START>("TASK_IMMEDIATELY_START")
      .StaticField<&GameSingleAsyncRes::TASK_TRY_TIMES>("TASK_TRY_TIMES");
}

}  // namespace qv
