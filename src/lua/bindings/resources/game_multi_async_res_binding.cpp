// GameMultiAsyncRes: fetches every on-demand bundle in turn, with pause and resume.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/downloads/game_multi_async_res.h"

namespace qv {

// Every member binds directly, as no argument or result needs converting here. isPaused goes
// through its getter and setter rather than a raw field, so assigning it from a script runs
// set_isPaused, while the two upper-case names are static fields shared by all instances.
void Lua_GameMultiAsyncRes::reg(lua_State* L) {
  engine::LuaClass<GameMultiAsyncRes>(L, "GameMultiAsyncRes")
      .Base<engine::Behaviour>()
      .Method<&GameMultiAsyncRes::Start>("Start")
      .Method<&GameMultiAsyncRes::Pause>("Pause")
      .Method<&GameMultiAsyncRes::Resume>("Resume")
      .Method<&GameMultiAsyncRes::SetDownloadEvent>("SetDownloadEvent")
      .Method<&GameMultiAsyncRes::Clear>("Clear")
      .Property<&GameMultiAsyncRes::isPaused, &GameMultiAsyncRes::set_isPaused>("isPaused")
      .StaticField<&GameMultiAsyncRes::MULTI_ASYNC_DOWNLOADER>("MULTI_ASYNC_DOWNLOADER")
      .StaticField<&GameMultiAsyncRes::TASK_TRY_TIMES>("TASK_TRY_TIMES");
}

}  // namespace qv
