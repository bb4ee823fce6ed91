/*
 * Registers Hash128 for scripts, which make one without arguments or through Parse, turn it into
 * text and ask whether it is valid.
 */
#include "engine/assets/hash128.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

void Lua_Hash128::reg(lua_State* L) {
  using engine::Hash128;
  engine::LuaClass<Hash128>(L, "Hash128")
      .Constructor<&engine::LuaConstruct<Hash128>>()
      .Static<&Hash128::Parse>("Parse")
      .Method<&Hash128::ToString>("ToString")
      .Property<&Hash128::isValid>("isValid");
}

}  // namespace qv
