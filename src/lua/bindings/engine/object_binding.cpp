// Object, Component and Behaviour: the bases of everything in scenes. Destroyed objects read as
// nil where they are passed, and calling their members is a script error.
#include <optional>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/component_lookup.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::Component;

// The engine is looked up on each call and not kept, so the copy is made by whichever engine is
// current at that moment.
engine::GameObject* Instantiate(const engine::Template& original) {
  return engine::Engine::Current().Instantiate(original);
}
engine::GameObject* InstantiateUnder(const engine::Template& original, engine::Transform* parent) {
  return engine::Engine::Current().Instantiate(original, parent);
}

// Searches the whole object that holds this component, so it also finds its siblings. Asked for
// its own type, a component may get another one back if that comes first on the object. The object
// is dereferenced unchecked, so the component must be attached to one.
Component* GetComponent(Component& self, std::string_view typeName) {
  return ComponentNamed(*self.gameObject(), typeName);
}

}  // namespace

void Lua_Object::reg(lua_State* L) {
  using engine::Object;
  // Destroy and its neighbours are free functions of the engine, registered as statics: scripts
  // write Object.Destroy(x), not x:Destroy().
  engine::LuaClass<Object>(L, "Object")
      .Method<&Object::GetInstanceID>("GetInstanceID")
      .Static<&engine::Destroy>("Destroy")
      .Static<&engine::DestroyImmediate>("DestroyImmediate")
      .Static<&engine::DontDestroyOnLoad>("DontDestroyOnLoad")
      .Static<&Instantiate, &InstantiateUnder>("Instantiate")
      .Property<&Object::name, &Object::set_name>("name");
}

void Lua_Component::reg(lua_State* L) {
  // enabled has a getter alone here, because a plain component offers scripts no way to switch it.
  engine::LuaClass<Component>(L, "Component")
      .Base<engine::Object>()
      .Method<&GetComponent>("GetComponent")
      .Property<&Component::gameObject>("gameObject")
      .Property<&Component::transform>("transform")
      .Property<&Component::tag>("tag")
      .Property<&Component::enabled>("enabled");
}

void Lua_Behaviour::reg(lua_State* L) {
  using engine::Behaviour;
  // Registers enabled again, with the getter of Component and a setter of its own, so scripts can
  // switch behaviours on and off. Component is named as the base and has to be registered earlier.
  engine::LuaClass<Behaviour>(L, "Behaviour")
      .Base<Component>()
      .Method<&Behaviour::StopAllCoroutines>("StopAllCoroutines")
      .Property<&Component::enabled, &Behaviour::set_enabled>("enabled")
      .Property<&Behaviour::isActiveAndEnabled>("isActiveAndEnabled");
}

}  // namespace qv
