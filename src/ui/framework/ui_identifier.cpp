/*
 * Turns the lists that designers store into maps for lookup by name. Lookups read the maps alone,
 * so a change to a stored list takes effect only after OnAfterDeserialize has run. UIIdentifier
 * also writes its map back to the lists before saving, while UICollections only reads its list.
 */
#include "ui/framework/ui_identifier.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
struct IdentifierStatics {
  explicit IdentifierStatics(engine::Engine&) {}
  Callback<void(UIIdentifier*)> onLoaded;
};
}  // namespace

Callback<void(UIIdentifier*)>& UIIdentifier::onLoaded() {
  return engine::Engine::Current().Module<IdentifierStatics>().onLoaded;
}

void UIIdentifier::Awake() {
  const auto hook = onLoaded();
  if (hook) hook(this);
}

std::optional<std::string> UIIdentifier::Get(const std::string& key) const {
  auto it = _params.find(key);
  if (it == _params.end()) return std::nullopt;
  return it->second;
}

void UIIdentifier::OnAfterDeserialize() {
  _params.clear();
  // Three names with two values give two parameters.
  const size_t n = std::min(_pNames.size(), _pValues.size());
  for (size_t i = 0; i < n; ++i) _params.emplace(_pNames[i], _pValues[i]);
}

void UIIdentifier::OnBeforeSerialize() {
  _pNames.clear();
  _pValues.clear();
  // The map iterates in name order, so the lists come back sorted by name, without repeated names.
  for (const auto& [name, value] : _params) {
    _pNames.push_back(name);
    _pValues.push_back(value);
  }
}

void UIIdentifier::CopyFrom(const UIIdentifier& other) {
  // Only logs; the copy below goes ahead in either case.
  if (!engine::Engine::Current().app().isEditor) CDebug::LogError("set_id only can be called in editorMode");
  _identifier = other._identifier;
  _pNames = other._pNames;
  _pValues = other._pValues;
  // Only the lists were copied, so the map has to be rebuilt from them.
  OnAfterDeserialize();
}

void UICollections::OnAfterDeserialize() {
  // Filled as a local and moved in at the end, so a repeated key throws with the previous map
  // still intact.
  std::map<std::string, engine::Ref<engine::GameObject>> map;
  for (const UIReference& reference : _references) {
    if (!map.emplace(reference._key, reference._target).second)
      throw std::invalid_argument("dupliate key:" + reference._key);
  }
  _referenceMap = std::move(map);
}

engine::GameObject* UICollections::Get(const std::string& key) const {
  auto it = _referenceMap.find(key);
  if (it == _referenceMap.end()) {
    engine::Debug::LogError(gameObject()->name() + ",UICollections not contains :" + key);
    return nullptr;
  }
  // Gives null without a log entry for a destroyed object, whereas Target logs that case too.
  return it->second.get();
}

engine::GameObject* UICollections::Target(const std::string& key) const {
  auto it = _referenceMap.find(key);
  if (it == _referenceMap.end()) {
    engine::Debug::LogError(gameObject()->name() + ",UICollections not contains :" + key);
    return nullptr;
  }
  if (!it->second) {
    engine::Debug::LogError("Missing reference :" + key);
    return nullptr;
  }
  return it->second.get();
}

}  // namespace qv
