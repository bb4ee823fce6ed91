// GameResDownloader: named bundle downloaders. Scripts pass URL lists as sequence tables and
// get a listed task as the task itself (download_records_binding.cpp).
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/downloads/game_res_downloader.h"

namespace qv {

namespace {

// Lets scripts start, look up and cancel downloads through GameResDownloader. Start unwraps the
// URL table into the plain list the downloader takes and passes the callback on by move. Tasks are
// then addressed by integer id, or for cancelling also by bundle name.
int32_t Start(GameResDownloader& self, const std::string& bundleName, const lua_values::LuaArray<std::string>& urls,
              const std::string& hash, int32_t totalSize, GameResDownloadTask::StateCallback onDownloadState,
              int32_t timeOut, bool isImmediatelyStart) {
  return self.Start(bundleName, urls.items, hash, totalSize, std::move(onDownloadState), timeOut, isImmediatelyStart);
}

std::optional<GameResDownloader::TaskPtr> GetTask(GameResDownloader& self, int32_t taskId) {
  // An id with no task gives nil, so scripts can test the result directly.
  return lua_values::NilIfEmpty(self.GetTask(taskId));
}
// The two cancel adapters have distinct names because the address of an overloaded member is
// ambiguous as a template argument. Both are registered as CancelTask.
bool CancelTaskById(GameResDownloader& self, int32_t taskId) { return self.CancelTask(taskId); }
bool CancelTaskByName(GameResDownloader& self, const std::string& bundleName) { return self.CancelTask(bundleName); }

}  // namespace

void Lua_GameResDownloader::reg(lua_State* L) {
  // Calls whose C++ signature already suits scripts are bound straight to the member; the rest go
  // through the adapters above.
  engine::LuaClass<GameResDownloader>(L, "GameResDownloader")
      .Base<engine::Behaviour>()
      .Static<&GameResDownloader::GetOrCreateDownloader>("GetOrCreateDownloader")
      .Static<&GameResDownloader::Destroy>("Destroy")
      .Method<&Start>("Start")
      .Method<&GameResDownloader::UnBindTask>("UnBindTask")
      .Method<&CancelTaskById, &CancelTaskByName>("CancelTask")
      .Method<&GetTask>("GetTask")
      .Method<&GameResDownloader::CancelAll>("CancelAll");
}

}  // namespace qv
