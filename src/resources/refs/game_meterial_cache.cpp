/*
 * Files materials by key in a map held by one scene object. Adding goes through INSTANCE, which
 * can create that object, while look-ups use only a live one and give null without it. Awake
 * registers the object and keeps it across scene loads; OnDestroy empties the map and gives up the
 * registration.
 */
#include "resources/refs/game_meterial_cache.h"

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"

namespace qv {

GameMeterialCache* GameMeterialCache::INSTANCE() {
  return engine::SceneSingleton<GameMeterialCache>::Get("GameMeterialCache");
}

void GameMeterialCache::Awake() {
  engine::SceneSingleton<GameMeterialCache>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void GameMeterialCache::OnDestroy() {
  _cachedMaterials.clear();
  engine::SceneSingleton<GameMeterialCache>::Release(this);
}

engine::Material* GameMeterialCache::GetMaterial(const std::string& key) {
  const GameMeterialCache* live = engine::SceneSingleton<GameMeterialCache>::Live();
  if (live == nullptr) return nullptr;
  auto found = live->_cachedMaterials.find(key);
  return found == live->_cachedMaterials.end() ? nullptr : found->second.get();
}

void GameMeterialCache::AddMaterial(engine::Material* material, const std::string& key) {
  if (material == nullptr) return;
  INSTANCE()->_cachedMaterials[key] = material;
}

void GameMeterialCache::AddMaterial(engine::Material* material, std::string_view shaderName,
                                    const std::vector<std::string>& keywords, int instanceID) {
  if (material == nullptr) return;
  for (const std::string& keyword : keywords) material->EnableKeyword(keyword);
  AddMaterial(material, BuildKey(shaderName, keywords, instanceID));
}

// Shader "UI" with keywords "A" and "B" and id 7 gives "UI_A_B_7"; with id 0 it gives "UI_A_B".
// Keyword order matters: "B" before "A" makes a different key.
std::string GameMeterialCache::BuildKey(std::string_view shaderName, const std::vector<std::string>& keywords,
                                        int instanceID) {
  std::string key(shaderName);
  for (const std::string& keyword : keywords) key.append("_").append(keyword);
  if (instanceID != 0) key.append("_").append(std::to_string(instanceID));
  return key;
}

}  // namespace qv
