// The marker instruction for LuaCoroutine.ExecuteWhen: run the function in the next late update.
#pragma once

namespace qv {

// Carries no data; only its identity as an instruction matters. Scripts may derive from it.
class WaitForLateUpdate {
 public:
  WaitForLateUpdate() = default;
  virtual ~WaitForLateUpdate() = default;
};

}  // namespace qv
