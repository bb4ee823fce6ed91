// The download records as scripts hold them: a downloader's task (GameResDownloadTask) and an
// on-demand bundle's record (GameAsyncResInfo) cross by reference, so a script that changes a
// waiting task's addresses or time-out changes the task the downloader runs. Their address
// lists read as fresh arrays and are written whole.
#include <memory>
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_downloader.h"

namespace qv {

namespace {

using Texts = lua_values::LuaArray<std::string>;

template <class Record>
Texts Urls(Record& self) {
  return {self.urls};
}
template <class Record>
void SetUrls(Record& self, Texts urls) {
  self.urls = std::move(urls.items);
}

int32_t State(GameResDownloadTask& self) { return static_cast<int32_t>(self.state); }
void SetState(GameResDownloadTask& self, int32_t state) { self.state = static_cast<GameResDownloadState>(state); }

}  // namespace

void Lua_GameResDownloadTask::reg(lua_State* L) {
  using Task = GameResDownloadTask;
  engine::LuaClass<std::shared_ptr<Task>>(L, "GameResDownloadTask")
      .Field<&Task::taskId>("taskId")
      .Field<&Task::bundleName>("bundleName")
      .Property<&Urls<Task>, &SetUrls<Task>>("urls")
      .Field<&Task::hash>("hash")
      .Field<&Task::totalSize>("totalSize")
      .Field<&Task::timeOut>("timeOut")
      .Property<&State, &SetState>("state")
      .Property<nullptr, &LuaCallbackSetter<&Task::onDownloadState>>("onDownloadState");
}

void Lua_GameAsyncResInfo::reg(lua_State* L) {
  using Info = GameAsyncResInfo;
  engine::LuaClass<std::shared_ptr<Info>>(L, "GameAsyncResInfo")
      .Field<&Info::bundleName>("bundleName")
      .Field<&Info::manifestName>("manifestName")
      .Field<&Info::size>("size")
      .Field<&Info::hash>("hash")
      .Field<&Info::loadSource>("loadSource")
      .Property<&Urls<Info>, &SetUrls<Info>>("urls");
}

}  // namespace qv
