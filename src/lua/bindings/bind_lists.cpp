/*
 * Joins the engine, UI and program lists in that fixed order and passes each registration function
 * on to LuaManager.
 */
#include "lua/bindings/bind_lists.h"

#include "lua/lua_manager.h"

namespace qv {

BindList AllBindLists() {
  BindList all;
  for (const BindList* list : {&BindEngine::GetBindList(), &BindEngineUI::GetBindList(), &BindCustom::GetBindList()})
    all.insert(all.end(), list->begin(), list->end());
  return all;
}

void InstallBindLists() {
  for (engine::LuaRegistrar registrar : AllBindLists()) LuaManager::AddBindings(registrar);
}

}  // namespace qv
