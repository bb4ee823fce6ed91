// QVPoolItem: the id a pool gives each of its items.
#include "engine/luart/lua_class.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/pools/qv_pool_item.h"

namespace qv {

void Lua_QVPoolItem::reg(lua_State* L) {
  engine::LuaClass<QVPoolItem>(L, "QVPoolItem").Base<engine::Behaviour>().Field<&QVPoolItem::poolItemId>("poolItemId");
}

}  // namespace qv
