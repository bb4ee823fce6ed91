/*
 * Gives each component type the name under which it is registered.
 */
#include "lua/components/register_types.h"

#include "engine/core/reflection.h"
#include "lua/components/lua_behaviour.h"
#include "lua/components/lua_coroutine.h"
#include "lua/components/lua_script.h"

namespace qv {

void RegisterLuaComponentTypes() {
  engine::TypeRegistry::Register<LuaBehaviour>("LuaBehaviour");
  // The guid is registered too, since Awake finds the script class by it.
  engine::TypeRegistry::Register<LuaScript>("LuaScript").Field("guid", &LuaScript::guid);
  engine::TypeRegistry::Register<LuaCoroutine>("LuaCoroutine");
}

}  // namespace qv
