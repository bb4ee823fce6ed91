// Builds object trees from scene and template documents (see template.h for the format).
// Objects are built dormant, references resolved, after-load hooks run, and only then is the
// lifecycle delivered.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class Engine;

class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}
  // Builds one object document (and its children) under `parent` or as a root of the scene.
  // A document that does not check out (object_document.h) is logged and refused: null.
  GameObject* Build(const nlohmann::json& object, Transform* parent, int sceneHandle);
  // Resolves references and delivers Awake/OnEnable to everything built.
  void Finish();

 private:
  GameObject* BuildObject(const nlohmann::json& object, Transform* parent, int sceneHandle);
  void AddComponents(GameObject& go, const nlohmann::json& components);

  Engine& engine_;
  RefResolver refs_;
  std::vector<Ref<GameObject>> roots_;
  std::vector<Ref<Component>> receivers_;  // components that want OnAfterDeserialize
};

}  // namespace engine
