// The Engine's scenes: scene handles, the build's scene list, loads and unloads at the end of
// the frame, and scenes built from JSON documents.
#include "engine/core/engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/object_document.h"
#include "engine/core/scene_builder.h"

namespace engine {

// --- Scene handle ------------------------------------------------------------------------------

bool Scene::IsValid() const { return Engine::Current().FindScene(handle) != nullptr; }
// Returns a reference, so a scene that is gone needs a static empty string to refer to. Otherwise
// the reference is into the engine's scene record and ends with it.
const std::string& Scene::name() const {
  static const std::string empty;
  auto* s = Engine::Current().FindScene(handle);
  return s ? s->name : empty;
}
// -1 stands both for a scene that is gone and for one loaded from JSON text, which has no build
// index.
int Scene::buildIndex() const {
  auto* s = Engine::Current().FindScene(handle);
  return s ? s->buildIndex : -1;
}
bool Scene::isLoaded() const {
  auto* s = Engine::Current().FindScene(handle);
  return s && s->loaded;
}
int Scene::rootCount() const {
  auto* s = Engine::Current().FindScene(handle);
  return s ? static_cast<int>(s->roots.size()) : 0;
}
// Returns a copy, so the caller may destroy or reparent roots while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  auto* s = Engine::Current().FindScene(handle);
  return s ? s->roots : std::vector<GameObject*>{};
}

// --- scenes ------------------------------------------------------------------------------------

Engine::SceneData* Engine::FindScene(int handle) {
  // Null once the scene is unloaded. Handles come from a counter, so an old handle does not find a
  // newer scene.
  for (auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

const Engine::SceneData* Engine::FindScene(int handle) const {
  for (const auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

// The scene counts as loaded at once, before any object is in it. LoadDocument keeps only the
// handle, not the reference, while it builds.
Engine::SceneData& Engine::NewScene(std::string name, int buildIndex) {
  scenes_.push_back(SceneData{next_scene_handle_++, std::move(name), buildIndex, true, {}});
  return scenes_.back();
}

// The object takes the handle even if no such scene exists; it is then listed nowhere.
void Engine::AddRoot(GameObject* go, int sceneHandle) {
  go->scene_handle_ = sceneHandle;
  if (auto* s = FindScene(sceneHandle)) s->roots.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
  if (auto* s = FindScene(go->scene_handle_)) std::erase(s->roots, go);
}

// The first match wins when two entries share a name.
int Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_scenes_.size(); ++i)
    if (build_scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Also deferred: the scene appears at the end of a frame, not on return. The operation is dropped,
// so a refusal shows only in the log.
void Engine::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }
void Engine::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError("scene \"" + std::string(name) + "\" is not in the build's scene list");
    return nullptr;
  }
  return LoadSceneAsync(index, mode);
}

// Checks the index and queues; the file is not opened until PerformLoad. Requests are not merged,
// so asking twice in Additive mode loads the scene twice.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_scenes_.size())) {
    Debug::LogError("scene index " + std::to_string(buildIndex) + " is not in the build's scene list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_loads_.push_back({buildIndex, mode, op});
  return op;
}

// Null for a scene that is gone and for the keep scene, which is not unloaded this way. A repeated
// request in the same frame gets the operation already waiting.
std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(Scene scene) {
  auto* s = FindScene(scene.handle);
  if (s == nullptr || !s->loaded || scene.handle == keep_scene_) return nullptr;
  for (auto& u : pending_unloads_)
    if (u.handle == scene.handle) return u.op;
  auto op = std::make_shared<AsyncOperation>();
  pending_unloads_.push_back({scene.handle, op});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(std::string_view name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

// Leaves out the keep scene. A Single load unloads exactly this list, which is how objects in the
// keep scene outlive it.
std::vector<Scene> Engine::loadedScenes() const {
  std::vector<Scene> out;
  for (const auto& s : scenes_)
    if (s.loaded && s.handle != keep_scene_) out.push_back(Scene{s.handle});
  return out;
}

Scene Engine::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s.loaded && s.handle != keep_scene_ && s.name == name) return Scene{s.handle};
  return Scene{};
}

// The keep scene cannot become the active one.
bool Engine::SetActiveScene(Scene scene) {
  auto* s = FindScene(scene.handle);
  if (s == nullptr || scene.handle == keep_scene_) return false;
  active_scene_ = scene.handle;
  return true;
}

void Engine::UnloadNow(int handle) {
  auto* s = FindScene(handle);
  if (s == nullptr) return;
  // A copy, because DestroyObjectNow takes each root out of the scene's own list. A hook may
  // destroy other roots on the way, hence the check on each.
  auto roots = s->roots;
  for (GameObject* go : roots)
    if (!go->destroyed() && !go->destroying_) DestroyObjectNow(*go);
  // The record goes only after the objects, so their hooks can still look the scene up.
  std::erase_if(scenes_, [handle](const SceneData& d) { return d.handle == handle; });
  if (active_scene_ == handle) {
    auto loaded = loadedScenes();
    // Falls back to the first scene still loaded, or to 0, which makes LoadDocument activate the
    // next scene whatever its mode.
    active_scene_ = loaded.empty() ? 0 : loaded.front().handle;
  }
}

// The operation finishes on failure too, so waiting code is not left hanging; finished does not
// mean loaded.
void Engine::PerformLoad(const PendingLoad& load) {
  const BuildScene& entry = build_scenes_[static_cast<size_t>(load.buildIndex)];
  std::ifstream in(entry.path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty file gets past this and is refused as an
  // invalid document.
  if (!in) {
    Debug::LogError("cannot read scene \"" + entry.name + "\" from " + entry.path);
  } else {
    LoadDocument(entry.name, load.buildIndex, text.str(), load.mode);
  }
  if (load.op) load.op->Finish();
}

Scene Engine::LoadSceneFromJson(const std::string& name, const std::string& jsonText, LoadSceneMode mode) {
  return LoadDocument(name, -1, jsonText, mode);
}

Scene Engine::LoadDocument(const std::string& name, int buildIndex, const std::string& jsonText, LoadSceneMode mode) {
  // With exceptions turned off, bad JSON gives a discarded value, which is tested next.
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("scene \"" + name + "\" is not a valid scene document");
    return Scene{};
  }
  // Checked whole before anything changes, so a refused scene leaves the loaded ones alone.
  if (const std::string problem = CheckSceneDocument(doc); !problem.empty()) {
    Debug::LogError("scene \"" + name + "\" refused: " + problem);
    return Scene{};
  }
  // The old scenes go before the new one gets its record, so this loop cannot unload the scene
  // being loaded.
  if (mode == LoadSceneMode::Single) {
    for (const Scene& s : loadedScenes()) UnloadNow(s.handle);
  }
  int handle = NewScene(name, buildIndex).handle;
  // An additive load leaves the active scene alone unless there is none.
  if (mode == LoadSceneMode::Single || active_scene_ == 0) active_scene_ = handle;
  SceneBuilder builder(*this);
  // A document without objects is valid and gives an empty scene.
  if (doc.contains("objects"))
    for (const auto& obj : doc["objects"]) builder.Build(obj, nullptr, handle);
  // Called once, after all the roots are built.
  builder.Finish();
  return Scene{handle};
}

}  // namespace engine
