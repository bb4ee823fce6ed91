// References from host objects into a Lua state: any value (LuaRef), tables (LuaTable) and
// functions (LuaFunction). Copies share one registry reference; when the last copy goes - on any
// thread - the reference is queued and freed on the main thread at the environment's next tick.
// A reference outliving its state stays safe: using it logs an error and gives a default.
// The same live Lua function always reads as the same reference (LuaFunction::operator==), which
// is how holders find an earlier callback again.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/luart/detail/state_context.h"
#include "engine/luart/lua_api.h"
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
void LogResultMismatch(lua_State* L, const char* expected);

// The value on top of the stack as T; empty when it does not convert (logged when asked).
template <class T>
std::optional<T> ReadTop(lua_State* L, bool logMismatch) {
  if (LuaType<T>::Is(L, -1)) {
    try {
      return LuaType<T>::Read(L, -1);
    } catch (const LuaScriptError&) {
      // out of range for T: a mismatch like any other
    }
  }
  if (logMismatch) LogResultMismatch(L, typeid(T).name());
  return std::nullopt;
}
}  // namespace lua_detail

// Any Lua value held by the host.
class LuaRef {
 public:
  LuaRef() = default;
  // Takes a new reference to the value at `index` (nil gives an empty reference).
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
  // A new reference to the table at `index`; empty when the value is not a table.
  static LuaTable At(lua_State* L, int index);

  // Field `key` (raw access) as T; empty when it does not read as T (types that take nil, such as
  // LuaFunction or std::optional, read an absent field as their empty value).
  template <class T>
  std::optional<T> Get(std::string_view key) const {
    lua_State* L = Enter();
    if (L == nullptr) return std::nullopt;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    std::optional<T> out = lua_detail::ReadTop<T>(L, false);
    lua_pop(L, 2);
    return out;
  }
  // Sets field `key` (raw access); an empty optional stores nil.
  template <class T>
  void Set(std::string_view key, const T& value) const {
    lua_State* L = Enter();
    if (L == nullptr) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
    lua_pushlstring(L, key.data(), key.size());
    LuaPush(L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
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
  // when the value is not a function.
  static LuaFunction At(lua_State* L, int index);

  // Calls the function in protected mode on the state's main Lua thread with `args`. Refused
  // (logged, default result) off the main thread, after the state closed, or when empty. A
  // script error is logged with its traceback and passed to the error handler; the call then
  // gives false / an empty result. The stack is as before on every way out.
  template <class R = void, class... A>
  LuaCallResult<R> Call(const A&... args) const {
    lua_State* L = Enter();
    if (L == nullptr) return LuaCallResult<R>{};
    const int top = lua_gettop(L);
    if (!PushCallee(L)) return LuaCallResult<R>{};
    const int pushed = (0 + ... + LuaPush(L, args));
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
  auto CallReading(Reader&& read, const A&... args) const -> std::optional<std::invoke_result_t<Reader&, lua_State*, int>> {
    lua_State* L = Enter();
    if (L == nullptr) return std::nullopt;
    const int top = lua_gettop(L);
    if (!PushCallee(L)) return std::nullopt;
    const int pushed = (0 + ... + LuaPush(L, args));
    struct RestoreTop {
      lua_State* L;
      int top;
      ~RestoreTop() { lua_settop(L, top); }
    } restore{L, top};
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
