// Typed reads and pushes of the Lua stack. LuaType<T> has, for every supported T:
//   Is(L, i)    whether the value at i can be read as T (used to choose overloads; never raises)
//   Read(L, i)  the value as T; a value that does not fit throws LuaScriptError (bound calls turn
//               it into a script error); never raises a Lua error
//   Push(L, v)  pushes v and returns the number of values pushed
// Supported: bool, every integer width (range-checked), floats, enums (as integers), strings
// with embedded NULs (std::string, std::string_view; a nil argument reads as ""), std::optional (nil = empty), tuples (as
// several results), host objects of registered classes (T*, Ref<T>, T&), byte arrays (as
// ByteArray objects, lua_byte_array.h) and - in lua_ref.h - references to functions and tables.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/object.h"
#include "engine/luart/detail/host_object.h"
#include "engine/luart/detail/state_context.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/script_error.h"

namespace engine {

// Host classes: engine objects (held by Ref) and registered value types (owned by the box).
template <class T, class Enable = void>
struct LuaType;

namespace lua_detail {

template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<Object, T>;

// Slow paths of host reads, out of line: they only run on failures or derived classes.
void* ReadHostSlow(lua_State* L, int index, const void* key, bool allowNil);
bool IsHostSlow(lua_State* L, int index, const void* key);
// The class to push an engine object as: its dynamic type's when registered, else the static one's.
const LuaClassInfo* ClassForObject(lua_State* L, const void* staticKey, const std::type_info& dynamicType);
// Logs that a value of an unregistered class was pushed, and pushes nil.
void PushUnregistered(lua_State* L, const char* typeName);

// The payload at `index` as the class `key`. Null for nil (when allowed); throws for values of
// other types and for destroyed objects that are not allowed to read as nil.
inline void* ReadHost(lua_State* L, int index, const void* key, bool allowNil) {
  if (LuaHostBox* box = BoxAt(L, index); box != nullptr && box->cls->key == key) {
    if (void* p = box->resolve(box)) return p;
  }
  return ReadHostSlow(L, index, key, allowNil);
}

inline bool IsHost(lua_State* L, int index, const void* key) {
  LuaHostBox* box = BoxAt(L, index);
  if (box != nullptr && box->cls->key == key) return true;
  return box != nullptr && IsHostSlow(L, index, key);
}

template <class T>
int PushObject(lua_State* L, T* object) {
  if (object == nullptr || static_cast<const Object*>(object)->destroyed()) {
    lua_pushnil(L);
    return 1;
  }
  const LuaClassInfo* cls = ClassForObject(L, LuaKeyOf<T>(), typeid(*object));
  if (cls == nullptr) {
    PushUnregistered(L, typeid(T).name());
    return 1;
  }
  cls->pushObject(L, *cls, const_cast<std::remove_cv_t<T>*>(object));
  return 1;
}

template <class T, class V>
int PushValue(lua_State* L, V&& value) {
  const LuaClassInfo* cls = Context(L).classes.ForKey(LuaKeyOf<T>());
  if (cls == nullptr) {
    PushUnregistered(L, typeid(T).name());
    return 1;
  }
  PushValueBox<T>(L, *cls, std::forward<V>(value));
  return 1;
}

}  // namespace lua_detail

// Host classes by reference (T&) or, for value classes, by copy.
template <class T, class Enable>
struct LuaType {
  static_assert(std::is_class_v<T>, "no Lua conversion for this type");
  static bool Is(lua_State* L, int i) { return lua_detail::IsHost(L, i, LuaKeyOf<T>()); }
  static T& Read(lua_State* L, int i) { return *static_cast<T*>(lua_detail::ReadHost(L, i, LuaKeyOf<T>(), false)); }
  static int Push(lua_State* L, const T& v) {
    if constexpr (lua_detail::kIsEngineObject<T>) {
      return lua_detail::PushObject(L, &v);
    } else {
      return lua_detail::PushValue<T>(L, v);
    }
  }
  static int Push(lua_State* L, T&& v) {
    if constexpr (lua_detail::kIsEngineObject<T>) {
      return lua_detail::PushObject(L, &v);
    } else {
      return lua_detail::PushValue<T>(L, std::move(v));
    }
  }
};

// Host objects by pointer: nil and destroyed objects read as null.
template <class T>
struct LuaType<T*, std::enable_if_t<std::is_class_v<T>>> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_detail::IsHost(L, i, LuaKeyOf<T>()); }
  static T* Read(lua_State* L, int i) { return static_cast<T*>(lua_detail::ReadHost(L, i, LuaKeyOf<T>(), true)); }
  static int Push(lua_State* L, T* v) {
    static_assert(lua_detail::kIsEngineObject<T>, "only engine objects cross as pointers; push values by value");
    return lua_detail::PushObject(L, v);
  }
};

template <class T>
struct LuaType<Ref<T>> {
  static bool Is(lua_State* L, int i) { return LuaType<T*>::Is(L, i); }
  static Ref<T> Read(lua_State* L, int i) { return Ref<T>(LuaType<T*>::Read(L, i)); }
  static int Push(lua_State* L, const Ref<T>& v) { return lua_detail::PushObject(L, v.get()); }
};

template <>
struct LuaType<bool> {
  static bool Is(lua_State* L, int i) { return lua_isboolean(L, i); }
  static bool Read(lua_State* L, int i) {
    if (!lua_isboolean(L, i)) ThrowArgTypeError(L, i, "boolean");
    return lua_toboolean(L, i) != 0;
  }
  static int Push(lua_State* L, bool v) {
    lua_pushboolean(L, v);
    return 1;
  }
};

template <class T>
struct LuaType<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Is(lua_State* L, int i) {
    if (lua_type(L, i) != LUA_TNUMBER) return false;
    int ok = 0;
    lua_Integer v = lua_tointegerx(L, i, &ok);
    return ok != 0 && Fits(v);
  }
  static T Read(lua_State* L, int i) {
    int ok = 0;
    lua_Integer v = lua_tointegerx(L, i, &ok);
    if (ok == 0) {
      if (lua_type(L, i) == LUA_TNUMBER) ThrowArgError(L, i, "number has no integer representation");
      ThrowArgTypeError(L, i, "number");
    }
    if (!Fits(v)) ThrowArgError(L, i, "integer out of range");
    return static_cast<T>(v);
  }
  static int Push(lua_State* L, T v) {
    lua_pushinteger(L, static_cast<lua_Integer>(v));
    return 1;
  }

 private:
  // 64-bit unsigned values travel as their bit pattern (hashes, ids), everything else must fit.
  static bool Fits(lua_Integer v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(lua_Integer)) {
      return true;
    } else {
      return std::in_range<T>(v);
    }
  }
};

template <class T>
struct LuaType<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
  static T Read(lua_State* L, int i) {
    int ok = 0;
    lua_Number v = lua_tonumberx(L, i, &ok);
    if (ok == 0) ThrowArgTypeError(L, i, "number");
    return static_cast<T>(v);
  }
  static int Push(lua_State* L, T v) {
    lua_pushnumber(L, static_cast<lua_Number>(v));
    return 1;
  }
};

template <class T>
struct LuaType<T, std::enable_if_t<std::is_enum_v<T>>> {
  using Underlying = std::underlying_type_t<T>;
  static bool Is(lua_State* L, int i) { return LuaType<Underlying>::Is(L, i); }
  static T Read(lua_State* L, int i) { return static_cast<T>(LuaType<Underlying>::Read(L, i)); }
  static int Push(lua_State* L, T v) { return LuaType<Underlying>::Push(L, static_cast<Underlying>(v)); }
};

namespace lua_detail {
// Turns the number at `i` into its text in place, as lua_tolstring does, but in protected mode:
// running out of memory throws LuaMemoryError instead of unwinding the caller.
void NumberToTextInPlace(lua_State* L, int i);
// The text of the number at `i`, which stays a number.
std::string NumberText(lua_State* L, int i);

// A string argument: Lua strings, and numbers as their text (as Lua's own checks accept). Host
// texts may be null, and scripts pass nil for that: nil (or nothing) reads as the empty text.
inline std::string_view ReadText(lua_State* L, int i) {
  int t = lua_type(L, i);
  if (t == LUA_TNIL || t == LUA_TNONE) return {};
  if (t == LUA_TNUMBER) {
    NumberToTextInPlace(L, i);
  } else if (t != LUA_TSTRING) {
    ThrowArgTypeError(L, i, "string");
  }
  size_t n = 0;
  const char* s = lua_tolstring(L, i, &n);
  return {s, n};
}
}  // namespace lua_detail

template <>
struct LuaType<std::string> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::string Read(lua_State* L, int i) { return std::string(lua_detail::ReadText(L, i)); }
  static int Push(lua_State* L, const std::string& v) {
    lua_pushlstring(L, v.data(), v.size());
    return 1;
  }
};

// Valid while the string stays on the stack (for the length of a bound call).
template <>
struct LuaType<std::string_view> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::string_view Read(lua_State* L, int i) { return lua_detail::ReadText(L, i); }
  static int Push(lua_State* L, std::string_view v) {
    lua_pushlstring(L, v.data(), v.size());
    return 1;
  }
};

// Push only: a null text becomes nil.
template <>
struct LuaType<const char*> {
  static int Push(lua_State* L, const char* v) {
    if (v == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, v);
    }
    return 1;
  }
};

// Push only: nil.
template <>
struct LuaType<std::nullptr_t> {
  static int Push(lua_State* L, std::nullptr_t) {
    lua_pushnil(L);
    return 1;
  }
};

template <class T>
struct LuaType<std::optional<T>> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || LuaType<T>::Is(L, i); }
  static std::optional<T> Read(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return std::optional<T>(LuaType<T>::Read(L, i));
  }
  static int Push(lua_State* L, const std::optional<T>& v) {
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    return LuaType<T>::Push(L, *v);
  }
};

// Several results.
template <class... T>
struct LuaType<std::tuple<T...>> {
  static int Push(lua_State* L, const std::tuple<T...>& v) {
    return std::apply([L](const auto&... e) { return (0 + ... + LuaType<std::decay_t<decltype(e)>>::Push(L, e)); }, v);
  }
};

template <class A, class B>
struct LuaType<std::pair<A, B>> {
  static int Push(lua_State* L, const std::pair<A, B>& v) {
    return LuaType<A>::Push(L, v.first) + LuaType<B>::Push(L, v.second);
  }
};

// Pushes any supported value (string literals too); returns the number of values pushed.
template <class T>
int LuaPush(lua_State* L, T&& value) {
  using Decayed = std::decay_t<T>;
  if constexpr (std::is_same_v<Decayed, char*> || std::is_same_v<Decayed, const char*>) {
    return LuaType<const char*>::Push(L, value);
  } else {
    return LuaType<std::remove_cvref_t<T>>::Push(L, std::forward<T>(value));
  }
}

}  // namespace engine

// Byte arrays have their own script form; every reader and pusher must see it.
#include "engine/luart/lua_byte_array.h"  // IWYU pragma: export
