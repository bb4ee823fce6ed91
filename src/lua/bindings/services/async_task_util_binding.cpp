// AsyncTaskUtil for scripts: the dispatcher's set-up, its main-thread queue and its pool runs.
// A script function handed to RunAsync runs off the main thread, where the callback bridge
// refuses it with an error line; scripts queue main-thread work with QueueOnMainThread.
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/dispatch/async_task_util.h"

namespace qv {

namespace {

// A queued call needs something to call.
std::function<void()> Checked(Action action) {
  if (!action) throw std::invalid_argument("action must be a function");
  return [action = std::move(action)] { action(); };
}

void Queue(Action action) { AsyncTaskUtil::QueueOnMainThread(Checked(std::move(action))); }
void QueueDelayed(Action action, float time, const std::string& key) {
  AsyncTaskUtil::QueueOnMainThread(Checked(std::move(action)), time, key);
}
void RunAsync(Action a) { AsyncTaskUtil::RunAsync(Checked(std::move(a))); }
AsyncTaskUtil* Instance() { return AsyncTaskUtil::Instance(); }

}  // namespace

void Lua_AsyncTaskUtil::reg(lua_State* L) {
  engine::LuaClass<AsyncTaskUtil>(L, "AsyncTaskUtil")
      .Static<&AsyncTaskUtil::Initialize>("Initialize")
      .Static<&Queue, &QueueDelayed>("QueueOnMainThread")
      .Static<&RunAsync>("RunAsync")
      .StaticProperty<&Instance>("Instance")
      .Base<engine::Behaviour>();
}

}  // namespace qv
