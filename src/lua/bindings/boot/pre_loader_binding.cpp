// PreLoader for scripts: the scene to load after start-up, its two designer events (by
// reference), the two start-up calls of the component, and EndPreLoad, which ends the start-up
// of the live start-up component (the scripts have no reference to it) and calls the given
// function once.
#include "boot/startup/pre_loader.h"

#include "engine/luart/lua_class.h"
#include "lua/bindings/boot/boot_bindings.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_event_list.h"

namespace qv {

namespace {

void EndPreLoad(const Action& onLoadEndDone) {
  PreLoader* loader = PreLoader::lastPreLoader();
  if (loader == nullptr) return;
  loader->EndPreLoad(onLoadEndDone);
}

void EndPreLoadWithoutCallback() { EndPreLoad(nullptr); }

LuaEventListRef PreLoadEvent(PreLoader& self) { return EventListOf(self, &PreLoader::preLoadEvent); }
LuaEventListRef EndPreLoadEvent(PreLoader& self) { return EventListOf(self, &PreLoader::endPreLoadEvent); }

}  // namespace

void Lua_PreLoader::reg(lua_State* L) {
  engine::LuaClass<PreLoader>(L, "PreLoader")
      .Static<&EndPreLoadWithoutCallback, &EndPreLoad>("EndPreLoad")
      .Method<&PreLoader::OnPreLoad>("OnPreLoad")
      .Method<&PreLoader::OnPreLoadEnd>("OnPreLoadEnd")
      .Field<&PreLoader::nextLoadScene>("nextLoadScene")
      .Property<&PreLoadEvent>("preLoadEvent")
      .Property<&EndPreLoadEvent>("endPreLoadEvent")
      .Base<engine::Behaviour>();
}

}  // namespace qv
