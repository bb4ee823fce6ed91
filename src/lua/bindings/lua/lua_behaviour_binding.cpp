// LuaBehaviour: the component that forwards its object's engine events to a bound script table.
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/components/lua_behaviour.h"

namespace qv {

namespace {

void BindLuaTable(LuaBehaviour& self, engine::LuaTable table) {
  if (!self.__BindLuaTable(table)) throw engine::LuaScriptError(std::string(LuaBehaviour::kNullTableError));
}

// nil while no table is bound.
engine::LuaTable LuaObjectOf(LuaBehaviour& self) { return self.luaObject(); }

}  // namespace

void Lua_LuaBehaviour::reg(lua_State* L) {
  engine::LuaClass<LuaBehaviour>(L, "LuaBehaviour")
      .Base<engine::Behaviour>()
      .Method<&BindLuaTable>("__BindLuaTable")
      .Property<&LuaObjectOf>("luaObject");
}

}  // namespace qv
