// Material instances shared between UI effect components, filed under a key made of the shader
// name, the enabled keywords and an instance id. The cache only refers to the materials: it
// never makes or destroys one, and a material destroyed by its owner reads as absent. One cache
// per application, on the scene object "GameMeterialCache", kept across scene loads.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/component.h"

namespace qv {

class GameMeterialCache : public engine::Behaviour {
 public:
  // The live cache, else the first in the loaded scenes, else a new object "GameMeterialCache".
  static GameMeterialCache* INSTANCE();

  // The material filed under `key`, or null; never creates a cache.
  static engine::Material* GetMaterial(const std::string& key);
  static bool HasMaterial(const std::string& key) { return GetMaterial(key) != nullptr; }
  // Files the material under `key` (creating the cache when needed), replacing an earlier one;
  // nothing for null.
  static void AddMaterial(engine::Material* material, const std::string& key);
  // Enables each keyword on the material, then files it under BuildKey(...); nothing for null.
  static void AddMaterial(engine::Material* material, std::string_view shaderName,
                          const std::vector<std::string>& keywords, int instanceID);
  // The shader name, "_" and each keyword in order, then "_" and the id unless it is 0.
  static std::string BuildKey(std::string_view shaderName, const std::vector<std::string>& keywords, int instanceID);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::unordered_map<std::string, engine::Ref<engine::Material>> _cachedMaterials;
};

}  // namespace qv
