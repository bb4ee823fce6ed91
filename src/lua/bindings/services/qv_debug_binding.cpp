// QVDebug for scripts: the tagged log calls (any script value as the message) and the three
// switches.
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/lua_log_values.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

using lua_log_values::Get;
using lua_log_values::Set;
using lua_values::LuaArray;
using lua_values::LuaObjectText;

// A function pointer carries neither default arguments nor an overload set, so each call form gets
// its own wrapper, and reg lists the plain and the tagged one under the same script name. The
// message is already text when a wrapper runs: converting the script value belongs to reading the
// arguments and happens before QVDebug is entered.
void Log(const LuaObjectText& message) { QVDebug::Log(message.text); }
void LogTagged(const LuaObjectText& message, const std::string& tag) { QVDebug::Log(message.text, tag); }
void LogWarning(const LuaObjectText& message) { QVDebug::LogWarning(message.text); }
void LogWarningTagged(const LuaObjectText& message, const std::string& tag) { QVDebug::LogWarning(message.text, tag); }
void LogError(const LuaObjectText& message) { QVDebug::LogError(message.text); }
void LogErrorTagged(const LuaObjectText& message, const std::string& tag) { QVDebug::LogError(message.text, tag); }
// The values come as one sequence table rather than as loose trailing arguments. The format is
// handed on untouched, and no placeholder is filled in here.
void LogFormat(const std::string& format, const LuaArray<LuaObjectText>& args) {
  QVDebug::LogFormat(format, lua_log_values::Texts(args));
}

}  // namespace

void Lua_QVDebug::reg(lua_State* L) {
  // Get and Set take the address of a switch as a template argument, so each property works on the
  // host's own variable and a script's write is seen by host code too.
  engine::LuaClass<QVDebug>(L, "QVDebug")
      .StaticProperty<&Get<&QVDebug::openLog>, &Set<&QVDebug::openLog>>("openLog")
      .StaticProperty<&Get<&QVDebug::openEditorLog>, &Set<&QVDebug::openEditorLog>>("openEditorLog")
      .StaticProperty<&Get<&QVDebug::openError>, &Set<&QVDebug::openError>>("openError")
      .Static<&Log, &LogTagged>("Log")
      .Static<&LogWarning, &LogWarningTagged>("LogWarning")
      .Static<&LogError, &LogErrorTagged>("LogError")
      .Static<&LogFormat>("LogFormat");
}

}  // namespace qv
