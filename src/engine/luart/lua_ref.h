// References from host objects into a Lua state: any value (LuaRef), tables (LuaTable) and
// functions (LuaFunction). Copies share one registry reference; when the last copy goes - on any
// thread - the reference is queued and freed on the main thread at the environment's next tick.
// A reference outliving its state stays safe: using it logs an error and gives a default.
// The same live Lua function always reads as the same reference (LuaFunction::operator==), which
// is how holders find an earlier callback again.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/luart/detail/state_context.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_protected.h"
#include "engine/luart/lua_stack.h"

namespace engine {

// Result of LuaFunction::Call: whether it ran without a script error (no result), or the first
// result when it ran and could be read as R.
template <class R>
using LuaCallResult = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

namespace lua_detail {
// Calls the function at `handlerIndex + 1` (the message handler is at `handlerIndex`) with the
// `args` values above it; a script error is reported. Leaves `results` values on success.
bool ProtectedCall(lua_State* L, int handlerIndex, int args, int results);
// Runs the lua_CFunction `body` with the light userdata `data` as ProtectedCall runs a function,
// leaving the stack as it was; false when it raised (reported).
bool CallReported(lua_State* L, lua_CFunction body, void* data);
void LogResultMismatch(lua_State* L, const char* expected);

void LogOutOfMemory(const char* what);

// The value on top of the stack as T; empty when it does not convert (logged when asked) or the
// state ran out of memory reading it (logged).
template <class T>
std::optional<T> ReadTop(lua_State* L, bool logMismatch) {
  if (LuaType<T>::Is(L, -1)) {
    try {
      return LuaType<T>::Read(L, -1);
    } catch (const LuaMemoryError&) {
      LogOutOfMemory("reading a value");
      return std::nullopt;
    } catch (const LuaScriptError&) {
      // out of range for T: a mismatch like any other
    }
  }
  if (logMismatch) LogResultMismatch(L, typeid(T).name());
  return std::nullopt;
}

// Whether pushing a T can need memory (numbers, booleans and enumerations take stack slots only).
template <class T>
inline constexpr bool kPushAllocates = !(std::is_arithmetic_v<T> || std::is_enum_v<T>);

// Pushes `args`, in protected mode when a push can need memory; false (logged) when the state ran
// out of memory, with nothing pushed. Gives the number of values pushed in `pushed`.
template <class... A>
bool PushArguments(lua_State* L, int& pushed, const A&... args) {
  if constexpr ((kPushAllocates<A> || ...)) {
    const bool ok = lua_detail::ProtectedOrLogged(
        L,
        [&](lua_State* L) {
          pushed = (0 + ... + LuaPush(L, args));
          return pushed;
        },
        "pushing the arguments of a call", 0, LUA_MULTRET);
    if (!ok) pushed = 0;
    return ok;
  } else {
    if (lua_checkstack(L, static_cast<int>(sizeof...(A))) == 0) {
      LogOutOfMemory("pushing the arguments of a call");
      return false;
    }
    pushed = (0 + ... + LuaPush(L, args));
    return true;
  }
}
}  // namespace lua_detail

class LuaTable;
class LuaFunction;

// Host code's stack work that calls script functions itself (with lua_call): runs `work(L) ->
// result count` in protected mode under the runtime's message handler, so that a script error
// in a function it calls, or running out of memory anywhere in it, is reported with its
// traceback (to the log and the error handler) and gives false, and the host's C++ frames
// unwind normally. The stack is as before afterwards; a C++ exception of the work is rethrown.
// The work must not own objects with destructors at a point where it may raise.
template <class Work>
bool LuaRunReported(lua_State* L, Work&& work) {
  using W = std::remove_cvref_t<Work>;
  lua_detail::ProtectedWork call{const_cast<void*>(static_cast<const void*>(&work)), nullptr};
  const bool ran = lua_detail::CallReported(L, &lua_detail::RunProtectedWork<W>, &call);
  if (call.thrown) std::rethrow_exception(call.thrown);
  return ran;
}

// Any Lua value held by the host.
class LuaRef {
 public:
  LuaRef() = default;
  // Takes a new reference to the value at `index` (nil gives an empty reference). Throws
  // LuaMemoryError when the state is out of memory.
  static LuaRef At(lua_State* L, int index);

  bool valid() const { return cell_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // Pushes the value (nil when empty, closed or of another state). Main thread only.
  void Push(lua_State* L) const;
  // The registry reference number (0 when empty); for diagnostics and tests.
  int id() const { return cell_ ? cell_->ref : 0; }
  // What every copy of this reference shares (null when empty): the same live function always
  // gives the same one, so holders key listeners by it.
  const void* identity() const { return cell_.get(); }
  // The value as a table or function reference; empty when it is something else, or when the
  // state runs out of memory for the reference (logged). Main thread only.
  LuaTable AsTable() const;
  LuaFunction AsFunction() const;
  // Whether both hold the same Lua value by raw equality (no metamethod runs); an empty
  // reference holds nil. Main thread only.
  bool RawEquals(const LuaRef& other) const;
  friend bool operator==(const LuaRef& a, const LuaRef& b) { return a.cell_ == b.cell_; }

 protected:
  explicit LuaRef(std::shared_ptr<lua_detail::RefCell> cell) : cell_(std::move(cell)) {}
  // The state's main Lua thread when a call may go ahead; logs why not and gives null otherwise.
  lua_State* Enter() const;

  std::shared_ptr<lua_detail::RefCell> cell_;
};

// A Lua table held by the host.
class LuaTable : public LuaRef {
 public:
  LuaTable() = default;
  // A new reference to the table at `index`; empty when the value is not a table. Throws
  // LuaMemoryError when the state is out of memory.
  static LuaTable At(lua_State* L, int index);

  // Field `key` (raw access) as T; empty when it does not read as T (types that take nil, such as
  // LuaFunction or std::optional, read an absent field as their empty value).
  // Running out of memory (logged) gives the empty value.
  template <class T>
  std::optional<T> Get(std::string_view key) const {
    lua_State* L = Enter();
    if (L == nullptr) return std::nullopt;
    std::optional<T> out;
    lua_detail::ProtectedOrLogged(
        L,
        [&](lua_State* L) {
          lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
          lua_pushlstring(L, key.data(), key.size());
          lua_rawget(L, -2);
          out = lua_detail::ReadTop<T>(L, false);
          return 0;
        },
        "reading a table field");
    return out;
  }
  // Sets field `key` (raw access); an empty optional stores nil. Running out of memory (logged)
  // leaves the field as it was.
  template <class T>
  void Set(std::string_view key, const T& value) const {
    lua_State* L = Enter();
    if (L == nullptr) return;
    lua_detail::ProtectedOrLogged(
        L,
        [&](lua_State* L) {
          lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
          lua_pushlstring(L, key.data(), key.size());
          LuaPush(L, value);
          lua_rawset(L, -3);
          return 0;
        },
        "writing a table field");
  }
  // The entries whose key reads as K and value as V (raw traversal; others are passed over).
  template <class K, class V>
  std::vector<std::pair<K, V>> Pairs() const {
    std::vector<std::pair<K, V>> out;
    lua_State* L = Enter();
    if (L == nullptr) return out;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      // Is before Read: a read must not turn a number key into a string under lua_next.
      if (LuaType<K>::Is(L, -2) && LuaType<V>::Is(L, -1)) {
        try {
          out.emplace_back(LuaType<K>::Read(L, -2), LuaType<V>::Read(L, -1));
        } catch (const LuaMemoryError&) {
          lua_detail::LogOutOfMemory("reading the entries of a table");
          lua_pop(L, 3);
          return out;
        } catch (const LuaScriptError&) {
          // out of range for K or V: passed over like other kinds
        }
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
  }

 private:
  friend struct LuaType<LuaTable>;
  using LuaRef::LuaRef;
};

// A Lua function held by the host (a script callback).
class LuaFunction : public LuaRef {
 public:
  LuaFunction() = default;
  // The reference of the function at `index` (the same one for the same live function); empty
  // when the value is not a function. Throws LuaMemoryError when the state is out of memory.
  static LuaFunction At(lua_State* L, int index);

  // Calls the function in protected mode on the state's main Lua thread with `args`. Refused
  // (logged, default result) off the main thread, after the state closed, when empty, or when
  // the state runs out of memory for the arguments. A script error is logged with its traceback
  // and passed to the error handler; the call then gives false / an empty result. The stack is
  // as before on every way out.
  template <class R = void, class... A>
  LuaCallResult<R> Call(const A&... args) const {
    lua_State* L = Enter();
    if (L == nullptr) return LuaCallResult<R>{};
    const int top = lua_gettop(L);
    if (!PushCallee(L)) return LuaCallResult<R>{};
    int pushed = 0;
    if (!lua_detail::PushArguments(L, pushed, args...)) {
      lua_settop(L, top);
      return LuaCallResult<R>{};
    }
    const bool ran = lua_detail::ProtectedCall(L, top + 1, pushed, std::is_void_v<R> ? 0 : 1);
    if constexpr (std::is_void_v<R>) {
      lua_settop(L, top);
      return ran;
    } else {
      std::optional<R> out = ran ? lua_detail::ReadTop<R>(L, true) : std::nullopt;
      lua_settop(L, top);
      return out;
    }
  }

  // Calls the function like Call, keeping every result, and gives `read(L, index)` of the first
  // one (`index` is above the top when there is none: the function returned nothing or failed).
  // Empty when the call was refused. `read` may throw; the stack is restored either way.
  template <class Reader, class... A>
  auto CallReading(Reader&& read, const A&... args) const
      -> std::optional<std::invoke_result_t<Reader&, lua_State*, int>> {
    lua_State* L = Enter();
    if (L == nullptr) return std::nullopt;
    const int top = lua_gettop(L);
    if (!PushCallee(L)) return std::nullopt;
    struct RestoreTop {
      lua_State* L;
      int top;
      ~RestoreTop() { lua_settop(L, top); }
    } restore{L, top};
    int pushed = 0;
    if (!lua_detail::PushArguments(L, pushed, args...)) {
      lua_settop(L, top);
      return read(L, top + 1);  // as a call that failed: no result
    }
    lua_detail::ProtectedCall(L, top + 1, pushed, LUA_MULTRET);
    return read(L, top + 2);
  }

  // The host callback made from this function, if it is alive and of type C (see Attach).
  template <class C>
  std::shared_ptr<C> Attached() const {
    if (!cell_ || cell_->attachedType != LuaKeyOf<C>()) return nullptr;
    return std::static_pointer_cast<C>(cell_->attached.lock());
  }
  // Whether a live host callback of another type than C was made from this function.
  template <class C>
  bool AttachedToOther() const {
    return cell_ && cell_->attachedType != nullptr && cell_->attachedType != LuaKeyOf<C>() &&
           !cell_->attached.expired();
  }
  // Records the one host callback made from this function (held weakly: it holds this function).
  template <class C>
  void Attach(const std::shared_ptr<C>& callback) const {
    if (!cell_) return;
    cell_->attached = callback;
    cell_->attachedType = LuaKeyOf<C>();
  }

 private:
  friend struct LuaType<LuaFunction>;
  using LuaRef::LuaRef;
  // Pushes the message handler and the function; false (logged, stack restored) when the
  // reference no longer names a function.
  bool PushCallee(lua_State* L) const;
};

template <>
struct LuaType<LuaRef> {
  static bool Is(lua_State*, int) { return true; }
  static LuaRef Read(lua_State* L, int i) { return LuaRef::At(L, i); }
  static int Push(lua_State* L, const LuaRef& v) {
    v.Push(L);
    return 1;
  }
};

template <>
struct LuaType<LuaTable> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
  static LuaTable Read(lua_State* L, int i) {
    if (!Is(L, i)) ThrowArgTypeError(L, i, "table");
    return LuaTable::At(L, i);
  }
  static int Push(lua_State* L, const LuaTable& v) {
    v.Push(L);
    return 1;
  }
};

template <>
struct LuaType<LuaFunction> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
  static LuaFunction Read(lua_State* L, int i) {
    if (!Is(L, i)) ThrowArgTypeError(L, i, "function");
    return LuaFunction::At(L, i);
  }
  static int Push(lua_State* L, const LuaFunction& v) {
    v.Push(L);
    return 1;
  }
};

}  // namespace engine
