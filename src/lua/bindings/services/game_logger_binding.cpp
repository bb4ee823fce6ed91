// GameLogger for scripts: the capture switches and filters, the held entries (as tables with
// Condition, StackTrace, Type and Time) and the two listeners, which take script functions.
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_records.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/log_capture/game_logger.h"

namespace qv {

namespace {

using lua_values::LuaArray;

// Exposes the log capture object to scripts, mostly by binding its own members directly. Only the
// two log queries need wrappers: they put the returned entries into a LuaArray, which the runtime
// pushes as a table indexed from 1, with one new table per entry. Scripts take the object from
// INSTANCE for the queries and settings, while the listeners and the other static calls need no
// object.
LuaArray<GameLogger::Log> GetLogAll(GameLogger& g, engine::LogType level) { return {g.GetLog(level)}; }
// The filter argument selects this form; without it the host's one-argument query runs.
LuaArray<GameLogger::Log> GetLogFiltered(GameLogger& g, engine::LogType level, const std::string& filter) {
  return {g.GetLog(level, filter)};
}

}  // namespace

void Lua_GameLogger::reg(lua_State* L) {
  // Switches and filters go through their setters, whereas logPage is bound as a plain field.
  engine::LuaClass<GameLogger>(L, "GameLogger")
      .StaticProperty<&GameLogger::INSTANCE>("INSTANCE")
      .Static<&GameLogger::Destroy>("Destroy")
      .Static<&GameLogger::Clear>("Clear")
      .Static<&GameLogger::Quit>("Quit")
      .Static<&GameLogger::SetLogMessageListener>("SetLogMessageListener")
      .Static<&GameLogger::SetLogListener>("SetLogListener")
      .Field<&GameLogger::logPage>("logPage")
      .Property<&GameLogger::isOpen, &GameLogger::set_isOpen>("isOpen")
      .Property<&GameLogger::Capacity, &GameLogger::set_Capacity>("Capacity")
      .Property<&GameLogger::conditionFilter, &GameLogger::set_conditionFilter>("conditionFilter")
      .Property<&GameLogger::levelFilter, &GameLogger::set_levelFilter>("levelFilter")
      .Method<&GetLogAll, &GetLogFiltered>("GetLog")
      .Method<&GameLogger::ShowLog>("ShowLog")
      .Base<engine::Behaviour>();
}

}  // namespace qv
