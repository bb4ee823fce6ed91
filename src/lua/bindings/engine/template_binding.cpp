// Template: an object tree that Object.Instantiate builds into scene objects. Scripts get
// templates from the resource loader and hand them back; their content is the engine's.
#include "engine/core/template.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

void Lua_Template::reg(lua_State* L) { engine::LuaClass<engine::Template>(L, "Template").Base<engine::Object>(); }

}  // namespace qv
