// CDebug for scripts: the untagged log calls and their two switches. LogError's context
// argument is accepted and not used.
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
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

void Log(const LuaObjectText& message) { CDebug::Log(message.text); }
void LogFormat(const std::string& format, const LuaArray<LuaObjectText>& args) {
  CDebug::LogFormat(format, lua_log_values::Texts(args));
}
void LogError(const LuaObjectText& message, const engine::LuaRef& /*context*/) { CDebug::LogError(message.text); }

}  // namespace

void Lua_CDebug::reg(lua_State* L) {
  engine::LuaClass<CDebug>(L, "CDebug")
      .StaticProperty<&Get<&CDebug::openLog>, &Set<&CDebug::openLog>>("openLog")
      .StaticProperty<&Get<&CDebug::openError>, &Set<&CDebug::openError>>("openError")
      .Static<&Log>("Log")
      .Static<&LogFormat>("LogFormat")
      .Static<&LogError>("LogError");
}

}  // namespace qv
