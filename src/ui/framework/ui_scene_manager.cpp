/*
 * Holds one Registry per engine and routes scene lookups, switches and hide requests through it.
 * Scenes enter by RegisterScene, either called directly or from the search in Current, and
 * SetActiveScene then picks one of them by name and remembers the name of the one it replaces. The
 * hide calls share AnyScene, which tries the current scene before the registered ones. The
 * references held here read as null once a scene is destroyed, so lookups test them as well as the
 * name.
 */
#include "ui/framework/ui_scene_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_scene.h"

namespace qv {

namespace {

struct Registry {
  explicit Registry(engine::Engine&) {}
  // Registration order matters to the walks, so a vector of (name, scene).
  std::vector<std::pair<std::string, engine::Ref<UIScene>>> scenes;
  std::string lastSceneName;
  engine::Ref<UIScene> current;

  auto Find(const std::string& name) {
    return std::find_if(scenes.begin(), scenes.end(), [&name](const auto& entry) { return entry.first == name; });
  }
};
Registry& State() { return engine::Engine::Current().Module<Registry>(); }

template <class F>
bool AnyScene(F&& hide) {
  // Current() may search memory and register scenes first, so the Scenes() call below already sees
  // what it found. The current scene, while registered, is asked again in its turn when this first
  // attempt gives false.
  if (UIScene* current = UISceneManager::Current(); current != nullptr && hide(*current)) return true;
  for (UIScene* scene : UISceneManager::Scenes())
    if (hide(*scene)) return true;
  return false;
}

}  // namespace

UIScene* UISceneManager::Current() {
  Registry& state = State();
  // A scene that was destroyed while current reads as null here, which starts a new search just as
  // if none had been set.
  if (UIScene* current = state.current.get()) return current;
  for (UIScene* scene : engine::Engine::Current().FindObjectsOfType<UIScene>(true)) {
    RegisterScene(scene);
    // Registration has to come first because SetActiveScene throws for an unknown name. If A and
    // then B are found active, B ends up current and A becomes the last scene.
    if (scene->gameObject()->activeInHierarchy()) SetActiveScene(scene->gameObject()->name());
  }
  return state.current.get();
}

void UISceneManager::RegisterScene(UIScene* scene) {
  const std::string& name = scene->gameObject()->name();
  QVDebug::Log("RegisterScene: " + name);
  Registry& state = State();
  if (auto it = state.Find(name); it != state.scenes.end()) {
    // Replacing in place keeps the name's position, so a reloaded scene is walked where the
    // earlier one was.
    it->second = scene;
  } else {
    state.scenes.emplace_back(name, scene);
  }
}

void UISceneManager::UnregisterScene(UIScene* scene) {
  const std::string& name = scene->gameObject()->name();
  QVDebug::Log("UnRegisterScene: " + name);
  Registry& state = State();
  // A destroyed entry reads as null: it is this scene's own, already gone.
  if (auto it = state.Find(name); it != state.scenes.end() && (it->second.get() == scene || !it->second))
    state.scenes.erase(it);
}

void UISceneManager::SetActiveScene(const std::string& name) {
  Registry& state = State();
  auto it = state.Find(name);
  if (it == state.scenes.end() || !it->second) {
    throw std::invalid_argument("Unexist scene:" + name + ",scenecount = " + std::to_string(state.scenes.size()));
  }
  // The test above throws before this point, so a failed switch leaves both the current and the
  // last scene unchanged.
  if (UIScene* current = state.current.get()) state.lastSceneName = current->gameObject()->name();
  state.current = it->second;
}

void UISceneManager::SetLastSceneActive(bool isActive) {
  Registry& state = State();
  if (state.lastSceneName.empty()) return;
  if (auto it = state.Find(state.lastSceneName); it != state.scenes.end() && it->second)
    it->second->gameObject()->SetActive(isActive);
}

UIScene* UISceneManager::GetScene(const std::string& name) {
  Registry& state = State();
  auto it = state.Find(name);
  if (it == state.scenes.end())
    throw std::out_of_range("The given key '" + name + "' was not present in the dictionary.");
  // Null when the name is still registered but its scene has been destroyed.
  return it->second.get();
}

std::vector<UIScene*> UISceneManager::Scenes() {
  // Callers walk this separate vector, so a scene that registers or unregisters during the walk
  // does not disturb the iteration.
  std::vector<UIScene*> live;
  for (const auto& [name, scene] : State().scenes)
    if (UIScene* s = scene.get()) live.push_back(s);
  return live;
}

void UISceneManager::RemoveSceneAssembly(UIAssembly* unit, bool ignoreCurrent) {
  if (unit == nullptr) return;
  // Reads the stored reference instead of calling Current(), so a removal never starts a search or
  // changes the current scene.
  UIScene* current = State().current.get();
  for (UIScene* scene : Scenes()) {
    if (ignoreCurrent && scene == current) continue;
    scene->RemoveUIAssembly(unit->gameObject()->name(), false);
  }
}

bool UISceneManager::HidePage(const std::string& url, bool popStack) {
  return AnyScene([&](UIScene& scene) { return scene.HidePage(url, popStack); });
}

bool UISceneManager::HideUIAssembly(const std::string& url) {
  return AnyScene([&](UIScene& scene) { return scene.HideUIAssembly(url); });
}

}  // namespace qv
