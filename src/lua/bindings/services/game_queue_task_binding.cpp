// GameQueueTask for scripts: tasks whose steps are script functions returning the pace (below 0
// ends the task, 0 waits a frame, above 0 waits that many seconds), given as an array or as one
// to four single steps.
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/queue/game_queue_task.h"

namespace qv {

namespace {

using Q = GameQueueTask;
using Step = GameQueueTask::TaskStep;

bool ExecList(Q& q, const lua_values::LuaArray<Step>& steps, int bindID) { return q.ExecTask(steps.items, bindID); }
bool Exec1(Q& q, Step a, int bindID) { return q.ExecTask(std::move(a), bindID); }
bool Exec2(Q& q, Step a, Step b, int bindID) { return q.ExecTask(std::move(a), std::move(b), bindID); }
bool Exec3(Q& q, Step a, Step b, Step c, int bindID) {
  return q.ExecTask(std::move(a), std::move(b), std::move(c), bindID);
}
bool Exec4(Q& q, Step a, Step b, Step c, Step d, int bindID) {
  return q.ExecTask(std::move(a), std::move(b), std::move(c), std::move(d), bindID);
}
void CancelAllPlain(Q& q) { q.CancelAll(); }
void CancelAllThen(Q& q, const Action& onCancelDone) { q.CancelAll(onCancelDone); }

}  // namespace

void Lua_GameQueueTask::reg(lua_State* L) {
  // The array form first: a table of functions also reads as a callback table.
  engine::LuaClass<Q>(L, "GameQueueTask")
      .Method<&ExecList, &Exec1, &Exec2, &Exec3, &Exec4>("ExecTask")
      .Method<&Q::Wait>("Wait")
      .Method<&Q::Pulse>("Pulse")
      .Method<&Q::Cancel>("Cancel")
      .Method<&CancelAllPlain, &CancelAllThen>("CancelAll")
      .Method<&Q::Clear>("Clear")
      .Method<&Q::IsRunning>("IsRunning")
      .Method<&Q::CheckSameBindID>("CheckSameBindID")
      .Property<&Q::maxQueueExecTimes, &Q::set_maxQueueExecTimes>("maxQueueExecTimes")
      .Property<&Q::isQueueExecOverTimes>("isQueueExecOverTimes")
      .Base<engine::Behaviour>();
}

}  // namespace qv
