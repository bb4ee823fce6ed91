// Script forms of the values the tween wrappers take and give:
//   std::shared_ptr<PathTo>   a path action by shared handle (the tween holds the same one)
//   TweenActionPtr, TweenEventPtr  a player's stored records by shared handle
//   FollowerList              a table of scene objects (nil: none)
//   ActionTypeArg             the class table of a bound action type (only UAnimation.PathTo)
// Reads throw LuaScriptError for values that do not fit. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/action_position.h"
#include "anim/players/tween_serialized.h"
#include "anim/tween_action.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/luart/script_error.h"

namespace qv::anim_values {

using PathToPtr = std::shared_ptr<UAnimation::PathTo>;
using FollowerList = std::vector<engine::Ref<engine::GameObject>>;
struct ActionTypeArg {
  const UAnimation::ActionType* type = nullptr;
};

}  // namespace qv::anim_values

namespace engine {

// Shared handles of a registered handle class; an empty handle crosses as nil.
template <class Ptr>
struct LuaSharedHandle {
  static bool Is(lua_State* L, int i) { return lua_detail::IsHost(L, i, LuaKeyOf<Ptr>()); }
  static Ptr Read(lua_State* L, int i) {
    return *static_cast<Ptr*>(lua_detail::ReadHost(L, i, LuaKeyOf<Ptr>(), false));
  }
  static int Push(lua_State* L, const Ptr& v) {
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    return lua_detail::PushValue<Ptr>(L, v);
  }
};

template <>
struct LuaType<qv::anim_values::PathToPtr> : LuaSharedHandle<qv::anim_values::PathToPtr> {};
template <>
struct LuaType<qv::UAnimation::TweenActionPtr> : LuaSharedHandle<qv::UAnimation::TweenActionPtr> {};
template <>
struct LuaType<qv::UAnimation::TweenEventPtr> : LuaSharedHandle<qv::UAnimation::TweenEventPtr> {};

template <>
struct LuaType<qv::anim_values::FollowerList> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
  // Every item of the sequence must be a scene object (read raw: no metamethod runs).
  static qv::anim_values::FollowerList Read(lua_State* L, int i) {
    qv::anim_values::FollowerList out;
    if (lua_isnoneornil(L, i)) return out;
    if (!lua_istable(L, i)) ThrowArgTypeError(L, i, "table");
    const int table = lua_absindex(L, i);
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, table));
    for (lua_Integer k = 1; k <= count; ++k) {
      lua_rawgeti(L, table, k);
      const bool fits = LuaType<GameObject*>::Is(L, -1) && !lua_isnil(L, -1);
      GameObject* go = fits ? LuaType<GameObject*>::Read(L, -1) : nullptr;
      lua_pop(L, 1);
      if (!fits) throw LuaScriptError("follower " + std::to_string(k) + " is not a GameObject");
      out.emplace_back(go);
    }
    return out;
  }
  static int Push(lua_State* L, const qv::anim_values::FollowerList& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    lua_Integer k = 0;
    for (const Ref<GameObject>& go : list) {
      LuaType<GameObject*>::Push(L, go.get());
      lua_rawseti(L, -2, ++k);
    }
    return 1;
  }
};

template <>
struct LuaType<qv::anim_values::ActionTypeArg> {
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static qv::anim_values::ActionTypeArg Read(lua_State* L, int i) {
    if (LuaIsClassTable<qv::anim_values::PathToPtr>(L, lua_absindex(L, i))) {
      return {&qv::UAnimation::ActionType::Of<qv::UAnimation::PathTo>()};
    }
    throw LuaScriptError("bad argument #" + std::to_string(i) + " (action type expected)");
  }
};

}  // namespace engine
