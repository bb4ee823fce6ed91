// QVDebug for scripts: the tagged log calls (any script value as the message) and the three
// switches.
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/boot/wrappers.h"
#include "lua/bindings/services/lua_values.h"
#include "services/qv_debug.h"

namespace qv {

namespace {

using lua_values::LuaArray;
using lua_values::LuaObjectText;

// Each level has an untagged and a tagged form. The untagged one calls the facade without a tag,
// so what happens in that case is decided in QVDebug and not here.
void Log(const LuaObjectText& message) { QVDebug::Log(message.text); }
void LogTagged(const LuaObjectText& message, const std::string& tag) { QVDebug::Log(message.text, tag); }
void LogWarning(const LuaObjectText& message) { QVDebug::LogWarning(message.text); }
void LogWarningTagged(const LuaObjectText& message, const std::string& tag) { QVDebug::LogWarning(message.text, tag); }
void LogError(const LuaObjectText& message) { QVDebug::LogError(message.text); }
void LogErrorTagged(const LuaObjectText& message, const std::string& tag) { QVDebug::LogError(message.text, tag); }
// Arguments become text before the facade sees them, so the format works on strings even where a
// script passed numbers or tables. Order is kept, and element 1 of the script array becomes
// texts[0].
void LogFormat(const std::string& format, const LuaArray<LuaObjectText>& args) {
  std::vector<std::string> texts;
  texts.reserve(args.items.size());
  for (const LuaObjectText& arg : args.items) texts.push_back(arg.text);
  QVDebug::LogFormat(format, texts);
}

// One template serves the three switches: the address is fixed at compile time, so every
// instantiation is a separate function that can be registered as a property's reader or writer.
template <std::atomic<bool>* Switch>
bool Get() {
  return Switch->load();
}
template <std::atomic<bool>* Switch>
void Set(bool on) {
  Switch->store(on);
}

}  // namespace

void Lua_QVDebug::reg(lua_State* L) {
  // Both forms of a level share one script name, so the binding picks between them by the
  // arguments of the call. A new form must differ from its partner in its parameters.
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
