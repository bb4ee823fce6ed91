// GOUtils: the script-facing UI facade's task-queue and timer helpers. A nil object makes each
// helper do nothing (and ExecQueueTask answer false).
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/go_utils.h"

namespace qv {

void Lua_GOUtils::reg(lua_State* L) {
  engine::LuaClass<GOUtils>(L, "GOUtils")
      .Constructor<&engine::LuaConstruct<GOUtils>>()
      .Static<&GOUtils::ExecQueueTask>("ExecQueueTask")
      .Static<&GOUtils::ClearQueueTask>("ClearQueueTask")
      .Static<&GOUtils::TimerRunTask>("TimerRunTask")
      .Static<&GOUtils::TimerStopTask>("TimerStopTask");
}

}  // namespace qv
