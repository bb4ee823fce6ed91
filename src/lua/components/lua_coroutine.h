// A scene component through which scripts run a function after an engine wait instruction, or
// in the next late update. Main thread only; its routines run on its object and end with it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/luart/lua_ref.h"
#include "lua/components/wait_for_late_update.h"

namespace qv {

class LuaCoroutine : public engine::Behaviour {
 public:
  // How many entries queued during one late-update walk still run in that walk; the rest wait
  // for the next late update, so that a function re-queuing itself cannot hang the frame.
  static constexpr size_t kMaxQueuedDuringWalk = 1024;

  // The late-update functions and their parameters (same length), made on first use.
  std::optional<std::vector<engine::LuaFunction>> _funcs;
  std::optional<std::vector<engine::LuaRef>> _params;

  // Runs `func(param)` in the next late update.
  void ExecuteWhen(const WaitForLateUpdate& instruction, const engine::LuaFunction& func, const engine::LuaRef& param);
  // Starts a routine on this component that waits once on `instruction` and then calls
  // `func(param)`.
  void ExecuteWhen(const engine::Wait& instruction, const engine::LuaFunction& func, const engine::LuaRef& param);
  // Appends `func` and `param` to the late-update lists.
  void AddForLateUpdate(const engine::LuaFunction& func, const engine::LuaRef& param);

  // Runs the queued functions in order, including those they queue (up to the bound above).
  void LateUpdate() override;
};

}  // namespace qv
