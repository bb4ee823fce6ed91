// PersistObjects for scripts: the registry of scene objects kept across scene loads, by key.
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/utils/persist_objects.h"

namespace qv {

namespace {

void RemoveKey(const std::string& key) { PersistObjects::RemovePersist(key); }
void RemoveIfOwned(const std::string& key, engine::GameObject* dstObj, bool needDestroy) {
  PersistObjects::RemovePersist(key, dstObj, needDestroy);
}

}  // namespace

void Lua_PersistObjects::reg(lua_State* L) {
  engine::LuaClass<PersistObjects>(L, "PersistObjects")
      .Static<&PersistObjects::AddPersist>("AddPersist")
      .Static<&RemoveKey, &RemoveIfOwned>("RemovePersist")
      .Static<&PersistObjects::IsPersistKeyExist>("IsPersistKeyExist")
      .Static<&PersistObjects::GetPersist>("GetPersist");
}

}  // namespace qv
