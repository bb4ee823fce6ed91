// SceneConnection links scene objects, and a UI scene, to an engine scene name, so that a scene
// jump can switch the objects of a kept scene off and those of a returning scene on again. The
// shared instance lives with the engine; scripts may make others. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/queue/callback.h"

namespace engine {
class GameObject;
}

namespace qv {

class UIScene;

class SceneConnection {
 public:
  // Told of every switch: the scene name, its UI scene (or null) and the new state.
  using ConnectActive = Callback<void(const std::string&, UIScene*, bool)>;

  // The shared instance, made on first use.
  static const std::shared_ptr<SceneConnection>& INSTANCE();

  // Adds `object` to the scene's list; a given `uiScene` becomes the scene's UI scene. Nothing
  // for an empty name or no object.
  void RegisterConnection(const std::string& sceneName, engine::GameObject* object, UIScene* uiScene = nullptr);
  // Removes every occurrence of `object` and the scene's UI scene.
  void UnRegisterConnection(const std::string& sceneName, engine::GameObject* object);
  // Gives every listed object, and the UI scene's object, that active state; tells the listener,
  // then fires the UI scene's current level-0 page's OnShowEnd (or OnHideEnd) event without
  // showing or hiding the page. Nothing for an unregistered name.
  void SetSceneConnectionsActive(const std::string& sceneName, bool active);
  // Empties both maps and drops the listener.
  void Clear();

  ConnectActive onSceneConnectActive;

 private:
  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> _sceneConnections;
  std::map<std::string, engine::Ref<UIScene>, std::less<>> _sceneUIList;
};

// Registers its object (and its UI scene) under `sceneName` at creation, and unregisters it
// when destroyed.
class SceneConnectionObject : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

  std::string sceneName;
  engine::Ref<UIScene> uiScene;
};

}  // namespace qv
