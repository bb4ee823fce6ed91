// KeyCode: the key numbers scripts compare input against (engine/ui/input/key_code.h).
#include "engine/luart/lua_class.h"
#include "engine/ui/input/key_code.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

void Lua_KeyCode::reg(lua_State* L) {
  engine::LuaClass<Lua_KeyCode> keys(L, "KeyCode");
  // The names live in the engine's table: registration may raise, and no frame may own objects then.
  for (const engine::NamedKey& key : engine::NamedKeys()) keys.Constant(key.name.c_str(), key.code);
}

}  // namespace qv
