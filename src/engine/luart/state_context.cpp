#include "engine/luart/detail/state_context.h"

#include "engine/luart/lua_protected.h"

namespace engine::lua_detail {

RefCell::~RefCell() {
  if (ref <= 0) return;
  std::lock_guard lock(link->mutex);
  if (link->L != nullptr) link->releases.push_back(ref);
}

LuaClassInfo& ClassRegistry::Add(const void* key, const std::type_info& type, bool& created) {
  if (LuaClassInfo* existing = ForKey(key)) {
    created = false;
    return *existing;
  }
  created = true;
  LuaClassInfo& cls = classes_.emplace_back();
  cls.key = key;
  by_key_.emplace(key, &cls);
  by_type_.emplace(type, &cls);
  return cls;
}

void FunctionCache::Open(lua_State* L) {
  lua_newtable(L);
  table_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

std::shared_ptr<RefCell> FunctionCache::Acquire(lua_State* L, int index, const std::shared_ptr<StateLink>& link) {
  index = lua_absindex(L, index);
  lua_rawgeti(L, LUA_REGISTRYINDEX, table_);
  lua_pushvalue(L, index);
  if (lua_rawget(L, -2) == LUA_TNUMBER) {
    auto it = cells_.find(static_cast<int>(lua_tointeger(L, -1)));
    if (it != cells_.end()) {
      if (std::shared_ptr<RefCell> live = it->second.lock()) {
        lua_pop(L, 2);
        return live;
      }
    }
  }
  lua_pop(L, 1);
  // New (or released but not yet freed): a fresh reference; the old one is freed at the tick.
  // Both the reference and the mapping may need memory.
  lua_pushvalue(L, index);
  int ref = LUA_NOREF;
  const bool made = RunProtected(
      L,
      [&ref](lua_State* L) {
        lua_pushvalue(L, 2);
        ref = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushinteger(L, ref);
        lua_rawset(L, 1);
        return 0;
      },
      2);
  if (!made) {
    if (ref != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    throw LuaMemoryError();
  }
  std::shared_ptr<RefCell> cell;
  try {
    cell = std::make_shared<RefCell>(link, ref, true);
  } catch (...) {
    Release(L, ref);
    throw;
  }
  cells_[ref] = cell;  // should this throw, the cell queues its own release as it goes
  return cell;
}

void FunctionCache::Release(lua_State* L, int ref) {
  if (cells_.erase(ref) > 0) {
    // Forget the mapping unless a newer reference of the same function replaced it.
    lua_rawgeti(L, LUA_REGISTRYINDEX, table_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    if (lua_isinteger(L, -1) && lua_tointeger(L, -1) == ref) {
      lua_pop(L, 1);
      lua_pushnil(L);
      lua_rawset(L, -3);
    } else {
      lua_pop(L, 2);
    }
    lua_pop(L, 1);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

}  // namespace engine::lua_detail
