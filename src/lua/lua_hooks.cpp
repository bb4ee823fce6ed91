#include "lua/lua_hooks.h"

#include "engine/luart/lua_api.h"
#include "lua/lua_manager.h"
#include "services/utils/c_utils.h"

namespace qv {

void InstallLuaHooks() {
  CUtils::SetScriptCollector([] {
    // Only a host that exists: a collection makes none.
    if (LuaManager::IsLuaReady()) lua_gc(LuaManager::L(), LUA_GCCOLLECT);
  });
}

}  // namespace qv
