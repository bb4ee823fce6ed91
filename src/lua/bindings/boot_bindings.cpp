/*
 * Gives scripts the logging calls and the start-up component under the class names QVDebug and
 * PreLoader. Log calls go straight to the host facade with string messages. Ending the start-up
 * goes through the live component, which is looked up at the time of the call, and the script's
 * function is wrapped as a host callback on the way.
 */
#include "lua/bindings/boot_bindings.h"

#include <string>

#include "boot/startup/pre_loader.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "services/qv_debug.h"

namespace qv {

namespace {

void Log(const std::string& message) { QVDebug::Log(message); }
void LogTagged(const std::string& message, const std::string& tag) { QVDebug::Log(message, tag); }
void LogWarning(const std::string& message) { QVDebug::LogWarning(message); }
void LogWarningTagged(const std::string& message, const std::string& tag) { QVDebug::LogWarning(message, tag); }
void LogError(const std::string& message) { QVDebug::LogError(message); }
void LogErrorTagged(const std::string& message, const std::string& tag) { QVDebug::LogError(message, tag); }

// Ends the start-up of the live start-up component; a script function given is called once.
void EndPreLoad(engine::LuaFunction onLoadEndDone) {
  // With no live component the call does nothing, and the script's function is not called either.
  PreLoader* loader = PreLoader::lastPreLoader();
  if (loader == nullptr) return;
  Action done;
  // The lambda holds its own copy of the function, since the parameter is gone once this call
  // returns and the callback may run later. Without a function, done stays empty and no call into
  // Lua is set up.
  if (onLoadEndDone) done = [onLoadEndDone] { onLoadEndDone.Call(); };
  loader->EndPreLoad(done);
}

void EndPreLoadWithoutCallback() { EndPreLoad({}); }

}  // namespace

void RegisterBootBindings(lua_State* L) {
  engine::LuaClass<QVDebug>(L, "QVDebug")
      .Static<&Log, &LogTagged>("Log")
      .Static<&LogWarning, &LogWarningTagged>("LogWarning")
      .Static<&LogError, &LogErrorTagged>("LogError");
  engine::LuaClass<PreLoader>(L, "PreLoader")
      .Static<&EndPreLoadWithoutCallback, &EndPreLoad>("EndPreLoad")
      .Method<&PreLoader::OnPreLoad>("OnPreLoad")
      .Method<&PreLoader::OnPreLoadEnd>("OnPreLoadEnd")
      .Field<&PreLoader::nextLoadScene>("nextLoadScene");
}

}  // namespace qv
