// What the class registrations of a state declare, recorded for the generated script reference
// (docs/api.md and the editor annotation stubs). An environment records only when its options
// name a description: other environments pay one null test per registered member.
//
// Types are recorded as functions that name them once every class is registered (a member may
// name a class registered after it): LuaDocType<T>::Name gives the script-side name of T. Host
// classes go by their script name; a type without a bound class and without a LuaDocType of its
// own reads as "any". Headers that teach the runtime a new argument type (a LuaType
// specialisation) give it a LuaDocType beside it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/luart/detail/host_object.h"
#include "engine/luart/lua_api.h"

namespace engine {

class LuaTable;
class LuaFunction;
class LuaRef;
struct LuaCallbackValue;

// Names types once the registrations are complete; collects the callback shapes named on the way.
class LuaDocContext {
 public:
  explicit LuaDocContext(lua_State* L) : L_(L) {}

  // The script name of the class registered under `key`, or "any".
  std::string ClassName(const void* key) const;
  // A callback shape ("fun(a1: integer): boolean"), noted for the reference's list of them.
  std::string Callback(std::string shape);
  const std::set<std::string>& callbacks() const { return callbacks_; }

 private:
  lua_State* L_;
  std::set<std::string> callbacks_;
};

using LuaDocTypeFn = std::string (*)(LuaDocContext&);

// The script-side name of T; see the header comment.
template <class T, class Enable = void>
struct LuaDocType {
  static std::string Name(LuaDocContext& c) { return c.ClassName(LuaKeyOf<T>()); }
};

template <class T>
std::string LuaDocName(LuaDocContext& c) {
  return LuaDocType<std::remove_cvref_t<T>>::Name(c);
}

// Names for the shapes of values the runtime reads and pushes itself.
template <>
struct LuaDocType<void> {
  static std::string Name(LuaDocContext&) { return ""; }
};
template <>
struct LuaDocType<bool> {
  static std::string Name(LuaDocContext&) { return "boolean"; }
};
template <class T>
struct LuaDocType<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  static std::string Name(LuaDocContext&) { return "integer"; }
};
template <class T>
struct LuaDocType<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Name(LuaDocContext&) { return "number"; }
};
template <>
struct LuaDocType<std::string> {
  static std::string Name(LuaDocContext&) { return "string"; }
};
template <>
struct LuaDocType<std::string_view> : LuaDocType<std::string> {};
template <>
struct LuaDocType<const char*> : LuaDocType<std::string> {};
template <>
struct LuaDocType<std::nullptr_t> {
  static std::string Name(LuaDocContext&) { return "nil"; }
};
template <>
struct LuaDocType<LuaTable> {
  static std::string Name(LuaDocContext&) { return "table"; }
};
template <>
struct LuaDocType<LuaFunction> {
  static std::string Name(LuaDocContext&) { return "function"; }
};
template <>
struct LuaDocType<LuaRef> {
  static std::string Name(LuaDocContext&) { return "any"; }
};
template <>
struct LuaDocType<LuaCallbackValue> : LuaDocType<LuaFunction> {};
template <>
struct LuaDocType<std::vector<uint8_t>> : LuaDocType<std::string> {};
template <class T>
struct LuaDocType<Ref<T>> {
  static std::string Name(LuaDocContext& c) { return LuaDocName<T>(c); }
};
template <class T>
struct LuaDocType<T*, std::enable_if_t<std::is_class_v<T>>> {
  static std::string Name(LuaDocContext& c) { return LuaDocName<T>(c) + "|nil"; }
};
template <class T>
struct LuaDocType<std::optional<T>> {
  static std::string Name(LuaDocContext& c) { return LuaDocName<T>(c) + "|nil"; }
};
// Several results.
template <class... T>
struct LuaDocType<std::tuple<T...>> {
  static std::string Name(LuaDocContext& c) {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + LuaDocName<T>(c)), ...);
    return out;
  }
};
template <class A, class B>
struct LuaDocType<std::pair<A, B>> : LuaDocType<std::tuple<A, B>> {};

// An array or list type T[] of element E.
template <class E>
std::string LuaDocArrayOf(LuaDocContext& c) {
  std::string element = LuaDocName<E>(c);
  if (element.find_first_of("|(,") != std::string::npos) element = "(" + element + ")";
  return element + "[]";
}

// A callback shape: fun(a1: A1, ...): R.
template <class R, class... A>
std::string LuaDocCallbackOf(LuaDocContext& c) {
  const std::string params[] = {LuaDocName<A>(c)..., ""};
  std::string shape = "fun(";
  for (size_t i = 0; i < sizeof...(A); ++i) shape += (i == 0 ? "a" : ", a") + std::to_string(i + 1) + ": " + params[i];
  shape += ")";
  if constexpr (!std::is_void_v<R>) shape += ": " + LuaDocName<R>(c);
  return c.Callback(std::move(shape));
}

// One form of a function: its parameters (after the object, for instance members) and result.
struct LuaApiForm {
  std::vector<LuaDocTypeFn> params;
  LuaDocTypeFn result = nullptr;
};

struct LuaApiMember {
  enum class Kind { Method, StaticMethod, Property, StaticProperty, Constant };
  std::string name;
  Kind kind = Kind::Method;
  std::vector<LuaApiForm> forms;  // methods: one per overload, in the order they are tried
  LuaDocTypeFn type = nullptr;    // properties
  bool readable = false;
  bool writable = false;
  int64_t value = 0;  // constants
};

struct LuaApiClass {
  std::string name;
  const void* baseKey = nullptr;  // the direct base, named when it is bound
  std::optional<LuaApiForm> constructor;
  std::vector<LuaApiMember> members;  // in registration order
};

// Every class a state registered, in registration order.
class LuaApiDescription {
 public:
  // The record of the class named `name`, made when new.
  LuaApiClass& Class(std::string_view name);
  // The member `name` of that kind, made when new (a class registered twice records once).
  LuaApiMember& Member(LuaApiClass& cls, std::string_view name, LuaApiMember::Kind kind);
  const std::vector<LuaApiClass>& classes() const { return classes_; }

 private:
  std::vector<LuaApiClass> classes_;
};

namespace lua_detail {

// The description that registrations into L record to, or null.
LuaApiDescription* ApiOf(lua_State* L);
void SetApiOf(lua_State* L, LuaApiDescription* api);

template <class... A>
std::vector<LuaDocTypeFn> DocParams(std::tuple<A...>*) {
  return {&LuaDocName<A>...};
}
template <class S, class... A>
std::vector<LuaDocTypeFn> DocParamsAfterSelf(std::tuple<S, A...>*) {
  return {&LuaDocName<A>...};
}

// The form of F as a member: free functions registered as instance members take the object first.
template <auto F, bool kInstance, class Traits>
LuaApiForm DocForm() {
  using Args = typename Traits::Args;
  LuaApiForm form;
  if constexpr (kInstance && std::is_void_v<typename Traits::Class>) {
    form.params = DocParamsAfterSelf(static_cast<Args*>(nullptr));
  } else {
    form.params = DocParams(static_cast<Args*>(nullptr));
  }
  form.result = &LuaDocName<typename Traits::Ret>;
  return form;
}

// The value type of a getter (its result) or setter (its last parameter).
template <class Traits, bool kGetter>
LuaDocTypeFn DocAccessorType() {
  if constexpr (kGetter) {
    return &LuaDocName<typename Traits::Ret>;
  } else {
    using Args = typename Traits::Args;
    return &LuaDocName<std::tuple_element_t<std::tuple_size_v<Args> - 1, Args>>;
  }
}

}  // namespace lua_detail
}  // namespace engine
