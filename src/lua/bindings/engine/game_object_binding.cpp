// GameObject: scene objects. Components are named by the type names of the engine's type
// registry ("LuaBehaviour"); a name that is not registered finds nothing and adds nothing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/engine/component_lookup.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::Component;
using engine::GameObject;

// GameObject(name) and GameObject.Create(name, parent): an object in the active scene.
GameObject* Create(std::optional<std::string> name, engine::Transform* parent) {
  // The default name stands in only for a missing name; an empty string counts as given and is
  // kept. The parent is passed on as it is, null included.
  return GameObject::Create(name ? std::move(*name) : std::string("New Game Object"), parent);
}

// Unlike the lookups, which answer an unknown type name with nothing, this raises a script error
// that quotes the name, so a misspelt type shows up at the call.
Component* AddComponent(GameObject& self, std::string_view typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
  if (type == nullptr) {
    throw engine::LuaScriptError("AddComponent: no component type named '" + std::string(typeName) + "'");
  }
  return self.AddComponent(*type);
}

// The wrapper exists for the optional flag: when it is left out, inactive objects are skipped,
// just as with false.
Component* GetComponentInChildren(GameObject& self, std::string_view typeName, std::optional<bool> includeInactive) {
  return ComponentNamedInChildren(self, typeName, includeInactive.value_or(false));
}

LuaObjectList<Component> GetComponentsInChildren(GameObject& self, std::string_view typeName,
                                                 std::optional<bool> includeInactive) {
  // With no match the script gets an empty table, not nil, so it can loop over the result without
  // a test.
  return ComponentsNamedInChildren(self, typeName, includeInactive.value_or(false));
}

}  // namespace

void Lua_GameObject::reg(lua_State* L) {
  // Create serves both as the constructor and as the static function, so the two spellings behave
  // alike. The lookups without a flag are bound directly to the functions of component_lookup.h.
  // activeSelf has no setter, so scripts change it through SetActive; tag goes through set_tag,
  // while layer is a plain field.
  engine::LuaClass<GameObject>(L, "GameObject")
      .Base<engine::Object>()
      .Constructor<&Create>()
      .Static<&Create>("Create")
      .Static<&GameObject::Find>("Find")
      .Static<&GameObject::FindWithTag>("FindWithTag")
      .Method<&GameObject::SetActive>("SetActive")
      .Method<&GameObject::CompareTag>("CompareTag")
      .Method<&AddComponent>("AddComponent")
      .Method<&ComponentNamed>("GetComponent")
      .Method<&ComponentsNamed>("GetComponents")
      .Method<&GetComponentInChildren>("GetComponentInChildren")
      .Method<&GetComponentsInChildren>("GetComponentsInChildren")
      .Method<&ComponentNamedInParent>("GetComponentInParent")
      .Property<&GameObject::transform>("transform")
      .Property<&GameObject::activeSelf>("activeSelf")
      .Property<&GameObject::activeInHierarchy>("activeInHierarchy")
      .Property<&GameObject::tag, &GameObject::set_tag>("tag")
      .Property<&GameObject::scene>("scene")
      .Field<&GameObject::layer>("layer");
}

}  // namespace qv
