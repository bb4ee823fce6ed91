// Script forms of the download records: a download task and an on-demand bundle record reach
// scripts as a fresh table with the record's fields under their own names (a copy; writing to it
// changes nothing in the host; a task's callback stays with the host). Push only. Main thread only.
#pragma once

#include <memory>

#include "engine/luart/lua_stack.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_downloader.h"

namespace engine {

template <>
struct LuaType<std::shared_ptr<qv::GameResDownloadTask>> {
  static int Push(lua_State* L, const std::shared_ptr<qv::GameResDownloadTask>& v) {
    using qv::lua_values::LuaArray;
    using qv::lua_values::SetField;
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    lua_createtable(L, 0, 7);
    SetField(L, "taskId", v->taskId);
    SetField(L, "bundleName", v->bundleName);
    SetField(L, "urls", LuaArray<std::string>{v->urls});
    SetField(L, "hash", v->hash);
    SetField(L, "totalSize", v->totalSize);
    SetField(L, "timeOut", v->timeOut);
    SetField(L, "state", static_cast<int32_t>(v->state));
    return 1;
  }
};

template <>
struct LuaType<std::shared_ptr<qv::GameAsyncResInfo>> {
  static int Push(lua_State* L, const std::shared_ptr<qv::GameAsyncResInfo>& v) {
    using qv::lua_values::LuaArray;
    using qv::lua_values::SetField;
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    lua_createtable(L, 0, 6);
    SetField(L, "bundleName", v->bundleName);
    SetField(L, "manifestName", v->manifestName);
    SetField(L, "size", v->size);
    SetField(L, "hash", v->hash);
    SetField(L, "loadSource", v->loadSource);
    SetField(L, "urls", LuaArray<std::string>{v->urls});
    return 1;
  }
};

}  // namespace engine
