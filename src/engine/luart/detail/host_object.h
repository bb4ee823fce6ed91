// Host objects in Lua: full userdata boxes that either hold an engine::Ref to an engine object
// (a destroyed object reads as null) or own a plain C++ value (destroyed with the userdata).
// The box says which. Main thread only, like the Lua state.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/luart/lua_api.h"

namespace engine {

// A per-type tag whose address names a host type across translation units.
template <class T>
struct LuaTypeKey {
  static inline const char tag = 0;
};
template <class T>
const void* LuaKeyOf() {
  return &LuaTypeKey<std::remove_cv_t<T>>::tag;
}

// What one state knows about a registered class. Owned by the state's class registry.
struct LuaClassInfo {
  std::string name;                       // script name, for messages
  const void* key = nullptr;              // LuaKeyOf<T>()
  const LuaClassInfo* base = nullptr;     // the registered direct base, if any
  void* (*toBase)(void* self) = nullptr;  // this class's pointer -> its base's pointer
  // Shared handles (std::shared_ptr<E>) whose base is a shared handle too: the handle's element
  // (E*), and `toBase` converts elements, not handles.
  void* (*elementOf)(void* self) = nullptr;
  // For those classes too: the handle's ownership, to make base handles that share it.
  std::shared_ptr<void> (*ownerOf)(void* self) = nullptr;
  // Pushes an engine object known to be of this class (only for classes held by Ref).
  void (*pushObject)(lua_State* L, const LuaClassInfo& cls, Object* object) = nullptr;
  // Registry references of the class's tables.
  int metatable = LUA_NOREF;   // instance metatable
  int members = LUA_NOREF;     // instance methods by name
  int getters = LUA_NOREF;     // instance property readers by name
  int setters = LUA_NOREF;     // instance property writers by name
  int classTable = LUA_NOREF;  // the table at the script name (static members)
  int staticGetters = LUA_NOREF;
  int staticSetters = LUA_NOREF;
};

enum class LuaStorage : uint8_t { Ref, Value };

// The common head of every host userdata.
struct LuaHostBox {
  static constexpr uint64_t kMagic = 0x51564c7561426f78ull;  // tells our boxes from other userdata
  uint64_t magic = kMagic;
  const LuaClassInfo* cls = nullptr;
  LuaStorage storage = LuaStorage::Ref;
  void* (*resolve)(LuaHostBox* box) = nullptr;  // payload as the box class's type; null once destroyed
  void (*destroy)(LuaHostBox* box) = nullptr;
};

namespace lua_detail {

template <class T>
struct RefBox : LuaHostBox {
  Ref<T> ref;
  static void* Resolve(LuaHostBox* b) { return static_cast<RefBox*>(b)->ref.get(); }
  static void Destroy(LuaHostBox* b) { static_cast<RefBox*>(b)->~RefBox(); }
};

template <class T>
struct ValueBox : LuaHostBox {
  template <class... A>
  explicit ValueBox(A&&... args) : value(std::forward<A>(args)...) {}
  T value;
  static void* Resolve(LuaHostBox* b) { return &static_cast<ValueBox*>(b)->value; }
  static void Destroy(LuaHostBox* b) { static_cast<ValueBox*>(b)->~ValueBox(); }
};

// The host box at `index`, or null when the value is not one of ours.
inline LuaHostBox* BoxAt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) < sizeof(LuaHostBox)) return nullptr;
  auto* box = static_cast<LuaHostBox*>(lua_touserdata(L, index));
  return box->magic == LuaHostBox::kMagic ? box : nullptr;
}

// The payload of `box` as the class named by `key` (walking base links). `matched` tells whether
// the box's class is that class or derives from it; the result is null when the object is gone.
inline void* Upcast(LuaHostBox* box, const void* key, bool& matched) {
  void* p = box->resolve(box);
  for (const LuaClassInfo* c = box->cls; c != nullptr; c = c->base) {
    if (c->key == key) {
      matched = true;
      return p;
    }
    // A shared handle's base handle does not exist as an object: it is reached through the
    // element only (UpcastElement).
    if (c->elementOf != nullptr) break;
    if (p != nullptr && c->base != nullptr) p = c->toBase(p);
  }
  matched = false;
  return nullptr;
}

// The element of the shared handle in `box` as the element of the shared-handle class `key`,
// a base of the box's class (`matched` tells whether it is one); null for an empty handle.
inline void* UpcastElement(LuaHostBox* box, const void* key, bool& matched) {
  matched = false;
  void* handle = box->resolve(box);
  void* p = handle != nullptr && box->cls->elementOf != nullptr ? box->cls->elementOf(handle) : nullptr;
  for (const LuaClassInfo* c = box->cls; c != nullptr; c = c->base) {
    if (c->key == key) {
      matched = true;
      return p;
    }
    if (c->elementOf == nullptr) return nullptr;
    if (p != nullptr) p = c->toBase(p);
  }
  return nullptr;
}

// Gives a fresh box its class's metatable.
inline void SetClassMetatable(lua_State* L, const LuaClassInfo& cls) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatable);
  lua_setmetatable(L, -2);
}

template <class T>
void PushRefBox(lua_State* L, const LuaClassInfo& cls, Object* object) {
  void* mem = lua_newuserdatauv(L, sizeof(RefBox<T>), 0);
  auto* box = new (mem) RefBox<T>();
  box->cls = &cls;
  box->storage = LuaStorage::Ref;
  box->resolve = &RefBox<T>::Resolve;
  box->destroy = &RefBox<T>::Destroy;
  box->ref = Ref<T>(static_cast<T*>(object));
  SetClassMetatable(L, cls);
}

template <class T, class... A>
T& PushValueBox(lua_State* L, const LuaClassInfo& cls, A&&... args) {
  static_assert(alignof(ValueBox<T>) <= alignof(lua_Number), "Lua aligns userdata for numbers and pointers only");
  void* mem = lua_newuserdatauv(L, sizeof(ValueBox<T>), 0);
  // A throwing constructor leaves raw memory with no metatable: nothing to destroy.
  auto* box = new (mem) ValueBox<T>(std::forward<A>(args)...);
  box->cls = &cls;
  box->storage = LuaStorage::Value;
  box->resolve = &ValueBox<T>::Resolve;
  box->destroy = &ValueBox<T>::Destroy;
  SetClassMetatable(L, cls);
  return box->value;
}

}  // namespace lua_detail
}  // namespace engine
