// How the canvas UI's types read their document fields (the forms engine_ui.h lists): through
// a setter, into a data member, as an asset of the loaded bundles, or as a reference to another
// object of the document. Shared by the registrations of the setup folder only.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>

#include "engine/assets/asset_bundle.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

// Registers the event system's and the controls' types (register_controls.cpp).
void RegisterEventSystemAndControlTypes();

namespace setup {

using Json = nlohmann::json;

template <class F>
struct SetterTraits;
template <class C, class V>
struct SetterTraits<void (C::*)(V)> {
  using Value = std::decay_t<V>;
};

// A field written through a setter of T or of one of its bases.
template <auto Setter, class T>
void Set(TypeBuilder<T>& b, const char* name) {
  b.Custom(name, [](T& t, const Json& v, RefResolver&) {
    using V = typename SetterTraits<decltype(Setter)>::Value;
    (t.*Setter)(v.get<V>());
  });
}

// A data member of T or of one of its bases.
template <auto Member, class T>
void Data(TypeBuilder<T>& b, const char* name) {
  b.Custom(name, [](T& t, const Json& v, RefResolver&) {
    auto& field = t.*Member;
    field = v.get<std::remove_reference_t<decltype(field)>>();
  });
}

// A reference ({"ref": "<id>"}) to an object of the document, or to the component of the
// setter's type on it, handed to the setter once the document's references resolve.
template <auto Setter, class T>
void RefSet(TypeBuilder<T>& b, const char* name) {
  using Target = std::remove_pointer_t<typename SetterTraits<decltype(Setter)>::Value>;
  b.Custom(name, [](T& t, const Json& v, RefResolver& refs) {
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) return;
    Ref<T> owner(&t);
    const std::string id = v["ref"].get<std::string>();
    refs.Defer([owner, id](const RefResolver& r) {
      if (!owner) return;
      if (Target* target = detail::LookupRef<Target>(r, id, *owner.get())) (owner.get()->*Setter)(target);
    });
  });
}

// Paths that no loaded bundle held, reported once per engine.
struct MissingAssets {
  explicit MissingAssets(Engine&) {}
  std::set<std::string> reported;
};

template <class A>
A* FindAsset(const Json& v) {
  if (!v.is_string()) return nullptr;
  const std::string path = v.get<std::string>();
  if (path.empty()) return nullptr;
  if (auto* found = dynamic_cast<A*>(AssetBundle::FindInLoadedBundles(path, AssetType::Of<A>()))) return found;
  if (Engine::Current().Module<MissingAssets>().reported.insert(path).second) {
    Debug::LogError("No loaded bundle holds \"" + path + "\"; the field stays empty");
  }
  return nullptr;
}

}  // namespace setup
}  // namespace engine
