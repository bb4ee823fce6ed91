// Per-state bookkeeping of the runtime, reached from any lua_State of the state through its
// extra space: the class registry, the link that references share, the function cache.
// Internal to the runtime; main thread only unless a member says otherwise.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/luart/detail/host_object.h"
#include "engine/luart/lua_api.h"

namespace engine {

class LuaEnvironment;
class LuaApiDescription;

namespace lua_detail {

// Shared by a state and every reference into it, so that a reference outliving the state can
// tell (L is null then) and releases from any thread can be queued.
struct StateLink {
  std::mutex mutex;
  lua_State* L = nullptr;         // main Lua thread; null once closed (written under mutex)
  LuaEnvironment* env = nullptr;  // valid while L is
  int mainThread = 0;             // engine::CurrentThreadId() of the thread that made the state
  std::vector<int> releases;      // registry references to free at the next tick (under mutex)
};

// One registry reference held by host objects. The last holder's release queues the reference
// for the next tick; any thread may let it go.
struct RefCell {
  RefCell(std::shared_ptr<StateLink> l, int r, bool fromCache) : link(std::move(l)), ref(r), cached(fromCache) {}
  ~RefCell();
  RefCell(const RefCell&) = delete;
  RefCell& operator=(const RefCell&) = delete;

  std::shared_ptr<StateLink> link;
  int ref;
  bool cached;  // a function-cache entry: its mapping is removed with the reference
  // The one host callback made from this function (weak: the callback holds this cell).
  std::weak_ptr<void> attached;
  const void* attachedType = nullptr;
};

// Classes registered in one state.
class ClassRegistry {
 public:
  LuaClassInfo* ForKey(const void* key) const {
    auto it = by_key_.find(key);
    return it == by_key_.end() ? nullptr : it->second;
  }
  LuaClassInfo* ForDynamicType(const std::type_info& type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
  }
  // Every class, in registration order.
  const std::deque<LuaClassInfo>& all() const { return classes_; }
  // The record of a new class, or the existing one when the class is registered again.
  LuaClassInfo& Add(const void* key, const std::type_info& type, bool& created);

 private:
  std::deque<LuaClassInfo> classes_;  // stable addresses: boxes point at their class
  std::unordered_map<const void*, LuaClassInfo*> by_key_;
  std::unordered_map<std::type_index, LuaClassInfo*> by_type_;
};

// Same live function, same reference cell: how holders find an earlier callback again.
class FunctionCache {
 public:
  // The cell of the function at `index` (which must be a function), made on first use.
  std::shared_ptr<RefCell> Acquire(lua_State* L, int index, const std::shared_ptr<StateLink>& link);
  // Frees a released reference and, for cache entries, forgets its mapping.
  void Release(lua_State* L, int ref);
  void Open(lua_State* L);

 private:
  int table_ = LUA_NOREF;  // function -> reference number, in the registry
  std::unordered_map<int, std::weak_ptr<RefCell>> cells_;
};

struct StateContext {
  LuaEnvironment* env = nullptr;
  std::shared_ptr<StateLink> link = std::make_shared<StateLink>();
  ClassRegistry classes;
  FunctionCache functions;
  LuaApiDescription* api = nullptr;  // where registrations are recorded, when they are
};

inline StateContext& Context(lua_State* L) { return **static_cast<StateContext**>(lua_getextraspace(L)); }

}  // namespace lua_detail
}  // namespace engine
