#include "lua/components/lua_coroutine.h"

#include <algorithm>
#include <string>

#include "services/logging/qv_debug.h"

namespace qv {

namespace {
engine::Routine CallAfter(engine::Wait instruction, engine::LuaFunction func, engine::LuaRef param) {
  co_await instruction;
  func.Call(param);
}
}  // namespace

void LuaCoroutine::ExecuteWhen(const WaitForLateUpdate& /*instruction*/, const engine::LuaFunction& func,
                               const engine::LuaRef& param) {
  AddForLateUpdate(func, param);
}

void LuaCoroutine::ExecuteWhen(const engine::Wait& instruction, const engine::LuaFunction& func,
                               const engine::LuaRef& param) {
  StartCoroutine(CallAfter(instruction, func, param));
}

void LuaCoroutine::AddForLateUpdate(const engine::LuaFunction& func, const engine::LuaRef& param) {
  if (!_funcs) _funcs.emplace();
  if (!_params) _params.emplace();
  _funcs->push_back(func);
  _params->push_back(param);
}

void LuaCoroutine::LateUpdate() {
  if (!_funcs || _funcs->empty()) return;
  const engine::Ref<LuaCoroutine> self(this);
  const size_t limit = _funcs->size() + kMaxQueuedDuringWalk;
  size_t ran = 0;
  // The length is read before every step: functions may queue more while the walk runs, and
  // each call may grow the lists, so the entry is copied out before it is called.
  while (ran < _funcs->size() && ran < limit) {
    const engine::LuaFunction func = (*_funcs)[ran];
    const engine::LuaRef param = (*_params)[ran];
    ++ran;
    func.Call(param);
    if (!self) return;  // destroyed by the call: the lists went with it
  }
  if (ran < _funcs->size()) {
    QVDebug::LogWarning("LuaCoroutine: " + std::to_string(_funcs->size() - ran) +
                        " late-update functions queued during the walk wait for the next late update");
  }
  const auto ranEnd = static_cast<std::ptrdiff_t>(ran);
  _funcs->erase(_funcs->begin(), _funcs->begin() + ranEnd);
  _params->erase(_params->begin(), _params->begin() + ranEnd);
}

}  // namespace qv
