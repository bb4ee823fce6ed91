/*
 * Owns one Lua state and drives it through its life: Init opens the libraries, then a per-frame
 * pump runs the registrars in batches and hands back references queued for release. DoFile and
 * require both take their source from the engine-wide loader, and host calls run through Call,
 * which adds the traceback handler. The link, guarded by its mutex, tells references whether the
 * state still lives, so Close detaches it before closing the state. Scripts run only on the thread
 * that called Init.
 */
#include "engine/luart/lua_environment.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/luart/detail/lua_bind.h"
#include "engine/luart/detail/state_context.h"
#include "engine/luart/detail/text_only_loaders.h"
#include "engine/luart/lua_allocation_faults.h"
#include "engine/luart/lua_protected.h"
#include "engine/stress/stress.h"

namespace engine {

// Per-engine settings that outlive any one environment.
struct LuaEnvironment::Hooks {
  explicit Hooks(Engine&) {}
  Loader loader;
  ErrorHandler errorHandler;
  std::shared_ptr<void> alive = std::make_shared<int>(0);  // expires with the engine
};

LuaEnvironment::Hooks& LuaEnvironment::CurrentHooks() { return Engine::Current().Module<Hooks>(); }

void LuaEnvironment::SetLoader(Loader loader) { CurrentHooks().loader = std::move(loader); }

void LuaEnvironment::SetErrorHandler(ErrorHandler handler) { CurrentHooks().errorHandler = std::move(handler); }

LuaEnvironment::LuaEnvironment()
    : engine_(&Engine::Current()),
      hooks_(&CurrentHooks()),
      engine_alive_(hooks_->alive),
      context_(std::make_unique<lua_detail::StateContext>()) {
  context_->env = this;
}

LuaEnvironment::~LuaEnvironment() {
  // The pump calls back into this object, so it is removed before anything else; an engine that is
  // gone must not be touched.
  if (pump_ != 0 && !engine_alive_.expired()) engine_->RemovePump(pump_);
  Close();
}

void LuaEnvironment::Close() {
  if (L_ == nullptr) return;
  {
    // From now on references see a closed state, and releases from other threads stop queuing.
    std::lock_guard lock(context_->link->mutex);
    context_->link->L = nullptr;
    context_->link->env = nullptr;
    // Pending releases need no work: closing the state frees the whole registry.
    context_->link->releases.clear();
  }
  // Finalizers run in here and may look up the context, so context_ has to outlive this call.
  lua_close(L_);
  L_ = nullptr;
}

// Init stores the context in the state's extra space, which Lua copies into each new coroutine, so
// a coroutine's L serves as well.
LuaEnvironment* LuaEnvironment::Of(lua_State* L) { return lua_detail::Context(L).env; }

bool LuaEnvironment::OnMainThread() const {
  if (CurrentThreadId() == context_->link->mainThread) return true;
  Debug::LogError("Can't call lua function in bg thread");
  return false;
}

// --- creation -------------------------------------------------------------------------------

void LuaEnvironment::Init(std::function<void(int)> onProgress, std::function<void()> onComplete,
                          LuaEnvironmentOptions options) {
  if (L_ != nullptr) {
    Debug::LogError("LuaEnvironment: Init called twice");
    return;
  }
  L_ = lua_detail::NewState();
  if (L_ == nullptr) {
    Debug::LogError("LuaEnvironment: cannot create a Lua state");
    return;
  }
  *static_cast<lua_detail::StateContext**>(lua_getextraspace(L_)) = context_.get();
  {
    std::lock_guard lock(context_->link->mutex);
    context_->link->L = L_;
    context_->link->env = this;
    context_->link->mainThread = CurrentThreadId();
  }
  // Stored before OpenBody runs, which reads them for the extra modules.
  options_ = std::move(options);
  context_->api = options_.apiDescription;
  on_progress_ = std::move(onProgress);
  on_complete_ = std::move(onComplete);

  lua_pushcfunction(L_, &lua_detail::Trampoline<&LuaEnvironment::OpenBody>);
  if (!Call(0, 0)) {
    // A state without its libraries and caches must run nothing: the environment stays
    // uninitialised, as when no state could be made.
    Debug::LogError("LuaEnvironment: opening the libraries failed");
    Close();
    return;
  }

  initializing_ = true;
  // Registrars wait for a later frame, so Init returns before any progress or completion callback
  // runs.
  init_frame_ = engine_->frameCount();
  pump_ = engine_->AddPump([this] { Frame(); });
}

// Opens the libraries, the function cache, the loader's searcher and the preloaded modules.
int LuaEnvironment::OpenBody(lua_State* L) {
  LuaEnvironment& env = *Of(L);
  luaL_openlibs(L);
  lua_detail::InstallTextOnlyLoaders(L);
  env.context_->functions.Open(L);

  // require: package.preload first, then the host's loader; nothing is read from disk.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_rawgeti(L, -1, 1);
  lua_newtable(L);
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  lua_pushcfunction(L, &lua_detail::Trampoline<&LuaEnvironment::SearcherBody>);
  lua_rawseti(L, -2, 2);
  // Index -3 is package: above it lie the old searchers table and the new one, and the pop then
  // drops the old.
  lua_setfield(L, -3, "searchers");
  lua_pop(L, 1);

  if (env.options_.openExtraModules) {
    lua_getfield(L, -1, "preload");
    for (const LuaModule& module : env.options_.extraModules) {
      lua_pushcfunction(L, module.open);
      lua_setfield(L, -2, module.name.c_str());
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return 0;
}

int LuaEnvironment::RegistrarBody(lua_State* L) {
  const auto* registrar = static_cast<const LuaRegistrar*>(lua_touserdata(L, 1));
  (*registrar)(L);
  // A registrar may leave values behind; only the argument may stay, as this body answers 0
  // results.
  lua_settop(L, 1);
  return 0;
}

void LuaEnvironment::RunRegistrars() {
  const size_t total = options_.registrars.size();
  // At least one runs per call, even for a setting of 0 or less. Ten registrars at 4 per frame end
  // at 4, 8 and 10, reporting 40, 80 and 100 percent.
  const size_t end = std::min(total, next_registrar_ + static_cast<size_t>(std::max(1, options_.registrarsPerFrame)));
  // Registration makes only tables and functions that stay: collecting meanwhile finds nothing.
  const bool collecting = lua_gc(L_, LUA_GCISRUNNING) != 0;
  lua_gc(L_, LUA_GCSTOP);
  for (; next_registrar_ < end; ++next_registrar_) {
    lua_pushcfunction(L_, &lua_detail::Trampoline<&LuaEnvironment::RegistrarBody>);
    lua_pushlightuserdata(L_, &options_.registrars[next_registrar_]);
    // A failed registrar does not stop the rest and still counts as done.
    Call(1, 0);
  }
  if (collecting) lua_gc(L_, LUA_GCRESTART);
  const int percent = total == 0 ? 100 : static_cast<int>(next_registrar_ * 100 / total);
  if (on_progress_) on_progress_(percent);
}

void LuaEnvironment::Frame() {
  if (initializing_ && engine_->frameCount() != init_frame_) {
    RunRegistrars();
    // Holds at once for an empty list, so completion still comes, in a later frame than Init.
    if (next_registrar_ == options_.registrars.size()) {
      initializing_ = false;
      inited_ = true;
      // The callback may destroy this environment: nothing of it is touched afterwards.
      if (on_complete_) {
        // Moved to a local so that the function object survives if the callback destroys the
        // environment.
        std::function<void()> complete = std::move(on_complete_);
        complete();
        return;
      }
    }
  }
  Tick();
}

// --- per frame ------------------------------------------------------------------------------

void LuaEnvironment::ReleaseQueued() {
  std::vector<int> releases;
  {
    std::lock_guard lock(context_->link->mutex);
    // The swap keeps the lock short; references queued from here on wait for the next call.
    releases.swap(context_->link->releases);
  }
  for (int ref : releases) context_->functions.Release(L_, ref);
}

void LuaEnvironment::Tick() {
  if (L_ == nullptr || !OnMainThread()) return;
  ReleaseQueued();
#ifndef NDEBUG
  if (const int left = lua_gettop(L_); left != 0) {
    Debug::LogError("Lua stack unbalanced: " + std::to_string(left) + " values left between frames");
    lua_settop(L_, 0);
  }
#endif
}

// --- running scripts ------------------------------------------------------------------------

std::optional<std::string> LuaEnvironment::Load(std::string& name) const {
  // The engine is tested first, because hooks_ belongs to it and dangles once it is gone.
  if (engine_alive_.expired() || !hooks_->loader) {
    Debug::LogError("LuaEnvironment: no script loader for " + name);
    return std::nullopt;
  }
  try {
    // The loader gets the caller's own string; DoFile and SearcherBody then use its content as the
    // chunk name.
    return hooks_->loader(name);
  } catch (const std::exception& e) {
    Debug::LogError("LuaEnvironment: the script loader failed for " + name + ": " + e.what());
  } catch (...) {
    Debug::LogError("LuaEnvironment: the script loader failed for " + name);
  }
  return std::nullopt;
}

int LuaEnvironment::Compile(const std::string& bytes, const std::string& chunkName) const {
  // The leading @ makes Lua treat the name as a file name, so an error on the third line of
  // ui/shop starts with "ui/shop:3:".
  const std::string name = "@" + chunkName;
  // The source reaches the parser at once, or a few bytes at a time in the stress build.
  std::string_view rest = bytes;
  const lua_Reader read = [](lua_State*, void* data, size_t* size) -> const char* {
    // Each call hands out the next slice of the view and shortens it; null with a size of 0 ends
    // the source.
    auto& source = *static_cast<std::string_view*>(data);
    *size = IoChunk(source.size());
    const char* slice = source.data();
    source.remove_prefix(*size);
    return *size == 0 ? nullptr : slice;
  };
  return lua_load(L_, read, &rest, name.c_str(), lua_detail::kTextOnly);
}

// package.searchers entry: finds a module through the host's loader.
int LuaEnvironment::SearcherBody(lua_State* L) {
  const std::string module(lua_detail::ReadText(L, 1));
  const LuaEnvironment& env = *Of(L);
  std::string chunk = module;
  std::optional<std::string> bytes = env.Load(chunk);
  if (!bytes) return lua_detail::PushResults(L, "\n\tno script '" + module + "' from the loader");
  if (env.Compile(*bytes, chunk) != LUA_OK) {
    std::string error = lua_tostring(L, -1);
    throw LuaScriptError("error loading module '" + module + "' from '" + chunk + "':\n\t" + error);
  }
  return 1 + lua_detail::PushResults(L, chunk);
}

LuaRunResult LuaEnvironment::DoFile(const std::string& name) {
  if (L_ == nullptr || !OnMainThread()) return LuaRunResult::NotFound;
  std::string chunk = name;
  std::optional<std::string> bytes = Load(chunk);
  if (!bytes) return LuaRunResult::NotFound;

  const int top = lua_gettop(L_);
  if (Compile(*bytes, chunk) != LUA_OK) {
    std::string error = lua_tostring(L_, -1);
    lua_settop(L_, top);
    ReportError(error);
    return LuaRunResult::CompileError;
  }
  if (!Call(0, 0)) return LuaRunResult::ScriptError;

  // Pushing the name may run out of memory, which outside a protected call would reach Lua's panic
  // handler.
  const bool found = lua_detail::ProtectedOrLogged(
      L_,
      [](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_pushliteral(L, "main");
        lua_rawget(L, -2);
        return 1;
      },
      "looking up the global main", 0, 1);
  if (!found) return LuaRunResult::Ok;
  // The lookup is in the globals, so a main defined by an earlier script counts too. Its failure
  // does not alter the result, as the file itself ran.
  if (lua_isfunction(L_, -1)) {
    Call(0, 0);
  } else {
    lua_pop(L_, 1);
  }
  return LuaRunResult::Ok;
}

bool LuaEnvironment::Call(int args, int results) {
  if (L_ == nullptr || !OnMainThread()) return false;
  // The function's slot, where the handler goes in. One argument and a top of 2 give 1: the
  // handler lands at 1, the function at 2 and its argument at 3.
  const int handler = lua_gettop(L_) - args;
  assert(handler >= 1 && "Call needs the function below its arguments");
  lua_pushcfunction(L_, &LuaEnvironment::MessageHandler);
  lua_insert(L_, handler);
  const bool ok = lua_detail::ProtectedCall(L_, handler, args, results);
  if (ok) {
    lua_remove(L_, handler);
  } else {
    // Drops the handler and all above it, so a failed call leaves the caller nothing to pop.
    lua_settop(L_, handler - 1);
  }
  return ok;
}

LuaTable LuaEnvironment::Globals() const {
  if (L_ == nullptr) return LuaTable();
  lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  LuaTable globals;
  try {
    globals = LuaTable::At(L_, -1);
  } catch (const LuaMemoryError&) {
    lua_detail::LogOutOfMemory("reading the globals");
  }
  lua_pop(L_, 1);
  return globals;
}

int LuaEnvironment::MessageHandler(lua_State* L) {
  const int entryTop = lua_detail::EntryTop(L);
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) {
    // An error object with a __tostring supplies its own text, provided that gives a string; a
    // number was already converted above.
    if (luaL_callmeta(L, 1, "__tostring") != 0 && lua_type(L, -1) == LUA_TSTRING) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  // Level 1 leaves the handler itself out of the traceback.
  luaL_traceback(L, L, message, 1);
  // Lua calls the handler with the error value alone; only the traceback stays above it.
  lua_copy(L, -1, 2);
  // The error value at 1 and the traceback at 2 make up the one argument plus one result that
  // Answer is told to expect.
  lua_settop(L, 2);
  return lua_detail::Answer(L, &MessageHandler, "the message handler", entryTop, 1);
}

void LuaEnvironment::ReportError(const std::string& message) const {
  // Logged first, so the message is kept even when the handler throws; its exceptions stop here.
  Debug::LogError(message);
  if (engine_alive_.expired() || !hooks_->errorHandler) return;
  try {
    hooks_->errorHandler(message);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("LuaEnvironment: the error handler failed: ") + e.what());
  } catch (...) {
    Debug::LogError("LuaEnvironment: the error handler failed");
  }
}

}  // namespace engine
