// Designer tags for UI objects: UIIdentifier gives an object an identifier and named text
// parameters and announces every identified object to a script hook when it is created;
// UICollections gives an object a table of named references to other objects. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "services/queue/callback.h"

namespace qv {

class UIIdentifier : public engine::Behaviour, public engine::SerializationCallbackReceiver {
 public:
  // Called for every identifier at its creation (per engine).
  static Callback<void(UIIdentifier*)>& onLoaded();

  std::string _identifier;
  // Stored parameter names and values, at the same indices.
  std::vector<std::string> _pNames;
  std::vector<std::string> _pValues;

  const std::string& ID() const { return _identifier; }
  // The value of the parameter, or none.
  std::optional<std::string> Get(const std::string& key) const;
  bool Contains(const std::string& key) const { return _params.contains(key); }
  int paramsCount() const { return static_cast<int>(_params.size()); }
  // Copies the identifier and the parameters (an editor operation: logged when the game runs).
  void CopyFrom(const UIIdentifier& other);
  // Rebuilds the parameters from the stored lists. Names must be unique and the lists equally
  // long: a list longer than the other has its extra entries ignored; a repeated name keeps
  // its first value.
  void OnAfterDeserialize() override;
  // Refills the stored lists from the parameters.
  void OnBeforeSerialize() override;

  void Awake() override;

 private:
  std::map<std::string, std::string> _params;
};

class UICollections : public engine::Behaviour, public engine::SerializationCallbackReceiver {
 public:
  struct UIReference {
    std::string _key;
    engine::Ref<engine::GameObject> _target;
    const std::string& key() const { return _key; }
    engine::GameObject* gameObject() const { return _target.get(); }
    bool isAlive() const { return static_cast<bool>(_target); }
  };

  std::vector<UIReference> _references;

  int Count() const { return static_cast<int>(_referenceMap.size()); }
  // The mapped object; an unknown key is logged and gives none.
  engine::GameObject* Get(const std::string& key) const;
  // The mapped object's component of type T; unknown keys and missing objects are logged.
  template <class T>
  T* GetComponent(const std::string& key) const {
    engine::GameObject* target = Target(key);
    return target != nullptr ? target->GetComponent<T>() : nullptr;
  }
  // Rebuilds the map; a repeated key throws std::invalid_argument "dupliate key:" + key.
  void OnAfterDeserialize() override;

 private:
  engine::GameObject* Target(const std::string& key) const;
  std::map<std::string, engine::Ref<engine::GameObject>> _referenceMap;
};

}  // namespace qv
