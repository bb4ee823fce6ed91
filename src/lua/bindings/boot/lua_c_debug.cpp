// CDebug for scripts: the untagged log calls and their two switches. LogError's context
// argument is accepted and not used.
#include <atomic>
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/boot/wrappers.h"
#include "lua/bindings/services/lua_values.h"
#include "services/qv_debug.h"

namespace qv {

namespace {

using lua_values::LuaArray;
using lua_values::LuaObjectText;

void Log(const LuaObjectText& message) { CDebug::Log(message.text); }
// CDebug::LogFormat takes plain strings, so the text of each element is copied out in array order;
// an empty array hands over the format with no arguments.
void LogFormat(const std::string& format, const LuaArray<LuaObjectText>& args) {
  std::vector<std::string> texts;
  texts.reserve(args.items.size());
  for (const LuaObjectText& arg : args.items) texts.push_back(arg.text);
  CDebug::LogFormat(format, texts);
}
// The second parameter stays in the signature so that script calls which pass a context still fit
// it.
void LogError(const LuaObjectText& message, const engine::LuaRef& /*context*/) { CDebug::LogError(message.text); }

// The switch's address is a template argument, so each switch gets its own function without
// parameters, which is the form StaticProperty takes. The atomic load and store let the switch be
// flipped while other threads read it.
template <std::atomic<bool>* Switch>
bool Get() {
  return Switch->load();
}
template <std::atomic<bool>* Switch>
void Set(bool on) {
  Switch->store(on);
}

}  // namespace

void Lua_CDebug::reg(lua_State* L) {
  // Get and Set of a property must name the same switch; the compiler accepts a mixed pair.
  engine::LuaClass<CDebug>(L, "CDebug")
      .StaticProperty<&Get<&CDebug::openLog>, &Set<&CDebug::openLog>>("openLog")
      .StaticProperty<&Get<&CDebug::openError>, &Set<&CDebug::openError>>("openError")
      .Static<&Log>("Log")
      .Static<&LogFormat>("LogFormat")
      .Static<&LogError>("LogError");
}

}  // namespace qv
