#include "services/utils/editor_only.h"

#include "engine/core/engine.h"
#include "lua/lua_manager.h"

namespace qv {

void EditorOnly::Awake() {
  if (LuaManager::GameRunning) engine::Destroy(gameObject());
}

}  // namespace qv
