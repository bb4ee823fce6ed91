/*
 * Keeps, per scene name, a list of objects and at most one UI scene, and switches them together.
 * SceneConnectionObject adds its entries in Awake and removes them in OnDestroy; a scene jump then
 * calls SetSceneConnectionsActive, which handles the objects first, then the UI scene's object,
 * then the listener, then the page event.
 */
#include "ui/framework/scene_connection.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"

namespace qv {

namespace {

struct SharedConnection {
  explicit SharedConnection(engine::Engine&) {}
  std::shared_ptr<SceneConnection> instance = std::make_shared<SceneConnection>();
};

}  // namespace

const std::shared_ptr<SceneConnection>& SceneConnection::INSTANCE() {
  return engine::Engine::Current().Module<SharedConnection>().instance;
}

void SceneConnection::RegisterConnection(const std::string& sceneName, engine::GameObject* object, UIScene* uiScene) {
  if (sceneName.empty() || object == nullptr) return;
  // An object registered twice is listed twice, and one unregistration removes both entries.
  _sceneConnections[sceneName].emplace_back(object);
  if (uiScene != nullptr) _sceneUIList[sceneName] = uiScene;
}

void SceneConnection::UnRegisterConnection(const std::string& sceneName, engine::GameObject* object) {
  if (sceneName.empty() || object == nullptr) return;
  auto it = _sceneConnections.find(sceneName);
  if (it == _sceneConnections.end()) return;
  std::erase_if(it->second, [object](const engine::Ref<engine::GameObject>& o) { return o.get() == object; });
  _sceneUIList.erase(sceneName);
}

void SceneConnection::SetSceneConnectionsActive(const std::string& sceneName, bool active) {
  auto it = _sceneConnections.find(sceneName);
  if (it == _sceneConnections.end()) return;
  // Activation runs other code, which may change the lists: work from copies.
  const std::vector<engine::Ref<engine::GameObject>> objects = it->second;
  for (const auto& object : objects)
    if (object) object->SetActive(active);
  UIScene* uiScene = nullptr;
  engine::Ref<UIPage> page;
  if (auto ui = _sceneUIList.find(sceneName); ui != _sceneUIList.end() && ui->second) {
    uiScene = ui->second.get();
    uiScene->gameObject()->SetActive(active);
    // Read after the UI scene's object was switched and before the listener runs, so the event
    // below goes to the page current at this moment, even when the listener changes pages.
    page = uiScene->GetCurPage(0);
  }
  if (onSceneConnectActive) {
    // Runs from a copy, so that the listener may replace itself or call Clear while it runs.
    const ConnectActive listener = onSceneConnectActive;
    listener(sceneName, uiScene, active);
  }
  if (page) page->FireUIEvent(active ? UIAssembly::UIEventType::OnShowEnd : UIAssembly::UIEventType::OnHideEnd);
}

void SceneConnection::Clear() {
  _sceneConnections.clear();
  _sceneUIList.clear();
  onSceneConnectActive = nullptr;
}

void SceneConnectionObject::Awake() {
  SceneConnection::INSTANCE()->RegisterConnection(sceneName, gameObject(), uiScene.get());
}

void SceneConnectionObject::OnDestroy() { SceneConnection::INSTANCE()->UnRegisterConnection(sceneName, gameObject()); }

}  // namespace qv
