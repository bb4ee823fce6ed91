// UTimer for scripts: named timer tasks with script functions as their run-time actions. Tasks
// (UTimer.UTimerTask) cross by reference: a script that changes a task's delay or callback
// changes the timer's own task; writing timerTasks replaces the list with the given tasks.
#include <memory>
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/timer/u_timer.h"

namespace qv {

namespace {

using lua_values::LuaArray;

// The list is copied but its entries are shared pointers. Adding to or removing from the table a
// script receives leaves the timer's list as it was, while changing a task in it changes the
// timer's task.
LuaArray<UTimer::TaskPtr> GetTasks(UTimer& timer) { return {timer.timerTasks}; }
// Builds the new list aside and installs it in one move at the end. Null entries are dropped,
// while order and duplicates stay: {a, null, b, a} becomes {a, b, a}, and an empty table empties
// the list. No timer method is called here, so tasks left out of the new list are simply released
// by it.
void SetTasks(UTimer& timer, const LuaArray<UTimer::TaskPtr>& tasks) {
  std::vector<UTimer::TaskPtr> kept;
  kept.reserve(tasks.items.size());
  for (const UTimer::TaskPtr& task : tasks.items)
    if (task) kept.push_back(task);
  timer.timerTasks = std::move(kept);
}
// The new task belongs to no timer yet; a script can attach it by writing a list that contains it
// to timerTasks.
UTimer::TaskPtr NewTask() { return std::make_shared<UTimer::UTimerTask>(); }
void Restart(UTimer& timer, const std::string& taskName) { timer.RunTask(taskName); }
std::optional<UTimer::TaskPtr> GetTimerTask(UTimer& timer, const std::string& taskName) {
  return lua_values::NilIfEmpty(timer.GetTimerTask(taskName));
}
// The three functions are told apart by position alone: task, repeat, complete. Swapping two of
// them here would still compile, since they share one type.
UTimer::TaskPtr RunNew(UTimer& timer, const std::string& taskName, float delayTime, float repeatTime, int repeatCount,
                       const Action& taskAction, const Action& repeatAction, const Action& completeAction) {
  return timer.RunTask(taskName, delayTime, repeatTime, repeatCount, taskAction, repeatAction, completeAction);
}

}  // namespace

void Lua_UTimer::reg(lua_State* L) {
  // RunTask has two quite different forms: the name alone goes to Restart, and the full list of
  // seven arguments goes to RunNew.
  engine::LuaClass<UTimer>(L, "UTimer")
      .Property<&UTimer::autoBegin, &UTimer::set_autoBegin>("autoBegin")
      .Property<&GetTasks, &SetTasks>("timerTasks")
      .Method<&UTimer::Begin>("Begin")
      .Method<&Restart, &RunNew>("RunTask")
      .Method<&UTimer::StopTask>("StopTask")
      .Method<&UTimer::SetTaskEvent>("SetTaskEvent")
      .Method<&UTimer::StopAllTask>("StopAllTask")
      .Method<&GetTimerTask>("GetTimerTask")
      .Method<&UTimer::PlaySound>("PlaySound")
      .Base<engine::Behaviour>();
}

void Lua_UTimer_UTimerTask::reg(lua_State* L) {
  using Task = UTimer::UTimerTask;
  // The bound type is the shared pointer, not the task itself, so a script's reference shares
  // ownership and the task outlives its removal from the timer's list for as long as the script
  // holds it. The three callbacks have no getter: scripts can set them but not read them back. The
  // property names are what scripts write, so their spelling must stay as it is.
  engine::LuaClass<UTimer::TaskPtr>(L, "UTimer.UTimerTask")
      .Constructor<&NewTask>()
      .Field<&Task::taskName>("taskName")
      .Field<&Task::delayTime>("delayTime")
      .Field<&Task::repeatTime>("repeatTime")
      .Field<&Task::repeatCount>("repeatCount")
      .Property<nullptr, &LuaCallbackSetter<&Task::taskEventCallBack>>("taskEventCallBack")
      .Property<nullptr, &LuaCallbackSetter<&Task::repeatEventCallBack>>("repeatEventCallBack")
      .Property<nullptr, &LuaCallbackSetter<&Task::completeEventCallBack>>("completeEventCallBack")
      .Field<&Task::beginTime>("beginTime")
      .Field<&Task::allreadyRepeate>("allreadyRepeate");
}

}  // namespace qv
