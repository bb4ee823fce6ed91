// LuaCoroutine: scripts run a function after an engine wait (seconds, real-time seconds, end of
// frame, a routine handle, an asynchronous operation or bundle request, nil for the next frame)
// or in the next late update (WaitForLateUpdate).
#include <memory>
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/components/lua_coroutine.h"
#include "lua/components/wait_for_late_update.h"
#include "resources/bundles/asset_bundle_request.h"

namespace qv {

namespace {

using AsyncOperationPtr = std::shared_ptr<engine::AsyncOperation>;
using BundleRequestPtr = std::shared_ptr<AssetBundleGroupRequest>;

// The engine wait a script value stands for; none for values that are no wait instruction.
std::optional<engine::Wait> EngineWaitAt(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return engine::NextFrame{};
  if (engine::LuaType<engine::WaitForSeconds>::Is(L, index)) {
    return engine::LuaType<engine::WaitForSeconds>::Read(L, index);
  }
  if (engine::LuaType<engine::WaitForSecondsRealtime>::Is(L, index)) {
    return engine::LuaType<engine::WaitForSecondsRealtime>::Read(L, index);
  }
  if (engine::LuaType<engine::WaitForEndOfFrame>::Is(L, index)) {
    return engine::LuaType<engine::WaitForEndOfFrame>::Read(L, index);
  }
  if (engine::LuaType<engine::Routine>::Is(L, index)) return engine::LuaType<engine::Routine>::Read(L, index);
  // Scene loads and bundle operations: polled until they are done.
  if (engine::LuaType<AsyncOperationPtr>::Is(L, index)) {
    return std::shared_ptr<engine::YieldInstruction>(engine::LuaType<AsyncOperationPtr>::Read(L, index));
  }
  if (engine::LuaType<BundleRequestPtr>::Is(L, index)) {
    return std::shared_ptr<engine::YieldInstruction>(engine::LuaType<BundleRequestPtr>::Read(L, index));
  }
  return std::nullopt;
}

// The instruction is read from the calling thread's stack (the argument at 2), so that this also
// works when a Lua coroutine calls it.
struct Instruction {
  bool lateUpdate = false;
  std::optional<engine::Wait> wait;
  std::string typeName;
};

}  // namespace

}  // namespace qv

namespace engine {

template <>
struct LuaType<qv::Instruction> {
  static bool Is(lua_State*, int) { return true; }
  static qv::Instruction Read(lua_State* L, int i) {
    qv::Instruction out;
    out.lateUpdate = LuaType<qv::WaitForLateUpdate>::Is(L, i);
    if (!out.lateUpdate) out.wait = qv::EngineWaitAt(L, i);
    out.typeName = LuaValueTypeName(L, i);
    return out;
  }
};

}  // namespace engine

namespace qv {

namespace {

void ExecuteWhen(LuaCoroutine& self, Instruction instruction, engine::LuaFunction func, engine::LuaRef param) {
  if (instruction.lateUpdate) {
    self.AddForLateUpdate(func, param);
  } else if (instruction.wait) {
    self.ExecuteWhen(*instruction.wait, func, param);
  } else {
    throw engine::LuaScriptError("ExecuteWhen: " + instruction.typeName + " is no wait instruction");
  }
}

}  // namespace

void Lua_LuaCoroutine::reg(lua_State* L) {
  engine::LuaClass<LuaCoroutine>(L, "LuaCoroutine").Base<engine::Behaviour>().Method<&ExecuteWhen>("ExecuteWhen");
}

}  // namespace qv
