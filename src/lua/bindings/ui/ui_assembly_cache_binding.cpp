// UIAssemblyCache: units by asset path through the loaders the scripts install (the load mode
// is stored for the scripts; the cache always loads through the loaders: ActualLoadMode is
// Custom).
#include "engine/luart/lua_class.h"
#include "engine/ui/canvas/canvas.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_assembly_cache.h"

namespace qv {

namespace {
std::shared_ptr<AsyncAction> LoadAsync1(const std::string& path) { return UIAssemblyCache::LoadAsync(path); }
std::shared_ptr<AsyncAction> LoadAsync2(const std::string& path, engine::Transform* parent) {
  return UIAssemblyCache::LoadAsync(path, parent);
}
}  // namespace

void Lua_UIAssemblyCache::reg(lua_State* L) {
  using qv::UIAssemblyCache;
  engine::LuaClass<UIAssemblyCache>(L, "UIAssemblyCache")
      .Base<engine::Behaviour>()
      .Static<&UIAssemblyCache::Get>("Get")
      .Static<&UIAssemblyCache::Load>("Load")
      .Static<&LoadAsync1, &LoadAsync2>("LoadAsync")
      .StaticProperty<&UIAssemblyCache::INSTANCE>("INSTANCE")
      .StaticProperty<nullptr, &UIAssemblyCache::set_CustomLoader>("CustomLoader")
      .StaticProperty<nullptr, &UIAssemblyCache::set_AsyncLoader>("AsyncLoader")
      .StaticProperty<&UIAssemblyCache::LoadMode, &UIAssemblyCache::set_LoadMode>("LoadMode")
      .StaticProperty<&UIAssemblyCache::ActualLoadMode>("ActualLoadMode")
      .StaticProperty<&UIAssemblyCache::CurrentCanvas>("CurrentCanvas");
}

}  // namespace qv
