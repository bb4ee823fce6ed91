// UTimer for scripts: named timer tasks with script functions as their run-time actions. Tasks
// reach scripts as tables of their settings and state; writing timerTasks replaces the list with
// tasks made from such tables (taskName, delayTime, repeatTime, repeatCount).
#include <memory>
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_records.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/timer/u_timer.h"

namespace qv {

namespace {

using lua_values::LuaArray;

LuaArray<UTimer::TaskPtr> GetTasks(UTimer& timer) { return {timer.timerTasks}; }
void SetTasks(UTimer& timer, const LuaArray<engine::LuaTable>& tables) {
  std::vector<UTimer::TaskPtr> tasks;
  tasks.reserve(tables.items.size());
  for (const engine::LuaTable& table : tables.items) {
    auto task = std::make_shared<UTimer::UTimerTask>();
    task->taskName = table.Get<std::string>("taskName").value_or("");
    task->delayTime = table.Get<float>("delayTime").value_or(0);
    task->repeatTime = table.Get<float>("repeatTime").value_or(0);
    task->repeatCount = table.Get<int>("repeatCount").value_or(0);
    tasks.push_back(std::move(task));
  }
  timer.timerTasks = std::move(tasks);
}
void Restart(UTimer& timer, const std::string& taskName) { timer.RunTask(taskName); }
UTimer::TaskPtr RunNew(UTimer& timer, const std::string& taskName, float delayTime, float repeatTime, int repeatCount,
                       const Action& taskAction, const Action& repeatAction, const Action& completeAction) {
  return timer.RunTask(taskName, delayTime, repeatTime, repeatCount, taskAction, repeatAction, completeAction);
}

}  // namespace

void Lua_UTimer::reg(lua_State* L) {
  engine::LuaClass<UTimer>(L, "UTimer")
      .Property<&UTimer::autoBegin, &UTimer::set_autoBegin>("autoBegin")
      .Property<&GetTasks, &SetTasks>("timerTasks")
      .Method<&UTimer::Begin>("Begin")
      .Method<&Restart, &RunNew>("RunTask")
      .Method<&UTimer::StopTask>("StopTask")
      .Method<&UTimer::SetTaskEvent>("SetTaskEvent")
      .Method<&UTimer::StopAllTask>("StopAllTask")
      .Method<&UTimer::GetTimerTask>("GetTimerTask")
      .Method<&UTimer::PlaySound>("PlaySound")
      .Base<engine::Behaviour>();
}

}  // namespace qv
