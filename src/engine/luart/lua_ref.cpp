/*
 * Makes registry-backed references to Lua values and takes them back onto the stack for reading,
 * comparing and calling. General and table references each get a registry slot of their own, while
 * function references come from the state context, which shares one cell per live function.
 * Host-side use starts at Enter, which yields the main Lua thread or null. A function call then
 * goes through PushCallee and ProtectedCall, and a script error ends in the environment's
 * ReportError.
 */
#include "engine/luart/lua_ref.h"

#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_protected.h"

namespace engine {

namespace {
// The value is copied to the top first, since `index` counts in the caller's frame and the
// protected body sees only its own argument.
std::shared_ptr<lua_detail::RefCell> NewCell(lua_State* L, int index) {
  lua_pushvalue(L, index);
  int ref = LUA_NOREF;
  lua_detail::RunProtectedOrThrow(
      L,
      [&ref](lua_State* L) {
        ref = luaL_ref(L, LUA_REGISTRYINDEX);
        return 0;
      },
      1);
  try {
    // Until the cell exists nothing owns the registry slot, so a failed allocation must free it
    // here or the value stays pinned.
    return std::make_shared<lua_detail::RefCell>(lua_detail::Context(L).link, ref, false);
  } catch (...) {
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    throw;
  }
}
}  // namespace

LuaRef LuaRef::At(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return LuaRef();
  return LuaRef(NewCell(L, index));
}

void LuaRef::Push(lua_State* L) const {
  if (!cell_) {
    lua_pushnil(L);
    return;
  }
  // Registry numbers mean something only within their own state; in another one the same number
  // could name an unrelated value.
  if (cell_->link != lua_detail::Context(L).link) {
    Debug::LogError("Lua reference pushed into another state; pushed nil");
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
}

namespace {
// The value of `ref` read as R (LuaTable or LuaFunction) through R::At.
template <class R>
R ReadAs(const LuaRef& ref, lua_State* L) {
  // Declared outside the protected work, so it stays empty if that work raises.
  R out;
  lua_detail::ProtectedOrLogged(
      L,
      [&](lua_State* L) {
        ref.Push(L);
        out = R::At(L, -1);
        return 0;
      },
      "making a reference");
  return out;
}
}  // namespace

LuaTable LuaRef::AsTable() const {
  lua_State* L = Enter();
  return L != nullptr ? ReadAs<LuaTable>(*this, L) : LuaTable();
}

LuaFunction LuaRef::AsFunction() const {
  lua_State* L = Enter();
  return L != nullptr ? ReadAs<LuaFunction>(*this, L) : LuaFunction();
}

// Different cells can hold one value: reading the same table twice may give slots 7 and 8, which
// operator== tells apart but this finds equal.
bool LuaRef::RawEquals(const LuaRef& other) const {
  if (cell_ == other.cell_) return true;
  if (!cell_ || !other.cell_) return false;  // nil and a held value (references hold no nil)
  if (cell_->link != other.cell_->link) return false;
  lua_State* L = Enter();
  if (L == nullptr || lua_checkstack(L, 2) == 0) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, other.cell_->ref);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

lua_State* LuaRef::Enter() const {
  if (!cell_) return nullptr;
  const lua_detail::StateLink& link = *cell_->link;
  // Checked before link.L is read, so other threads never touch the state pointer.
  if (CurrentThreadId() != link.mainThread) {
    Debug::LogError("Can't call lua function in bg thread");
    return nullptr;
  }
  if (link.L == nullptr) {
    Debug::LogError("Lua reference used after its state was closed");
    return nullptr;
  }
  return link.L;
}

LuaTable LuaTable::At(lua_State* L, int index) {
  if (!lua_istable(L, index)) return LuaTable();
  return LuaTable(NewCell(L, index));
}

LuaFunction LuaFunction::At(lua_State* L, int index) {
  if (!lua_isfunction(L, index)) return LuaFunction();
  lua_detail::StateContext& context = lua_detail::Context(L);
  return LuaFunction(context.functions.Acquire(L, index, context.link));
}

// Relies on a non-null cell_, which a successful Enter guarantees. From a top of 4 the handler
// lands at 5 and the function at 6, as ProtectedCall expects.
bool LuaFunction::PushCallee(lua_State* L) const {
  lua_pushcfunction(L, &LuaEnvironment::MessageHandler);
  if (lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref) != LUA_TFUNCTION) {
    lua_pop(L, 2);
    Debug::LogError("Call invalid function.");
    return false;
  }
  return true;
}

namespace lua_detail {

bool ProtectedCall(lua_State* L, int handlerIndex, int args, int results) {
  if (lua_pcall(L, args, results, handlerIndex) == LUA_OK) return true;
  size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  // Copied before the pop, after which Lua may collect the string. The handler stays on the stack
  // for the caller to remove.
  std::string message = text != nullptr ? std::string(text, size) : "(error object is not a string)";
  lua_pop(L, 1);
  Context(L).env->ReportError(message);
  return false;
}

bool CallReported(lua_State* L, lua_CFunction body, void* data) {
  const int top = lua_gettop(L);
  // These three pushes take stack slots only, so reserving them is enough to keep them from
  // raising outside the protected call.
  if (lua_checkstack(L, 3) == 0) {
    Context(L).env->ReportError("not enough memory");
    return false;
  }
  lua_pushcfunction(L, &LuaEnvironment::MessageHandler);
  lua_pushcfunction(L, body);
  lua_pushlightuserdata(L, data);
  const bool ran = ProtectedCall(L, top + 1, 1, 0);
  lua_settop(L, top);
  return ran;
}

void LogOutOfMemory(const char* what) { Debug::LogError(std::string("Lua: not enough memory ") + what); }

void LogResultMismatch(lua_State* L, const char* expected) {
  Debug::LogError(std::string("Lua function result of type ") + LuaValueTypeName(L, -1).c_str() +
                  " does not convert to " + expected);
}

}  // namespace lua_detail
}  // namespace engine
