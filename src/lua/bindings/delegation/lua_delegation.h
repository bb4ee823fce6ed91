// Callback bridges: script values to host callbacks of exactly the requested type.
//
// A bound member that takes a qv::Callback<...> converts its argument through
// LuaDelegation::checkDelegate: nil is no callback; a function is the callback of that function;
// {"+=", f} and {anything else, f} are the callback of f with the add / remove code; a userdata
// wrapping a callback of exactly that type is that callback. The same live function always gives
// the same callback object for as long as a holder keeps it, so removal finds an earlier
// callback again; a function serves one callback type at a time. The cache never keeps a
// callback alive: once the last holder lets it go, the function's reference is released at the
// environment's next tick.
//
// Invoking the callback calls the function in protected mode on the state's main Lua thread.
// A script error is logged with its traceback and reported; the callback then carries on as if
// the function returned nothing. Calls off the main thread or after the state closed are
// refused with an error line and give the result type's default. The first result is read by
// the kind of the result type (see ResultRead); a result that does not fit throws a
// LuaScriptError to the invoker - never a Lua error - and the stack is restored either way.
//
// Callback-typed fields and properties are write-only for scripts and apply the code:
//   .Property<nullptr, &qv::LuaCallbackSetter<&Holder::onDone>>("onDone")
//   .StaticProperty<nullptr, &qv::LuaStaticCallbackSetter<&Holder::onFocus>>("onFocus")
//   .StaticProperty<nullptr, &qv::LuaCallbackSlotSetter<&FocusSlot>>("onFocus")  // FocusSlot() -> C&
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/object.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_callback_value.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/lua_stack.h"
#include "engine/luart/script_error.h"
#include "services/queue/callback.h"

namespace qv {

namespace delegation_detail {

// The argument error of a failed check at `index`: "bad argument #3 (number expected, got nil)".
[[noreturn]] void ThrowCheckError(lua_State* L, int index, const char* expected);
// "arg {index} is not type of {T}", by T's script name when it is registered.
[[noreturn]] void ThrowNotType(lua_State* L, int index, const void* key, const char* hostName);
// The failure of a callback value that is of another type than the one requested.
[[noreturn]] void ThrowInvalidCast(lua_State* L, const void* key, const char* hostName);

// Read kinds of a callback's first result (at `index`, which may be above the top).
template <class R, class Enable = void>
struct ResultRead {
  // Host classes (vectors, engine objects, tables of the runtime): nil or nothing gives the
  // empty value where the type has one; a value of another type is an error.
  static R Read(lua_State* L, int index) {
    if (engine::LuaType<R>::Is(L, index)) return engine::LuaType<R>::Read(L, index);
    ThrowNotType(L, index, engine::LuaKeyOf<R>(), typeid(R).name());
  }
};

template <>
struct ResultRead<bool> {
  static bool Read(lua_State* L, int index) {
    if (!lua_isboolean(L, index)) ThrowCheckError(L, index, "boolean");
    return lua_toboolean(L, index) != 0;
  }
};

template <class R>
struct ResultRead<R, std::enable_if_t<std::is_floating_point_v<R>>> {
  static R Read(lua_State* L, int index) {
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(L, index, &isNumber);
    if (isNumber == 0) ThrowCheckError(L, index, "number");
    return static_cast<R>(value);
  }
};

template <class R>
struct ResultRead<R, std::enable_if_t<std::is_integral_v<R> && !std::is_same_v<R, bool>>> {
  static R Read(lua_State* L, int index) {
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(L, index, &isInteger);
    if (isInteger == 0)
      ThrowCheckError(L, index, lua_isnumber(L, index) ? "number with integer representation" : "number");
    return static_cast<R>(value);
  }
};

// Texts: a string or a number (its text); anything else, or nothing, is no text.
template <>
struct ResultRead<std::string> {
  static std::string Read(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::string();
    return std::string(engine::lua_detail::ReadText(L, index));
  }
};

// Script tables: nil gives none; anything else, or nothing, is the table check's error.
template <>
struct ResultRead<engine::LuaTable> {
  static engine::LuaTable Read(lua_State* L, int index) {
    if (lua_isnil(L, index)) return engine::LuaTable();
    if (!lua_istable(L, index)) ThrowCheckError(L, index, "table");
    return engine::LuaTable::At(L, index);
  }
};

// Engine objects: nil or nothing gives null; a wrapped object of that type or a subtype gives it.
template <class T>
struct ResultRead<T*, std::enable_if_t<engine::lua_detail::kIsEngineObject<T>>> {
  static T* Read(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    if (!engine::LuaType<T*>::Is(L, index)) ThrowNotType(L, index, engine::LuaKeyOf<T>(), typeid(T).name());
    return engine::LuaType<T*>::Read(L, index);
  }
};

template <class T>
struct ResultRead<engine::Ref<T>> {
  static engine::Ref<T> Read(lua_State* L, int index) { return engine::Ref<T>(ResultRead<T*>::Read(L, index)); }
};

// The host side of a bridged callback: calls its script function.
template <class R, class... A>
struct Invoker {
  engine::LuaFunction function;

  R operator()(A... args) const {
    if constexpr (std::is_void_v<R>) {
      function.Call(args...);
    } else {
      std::optional<R> result = function.CallReading(&ResultRead<R>::Read, args...);
      return result ? std::move(*result) : R{};
    }
  }
};

template <class M>
struct MemberOf;
template <class T, class F>
struct MemberOf<F T::*> {
  using Class = T;
  using Field = F;
};

}  // namespace delegation_detail

// A callback a script hands to a field or property, with what to do with it.
template <class C>
struct LuaCallbackAssignment {
  engine::LuaCallbackOp op = engine::LuaCallbackOp::Set;
  C callback;
};

class LuaDelegation {
 public:
  // Converts the value at `p` into `callback` and returns the operation code (0 set, 1 add,
  // 2 remove). Throws LuaScriptError for values that are no callback: "expect valid Delegate",
  // the function check's error, or an invalid cast.
  template <class R, class... A, class Tag>
  static int checkDelegate(lua_State* L, int p, Callback<R(A...), Tag>& callback) {
    using C = Callback<R(A...), Tag>;
    engine::LuaCallbackValue value = engine::LuaType<engine::LuaCallbackValue>::Read(L, p);
    if (value.userdataIndex != 0) {
      if (!engine::LuaType<C>::IsWrapped(L, value.userdataIndex))
        delegation_detail::ThrowInvalidCast(L, engine::LuaKeyOf<C>(), typeid(C).name());
      callback = engine::LuaType<C>::ReadWrapped(L, value.userdataIndex);
    } else if (!value.function) {
      callback = nullptr;
    } else {
      callback = FromFunction<C>(L, value.function, delegation_detail::Invoker<R, A...>{value.function});
    }
    return static_cast<int>(value.op);
  }

 private:
  template <class C, class F>
  static C FromFunction(lua_State* L, const engine::LuaFunction& function, F invoker) {
    using Target = typename C::Target;
    if (std::shared_ptr<Target> live = function.Attached<Target>()) return C::Over(std::move(live));
    if (function.AttachedToOther<Target>())
      delegation_detail::ThrowInvalidCast(L, engine::LuaKeyOf<C>(), typeid(C).name());
    auto target = std::make_shared<Target>(Target{typename C::Function(std::move(invoker)), {}});
    function.Attach(target);
    return C::Over(std::move(target));
  }
};

// Applies what a script asked for to a holder of callbacks.
template <class C>
void ApplyCallbackOp(C& holder, engine::LuaCallbackOp op, const C& callback) {
  switch (op) {
    case engine::LuaCallbackOp::Set:
      holder = callback;
      return;
    case engine::LuaCallbackOp::Add:
      holder = C::Combine(holder, callback);
      return;
    case engine::LuaCallbackOp::Remove:
      holder = C::Remove(holder, callback);
      return;
  }
}

// Write function of a callback-typed instance field.
template <auto M>
void LuaCallbackSetter(typename delegation_detail::MemberOf<decltype(M)>::Class& self,
                       LuaCallbackAssignment<typename delegation_detail::MemberOf<decltype(M)>::Field> value) {
  ApplyCallbackOp(self.*M, value.op, value.callback);
}

// Write function of a callback-typed static field.
template <auto P>
void LuaStaticCallbackSetter(LuaCallbackAssignment<std::remove_pointer_t<decltype(P)>> value) {
  ApplyCallbackOp(*P, value.op, value.callback);
}

// Write function of a callback held where a function answers it (per-engine state).
template <auto Slot>
void LuaCallbackSlotSetter(LuaCallbackAssignment<std::remove_reference_t<decltype(Slot())>> value) {
  ApplyCallbackOp(Slot(), value.op, value.callback);
}

}  // namespace qv

namespace engine {

// Callbacks as arguments: converted by the bridge (the operation code is ignored). Pushed back
// as a userdata wrapping the callback (a registered class), nil when empty.
template <class R, class... A, class Tag>
struct LuaType<qv::Callback<R(A...), Tag>> {
  using C = qv::Callback<R(A...), Tag>;
  static bool Is(lua_State* L, int i) {
    const int type = lua_type(L, i);
    if (type == LUA_TUSERDATA) return IsWrapped(L, i);
    return type == LUA_TNIL || type == LUA_TNONE || type == LUA_TFUNCTION || type == LUA_TTABLE;
  }
  static C Read(lua_State* L, int i) {
    C callback;
    qv::LuaDelegation::checkDelegate(L, i, callback);
    return callback;
  }
  static int Push(lua_State* L, const C& v) {
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    return lua_detail::PushValue<C>(L, v);
  }
  // A userdata wrapping a callback of exactly this type.
  static bool IsWrapped(lua_State* L, int i) { return lua_detail::IsHost(L, i, LuaKeyOf<C>()); }
  static C ReadWrapped(lua_State* L, int i) {
    return *static_cast<C*>(lua_detail::ReadHost(L, i, LuaKeyOf<C>(), false));
  }
};

template <class C>
struct LuaType<qv::LuaCallbackAssignment<C>> {
  static bool Is(lua_State* L, int i) { return LuaType<C>::Is(L, i); }
  static qv::LuaCallbackAssignment<C> Read(lua_State* L, int i) {
    qv::LuaCallbackAssignment<C> out;
    out.op = static_cast<LuaCallbackOp>(qv::LuaDelegation::checkDelegate(L, i, out.callback));
    return out;
  }
};

template <class R, class... A, class Tag>
struct LuaDocType<qv::Callback<R(A...), Tag>> {
  static std::string Name(LuaDocContext& c) { return LuaDocCallbackOf<R, A...>(c); }
};
template <class C>
struct LuaDocType<qv::LuaCallbackAssignment<C>> : LuaDocType<C> {};

}  // namespace engine
