/*
 * Turns JSON object documents into live objects in two stages. Build creates the tree and notes
 * the root, the ids and the components that want an after-load call; Finish then works through
 * those notes. Several trees can be built before one Finish, which empties the root and receiver
 * lists for the next round.
 */
#include "engine/core/scene_builder.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_document.h"

namespace engine {

// The check comes before anything is created, so a refused document leaves no half-built objects
// behind.
GameObject* SceneBuilder::Build(const nlohmann::json& object, Transform* parent, int sceneHandle) {
  if (const std::string problem = CheckObjectDocument(object); !problem.empty()) {
    Debug::LogError("object document refused: " + problem);
    return nullptr;
  }
  GameObject* root = BuildObject(object, parent, sceneHandle);
  roots_.emplace_back(root);
  return root;
}

GameObject* SceneBuilder::BuildObject(const nlohmann::json& o, Transform* parent, int sceneHandle) {
  GameObject* go = engine_.NewObject(o.value("name", std::string("GameObject")), parent, sceneHandle, true);
  // A value of the wrong JSON type ends the setup of this object only. With a text as "layer", the
  // active flag and tag are already applied, position through components are skipped, and the
  // object and its children are still built.
  try {
    go->active_self_ = o.value("active", true);
    go->tag_ = o.value("tag", std::string("Untagged"));
    go->layer = o.value("layer", 0);
    if (o.contains("position")) go->transform()->localPosition = o["position"].get<Vector3>();
    if (o.contains("scale")) go->transform()->localScale = o["scale"].get<Vector3>();
    if (o.contains("rotation")) {
      auto e = o["rotation"].get<Vector3>();
      go->transform()->localRotation = Quaternion::Euler(e.x, e.y, e.z);
    }
    if (o.contains("id")) refs_.Define(o["id"].get<std::string>(), go);
    if (o.contains("components")) AddComponents(*go, o["components"]);
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError("object \"" + go->name() + "\": " + e.what());
  }
  // The document was checked: children are objects, and their depth is bounded.
  if (o.contains("children"))
    for (const auto& child : o["children"]) BuildObject(child, go->transform(), sceneHandle);
  return go;
}

void SceneBuilder::AddComponents(GameObject& go, const nlohmann::json& components) {
  if (!components.is_array()) return;
  for (const auto& spec : components) {
    std::string type = spec.value("type", std::string());
    const TypeInfo* info = TypeRegistry::Find(type);
    if (info == nullptr) {
      Debug::LogError("object \"" + go.name() + "\": unknown component type \"" + type + "\"");
      continue;
    }
    Component* c = go.AddComponent(*info);
    // A wrong type for "enabled" throws out to BuildObject and skips the remaining components,
    // whereas a bad field below is caught one by one.
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->set_enabled(spec.value("enabled", true));
    if (dynamic_cast<SerializationCallbackReceiver*>(c) != nullptr) receivers_.emplace_back(c);
    if (!spec.contains("fields") || !spec["fields"].is_object()) continue;
    for (const auto& [field, value] : spec["fields"].items()) {
      try {
        if (!info->SetField(*c, field, value, refs_)) Debug::LogWarning(type + " has no field \"" + field + "\"");
      } catch (const std::exception& e) {
        Debug::LogError(type + "." + field + ": " + e.what());
      }
    }
  }
}

// References are resolved before the hooks so that the hooks can use them, and every hook runs
// before the first object is activated.
void SceneBuilder::Finish() {
  refs_.ResolveAll();
  for (auto& r : receivers_) {
    Component* c = r.get();
    // The lists hold Refs because an earlier hook may have destroyed this component; the roots
    // below are checked for the same reason.
    if (c == nullptr) continue;
    try {
      // The cast cannot give null: AddComponents lists only components that passed the same cast.
      dynamic_cast<SerializationCallbackReceiver*>(c)->OnAfterDeserialize();
    } catch (const std::exception& e) {
      Debug::LogError("object \"" + c->gameObject()->name() + "\": after loading: " + e.what());
    }
  }
  receivers_.clear();
  for (auto& r : roots_)
    if (GameObject* go = r.get()) engine_.Activate(*go);
  roots_.clear();
}

}  // namespace engine
