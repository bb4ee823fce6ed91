// UIAssemblyCache: the load mode that scripts read and write (Direct 0, Custom 1); the cache
// always loads through the script-installed loaders (ActualLoadMode is Custom).
#include "engine/luart/lua_class.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/ui_assembly_cache.h"

namespace qv {

void Lua_UIAssemblyCache::reg(lua_State* L) {
  using qv::UIAssemblyCache;
  engine::LuaClass<UIAssemblyCache>(L, "UIAssemblyCache")
      .StaticProperty<&UIAssemblyCache::LoadMode, &UIAssemblyCache::set_LoadMode>("LoadMode")
      .StaticProperty<&UIAssemblyCache::ActualLoadMode>("ActualLoadMode");
}

}  // namespace qv
