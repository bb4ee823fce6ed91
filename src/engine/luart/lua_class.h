// Registration of host classes for scripts, by dotted script name ("QuorvanUI.GOUtils" is the
// field "GOUtils" of the global table "QuorvanUI", made on the way when missing):
//
//   engine::LuaClass<Counter>(L, "Demo.Counter")
//       .Base<Widget>()
//       .Constructor<&MakeCounter>()
//       .Method<&Counter::Add>("Add")
//       .Method<AddOne, AddMany>("Bump")        // overloads: by argument count, then types
//       .Static<&Counter::Total>("Total")
//       .Property<&Counter::value, &Counter::set_value>("value")
//       .Field<&Counter::step>("step")
//       .Constant("Max", 99);
//
// Engine objects (classes derived from engine::Object) reach scripts as userdata holding a Ref:
// once destroyed they read as nil arguments, and calling their members is a script error. Other
// classes are values: a pushed value is copied into a userdata that owns it.
// Registration builds each class's member tables once; a call finds its member with one table
// lookup and runs a typed wrapper. A derived class registered after its base reaches the base's
// members. Main thread only; registrations live and die with their state.
#pragma once

#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/luart/detail/host_object.h"
#include "engine/luart/detail/lua_bind.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_api_description.h"

namespace engine {

namespace lua_detail {
// The class record of `key`, with its metatable and the table at `scriptName` (made when new).
LuaClassInfo& OpenClass(lua_State* L, std::string_view scriptName, const void* key, const std::type_info& type,
                        void (*pushObject)(lua_State*, const LuaClassInfo&, Object*));
// Sets `table[name] = value` for one of a class's tables (a registry reference).
void SetMember(lua_State* L, int tableRef, const char* name, lua_CFunction function);
// Marks a property as not readable / not writable.
void SetAbsent(lua_State* L, int tableRef, const char* name);
void SetConstant(lua_State* L, const LuaClassInfo& cls, const char* name, lua_Integer value);
void SetConstructor(lua_State* L, const LuaClassInfo& cls, lua_CFunction constructor);
// Links `cls` to `base` and copies the base's members that `cls` does not define itself.
void Inherit(lua_State* L, LuaClassInfo& cls, const LuaClassInfo& base);
const LuaClassInfo* FindClass(lua_State* L, const void* key);
}  // namespace lua_detail

// Pushes the table at a dotted script name, making each missing part.
void LuaGetOrMakeTable(lua_State* L, std::string_view dottedName);

// Whether the value at `index` is the class table of host type T (how scripts name a type).
template <class T>
bool LuaIsClassTable(lua_State* L, int index) {
  const LuaClassInfo* cls = lua_detail::FindClass(L, LuaKeyOf<T>());
  if (cls == nullptr) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->classTable);
  const bool same = lua_rawequal(L, -1, index) != 0;
  lua_pop(L, 1);
  return same;
}

template <class T>
class LuaClass {
 public:
  LuaClass(lua_State* L, std::string_view scriptName)
      : L_(L), cls_(&lua_detail::OpenClass(L, scriptName, LuaKeyOf<T>(), typeid(T), PushObjectFunction())) {
    Api();  // a class without members is recorded too
  }

  // Links T to its direct base B. When B is registered, scripts reach B's members through T.
  // A shared handle (std::shared_ptr<E>) takes the shared handle of a base of E: the base's
  // members then run on the element (those written over the base handle get one sharing T's).
  template <class B>
  LuaClass& Base() {
    if (LuaApiClass* api = Api()) api->baseKey = LuaKeyOf<B>();
    const LuaClassInfo* base = lua_detail::FindClass(L_, LuaKeyOf<B>());
    if constexpr (lua_detail::SharedHandle<T>::kIs && lua_detail::SharedHandle<B>::kIs) {
      using E = typename lua_detail::SharedHandle<T>::Element;
      using BE = typename lua_detail::SharedHandle<B>::Element;
      static_assert(std::is_base_of_v<BE, E>);
      if (base == nullptr) return *this;
      cls_->elementOf = [](void* self) -> void* { return static_cast<T*>(self)->get(); };
      cls_->ownerOf = [](void* self) -> std::shared_ptr<void> { return *static_cast<T*>(self); };
      cls_->toBase = [](void* element) -> void* { return static_cast<BE*>(static_cast<E*>(element)); };
    } else {
      static_assert(std::is_base_of_v<B, T>);
      if (base == nullptr) return *this;
      cls_->toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
    }
    lua_detail::Inherit(L_, *cls_, *base);
    return *this;
  }

  // An instance member: member functions of T, or free functions taking T& / T* first. For a
  // class registered as a shared handle (std::shared_ptr<C>), also member functions of C and free
  // functions taking C& first: they run on the handle's object.
  template <auto... F>
  LuaClass& Method(const char* name) {
    lua_detail::SetMember(L_, cls_->members, name, lua_detail::MemberFunction<true, T, F...>());
    RecordForms<true, F...>(name, LuaApiMember::Kind::Method);
    return *this;
  }

  // A static member on the class table.
  template <auto... F>
  LuaClass& Static(const char* name) {
    static_assert((!std::is_member_function_pointer_v<decltype(F)> && ...), "member functions need an object");
    lua_detail::SetMember(L_, cls_->classTable, name, lua_detail::MemberFunction<false, T, F...>());
    RecordForms<false, F...>(name, LuaApiMember::Kind::StaticMethod);
    return *this;
  }

  // An instance property read by Get and written by Set; either may be nullptr.
  template <auto Get, auto Set = nullptr>
  LuaClass& Property(const char* name) {
    AddAccessor<Get, true>(cls_->getters, name);
    AddAccessor<Set, true>(cls_->setters, name);
    RecordAccessors<Get, Set>(name, LuaApiMember::Kind::Property);
    return *this;
  }

  template <auto Get, auto Set = nullptr>
  LuaClass& StaticProperty(const char* name) {
    AddAccessor<Get, false>(cls_->staticGetters, name);
    AddAccessor<Set, false>(cls_->staticSetters, name);
    RecordAccessors<Get, Set>(name, LuaApiMember::Kind::StaticProperty);
    return *this;
  }

  // A data member of T (or of C, for a shared handle to C), read-only when it is const.
  template <auto M>
  LuaClass& Field(const char* name) {
    using Access = lua_detail::FieldAccess<M>;
    if constexpr (Access::kWritable) {
      return Property<&Access::Get, &Access::Set>(name);
    } else {
      return Property<&Access::Get>(name);
    }
  }

  // A static variable, read-only when it is const.
  template <auto P>
  LuaClass& StaticField(const char* name) {
    using Access = lua_detail::StaticFieldAccess<P>;
    if constexpr (Access::kWritable) {
      return StaticProperty<&Access::Get, &Access::Set>(name);
    } else {
      return StaticProperty<&Access::Get>(name);
    }
  }

  // A named integer on the class table (enumeration values).
  LuaClass& Constant(const char* name, lua_Integer value) {
    lua_detail::SetConstant(L_, *cls_, name, value);
    if (LuaApiClass* api = Api()) Description().Member(*api, name, LuaApiMember::Kind::Constant).value = value;
    return *this;
  }

  // Makes the class table callable: Class(args...) calls F and returns its result.
  template <auto F>
  LuaClass& Constructor() {
    lua_detail::SetConstructor(L_, *cls_, &lua_detail::Trampoline<&lua_detail::CallBody<F, false, 2>>);
    if (LuaApiClass* api = Api()) api->constructor = lua_detail::DocForm<F, false, lua_detail::FnTraits<decltype(F)>>();
    return *this;
  }

 private:
  // The record of this class when the state records its registrations (see lua_api_description.h).
  LuaApiClass* Api() {
    LuaApiDescription* api = lua_detail::ApiOf(L_);
    return api != nullptr ? &api->Class(cls_->name) : nullptr;
  }
  LuaApiDescription& Description() { return *lua_detail::ApiOf(L_); }

  template <bool kInstance, auto... F>
  void RecordForms(const char* name, LuaApiMember::Kind kind) {
    if (LuaApiClass* api = Api()) {
      Description().Member(*api, name, kind).forms = {
          lua_detail::DocForm<F, kInstance, lua_detail::FnTraits<decltype(F)>>()...};
    }
  }

  template <auto Get, auto Set>
  void RecordAccessors(const char* name, LuaApiMember::Kind kind) {
    LuaApiClass* api = Api();
    if (api == nullptr) return;
    LuaApiMember& member = Description().Member(*api, name, kind);
    constexpr bool kReads = !std::is_same_v<decltype(Get), std::nullptr_t>;
    constexpr bool kWrites = !std::is_same_v<decltype(Set), std::nullptr_t>;
    member.readable = kReads;
    member.writable = kWrites;
    if constexpr (kReads) {
      member.type = lua_detail::DocAccessorType<lua_detail::FnTraits<decltype(Get)>, true>();
    } else if constexpr (kWrites) {
      member.type = lua_detail::DocAccessorType<lua_detail::FnTraits<decltype(Set)>, false>();
    }
  }

  static auto PushObjectFunction() -> void (*)(lua_State*, const LuaClassInfo&, Object*) {
    if constexpr (lua_detail::kIsEngineObject<T>) {
      return &lua_detail::PushRefBox<T>;
    } else {
      return nullptr;
    }
  }

  template <auto F, bool kInstance>
  void AddAccessor(int tableRef, const char* name) {
    if constexpr (std::is_same_v<decltype(F), std::nullptr_t>) {
      lua_detail::SetAbsent(L_, tableRef, name);
    } else {
      lua_detail::SetMember(L_, tableRef, name, &lua_detail::Trampoline<&lua_detail::CallBody<F, kInstance, 2, T>>);
    }
  }

  lua_State* L_;
  LuaClassInfo* cls_;
};

// One form of an overloaded function or member, for registration:
//   .Method<LuaForm<bool(std::string_view) const>(&Loader::IsVersionCached)>("IsVersionCached")
template <class Signature, class C>
constexpr auto LuaForm(Signature C::*member) {
  return member;
}
template <class Signature>
constexpr auto LuaForm(Signature* function) {
  return function;
}

// A value-class constructor for Constructor<>: LuaConstruct<Vec2, double, double>.
template <class T, class... A>
T LuaConstruct(A... args) {
  return T(args...);
}

}  // namespace engine
