#include "lua/bindings/bind_lists.h"

#include "lua/lua_manager.h"

namespace qv {

void InstallBindLists() {
  for (const BindList* list : {&BindEngine::GetBindList(), &BindEngineUI::GetBindList(), &BindCustom::GetBindList()})
    for (engine::LuaRegistrar registrar : *list) LuaManager::AddBindings(registrar);
}

}  // namespace qv
