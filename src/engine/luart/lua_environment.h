// The Lua environment: one Lua 5.4 state with the runtime's libraries, the host's loader for
// every file run and every require, an error handler for every script error, and a per-frame
// tick. Creation spreads the class registrations over frames and completes in a later frame.
//
//   engine::LuaEnvironment::SetLoader(...);            // before creating environments
//   auto env = std::make_unique<engine::LuaEnvironment>();
//   env->Init([](int percent) {}, [] { ready = true; }, options);
//   ... frames later: env->DoFile("plug://gamemain/main.lua");
//
// The environment belongs to the engine that is current when it is made, and to that engine's
// main thread: every member is main-thread only. Destroying it closes the state; references
// into it that host objects still hold then read as closed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/luart/lua_api.h"
#include "engine/luart/lua_ref.h"

namespace engine {

class Engine;
class LuaApiDescription;

// A native module that `require` finds in package.preload.
struct LuaModule {
  std::string name;
  lua_CFunction open;
};

// Registers bound classes into a state (see lua_class.h).
using LuaRegistrar = void (*)(lua_State* L);

struct LuaEnvironmentOptions {
  // Puts `extraModules` into package.preload.
  bool openExtraModules = false;
  std::vector<LuaModule> extraModules;
  // Run once each, in order, spread over the frames after Init.
  std::vector<LuaRegistrar> registrars;
  int registrarsPerFrame = 64;
  // When set, the registrars' classes are recorded there (the generated script reference).
  LuaApiDescription* apiDescription = nullptr;
};

// How running a file went.
enum class LuaRunResult {
  Ok,            // the loader gave the file and its top-level code ran
  NotFound,      // the loader gave nothing (or the environment cannot run scripts now)
  CompileError,  // the file does not compile (reported like a script error)
  ScriptError,   // its top-level code raised a script error (reported)
};

class LuaEnvironment {
 public:
  // Gives a file's bytes, or nothing when there is no such file. May rewrite `name`: the result
  // is the chunk name that error messages and tracebacks show.
  using Loader = std::function<std::optional<std::string>(std::string& name)>;
  // Receives the text of every script error, extended by the Lua traceback.
  using ErrorHandler = std::function<void(const std::string& message)>;

  LuaEnvironment();
  ~LuaEnvironment();
  LuaEnvironment(const LuaEnvironment&) = delete;
  LuaEnvironment& operator=(const LuaEnvironment&) = delete;

  // The loader and error handler of the current engine's environments (also of those already
  // made). Main thread only.
  static void SetLoader(Loader loader);
  static void SetErrorHandler(ErrorHandler handler);

  // Makes the state at once, then runs the registrars over the following frames, calling
  // `onProgress` (0..100) once per frame and `onComplete` when done - never in this frame. When
  // no state can be made or its libraries cannot be opened (out of memory), that is logged and
  // the environment never becomes ready.
  void Init(std::function<void(int percent)> onProgress, std::function<void()> onComplete,
            LuaEnvironmentOptions options = {});
  bool inited() const { return inited_; }
  // The state's main Lua thread; null before Init.
  lua_State* L() const { return L_; }
  // The environment of any thread of a state that an environment made.
  static LuaEnvironment* Of(lua_State* L);

  // Runs a file through the loader, then calls the global "main" when it is a function (its
  // failure is reported but does not change the result).
  LuaRunResult DoFile(const std::string& name);
  // Protected call of the function below the top `args` values; leaves `results` values on
  // success, nothing (the function and its arguments removed) on failure, which is reported.
  // Refused off the main thread ("Can't call lua function in bg thread").
  bool Call(int args, int results);
  // The global table.
  LuaTable Globals() const;

  // The per-frame work, run by the engine after the routines: frees queued references and, in
  // debug builds, checks that nothing was left on the main thread's stack.
  void Tick();

  // Logs a script error and passes it to the error handler.
  void ReportError(const std::string& message) const;
  // Message handler for lua_pcall: the error text extended by the traceback.
  static int MessageHandler(lua_State* L);

 private:
  struct Hooks;
  static Hooks& CurrentHooks();
  bool OnMainThread() const;
  // Closes the state; references into it read as closed from now on.
  void Close();
  void Frame();
  void RunRegistrars();
  void ReleaseQueued();
  // The loader's bytes for `name` (rewritten to the chunk name), or nothing.
  std::optional<std::string> Load(std::string& name) const;
  int Compile(const std::string& bytes, const std::string& chunkName) const;
  static int SearcherBody(lua_State* L);
  static int OpenBody(lua_State* L);
  static int RegistrarBody(lua_State* L);

  Engine* engine_;
  Hooks* hooks_;
  std::weak_ptr<void> engine_alive_;
  int pump_ = 0;
  std::unique_ptr<struct lua_detail::StateContext> context_;
  lua_State* L_ = nullptr;
  LuaEnvironmentOptions options_;
  std::function<void(int)> on_progress_;
  std::function<void()> on_complete_;
  size_t next_registrar_ = 0;
  int init_frame_ = 0;
  bool initializing_ = false;
  bool inited_ = false;
};

}  // namespace engine
