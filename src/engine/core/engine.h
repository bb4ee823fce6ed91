// The player: owns the scene objects, scenes, clocks and routines of one running game, and runs
// its frames. Tests make a fresh Engine per test on a manual clock; the client program makes one
// on the real clock. Exactly one Engine exists at a time; it is reached through Engine::Current().
// Main thread only, except IsMainThread().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/gameobject.h"
#include "engine/core/routine.h"

namespace engine {

class Template;

// How the device reaches the internet, if at all.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the installed application and the device, set by the host program.
struct AppInfo {
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string temporaryCachePath;
  std::string dataPath;
  std::string identifier = "com.quorvan.client";
  std::string version = "1.0.0";
  std::string platform = "Android";
  std::string deviceModel = "Headless";
  std::string deviceUniqueIdentifier = "headless-device";
  std::string operatingSystem = "Android OS 13 / API-33";
  int systemMemorySize = 4096;           // megabytes
  std::string systemLanguage = "en_US";  // locale tag of the device's language, e.g. "zh_CN"
  bool isEditor = false;
  int screenWidth = 1280;  // pixels of the frame the engine renders
  int screenHeight = 720;
  // Tests switch it to see offline behaviour.
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

// One entry of the build's scene list: its name and the JSON file it is built from.
struct BuildScene {
  std::string name;
  std::string path;
};

enum class LoadSceneMode { Single, Additive };

// A handle to a scene of the current engine; an invalid handle has handle 0.
struct Scene {
  int handle = 0;
  bool IsValid() const;
  const std::string& name() const;
  int buildIndex() const;
  bool isLoaded() const;
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(Scene a, Scene b) { return a.handle == b.handle; }
};

struct EngineOptions {
  AppInfo app;
  std::vector<BuildScene> scenes;
  // Null: a manual clock owned by the engine (what tests want).
  std::unique_ptr<Clock> clock;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // --- frames -------------------------------------------------------------------------------
  // One frame: time, Start of new components, Update, routines, pumps, LateUpdate, end of frame
  // (end-of-frame routines, deferred destroys, scene loads and unloads).
  void Tick();
  // Tests: advance the manual clock by `seconds`, then run one frame.
  void Step(double seconds = 1.0 / 60.0);
  void StepFrames(int frames, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) Step(seconds);
  }
  // Null when the engine runs on another clock.
  ManualClock* manualClock() const { return manual_clock_; }
  const Clock& clock() const { return *clock_; }

  // Work pumped once per frame after the routines (web requests, loaders). Returns an id.
  int AddPump(std::function<void()> pump);
  void RemovePump(int id);
  // Work run once per frame after LateUpdate, before the end of the frame: what must be ready
  // when the frame would be drawn (canvas layout and meshes). Returns an id.
  int AddPreRender(std::function<void()> work);
  void RemovePreRender(int id);
  // Work run at the start of every frame, after the clocks advance and before Start and Update:
  // what the frame's components read as given (the input of the frame). Returns an id.
  int AddFrameStart(std::function<void()> work);
  void RemoveFrameStart(int id);

  // Per-engine state of an engine module, made on first use and destroyed with the engine.
  // A look-up is one index into a table: services reach their slots on every call.
  template <class T>
  T& Module() {
    const size_t id = ModuleId<T>();
    if (id < module_slots_.size() && module_slots_[id] != nullptr) return *static_cast<T*>(module_slots_[id]);
    auto holder = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
    T& ref = *static_cast<T*>(holder.get());
    if (id >= module_slots_.size()) module_slots_.resize(id + 1, nullptr);
    module_slots_[id] = &ref;
    module_order_.emplace_back(id, std::move(holder));
    return ref;
  }

  // --- clocks -------------------------------------------------------------------------------
  double time() const { return time_; }
  double deltaTime() const { return delta_time_; }
  double unscaledTime() const { return unscaled_time_; }
  double unscaledDeltaTime() const { return unscaled_delta_; }
  double realtimeSinceStartup() const { return clock_->RealSeconds(); }
  int frameCount() const { return frame_; }
  double timeScale() const { return time_scale_; }
  void set_timeScale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }
  int64_t UtcNowMilliseconds() const { return clock_->UtcMilliseconds(); }
  // Milliseconds since the device booted, as a wrapping 32-bit value.
  int32_t TickCount() const;

  // --- application --------------------------------------------------------------------------
  const AppInfo& app() const { return app_; }
  AppInfo& mutable_app() { return app_; }
  bool isPlaying() const { return playing_; }
  bool IsMainThread() const;
  int mainThreadId() const { return main_thread_id_; }
  void SetApplicationFocus(bool focus);
  void SetApplicationPause(bool pause);
  // Delivers OnApplicationQuit to every component and stops playing.
  void Quit();
  // The device's low-memory notification: listeners run on the main thread when it is raised.
  int AddLowMemoryListener(std::function<void()> listener);
  void RemoveLowMemoryListener(int id);
  void RaiseLowMemory();
  // The memory counters of the process, in bytes: allocated and reserved but unused. Tests may
  // pin them; otherwise they come from the allocator.
  int64_t totalAllocatedMemory() const;
  int64_t totalUnusedReservedMemory() const;
  void SetMemoryCounters(int64_t allocated, int64_t unusedReserved);
  bool quitRequested() const { return !playing_; }

  // --- objects ------------------------------------------------------------------------------
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the frame.
  void Destroy(Object* object);
  // Destroys at once: hooks run and every Ref reads null before this returns.
  void DestroyImmediate(Object* object);
  // How many assets (bundles among them) have been destroyed so far: caches of answers that
  // depend on loaded assets stay valid while it is unchanged.
  uint64_t assetsDestroyed() const { return assets_destroyed_; }
  void DontDestroyOnLoad(GameObject* object);
  // Builds a copy of a template's object tree (under `parent` when given) and activates it.
  GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);
  // Every live object of the loaded scenes (and of the kept-across-loads scene), oldest first.
  template <class F>
  void ForEachObject(F&& f) const {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (GameObject* go = objects_[i].get(); go && !go->destroyed()) f(go);
  }
  // The first live component of type T in the loaded scenes, optionally also on inactive objects.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : objects_) {
      if (!go || go->destroyed() || go->dormant_) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (T* t = go->template GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
      if (!go || go->destroyed() || go->dormant_) continue;
      if (!includeInactive && !go->activeInHierarchy()) continue;
      go->GetComponents(out);
    }
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  GameObject* FindByName(std::string_view name) const;
  Routine StartRoutine(Behaviour& host, Routine routine) { return scheduler_.Start(host, std::move(routine)); }
  Scheduler& scheduler() { return scheduler_; }

  // --- scenes -------------------------------------------------------------------------------
  const std::vector<BuildScene>& buildScenes() const { return build_scenes_; }
  void SetBuildScenes(std::vector<BuildScene> scenes) { build_scenes_ = std::move(scenes); }
  // Loads at the end of this frame. Unknown scenes log an error and load nothing.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the end of the frame in which its reading is over (sceneLoadFrames) and its
  // activation allowed; the operation is done from then on. Null for unknown scenes.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads at the end of this frame. Null when the scene is not loaded.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // How many frames reading a scene takes before it can be built (1: built at the end of the
  // frame it was asked for); the load's progress climbs to 0.9 meanwhile. Tests slow loads down.
  int sceneLoadFrames() const { return scene_load_frames_; }
  void set_sceneLoadFrames(int frames) { scene_load_frames_ = frames < 1 ? 1 : frames; }
  // Loaded scenes in load order (without the kept-across-loads scene).
  std::vector<Scene> loadedScenes() const;
  int sceneCount() const { return static_cast<int>(loadedScenes().size()); }
  Scene GetSceneByName(std::string_view name) const;
  Scene GetActiveScene() const { return Scene{active_scene_}; }
  bool SetActiveScene(Scene scene);
  // Builds a scene from a JSON document at once (tests and tools); returns it loaded.
  Scene LoadSceneFromJson(const std::string& name, const std::string& jsonText, LoadSceneMode mode);

  // --- events raised by renderer/physics (or tests) ------------------------------------------
  void RaiseBecameVisible(GameObject& target, bool visible);
  void RaiseCollision(GameObject& target, const Collision& c, bool enter);
  void RaiseCollision2D(GameObject& target, const Collision2D& c, bool enter);
  void RaiseTrigger(GameObject& target, Collider& other, bool enter);
  void RaiseTrigger2D(GameObject& target, Collider2D& other, bool enter);

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend struct Scene;
  friend class SceneBuilder;

  struct SceneData {
    int handle;
    std::string name;
    int buildIndex;
    bool loaded;
    std::vector<GameObject*> roots;
  };
  struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    int framesRead = 0;
  };
  struct PendingUnload {
    int handle;
    std::shared_ptr<AsyncOperation> op;
  };

  SceneData* FindScene(int handle);
  const SceneData* FindScene(int handle) const;
  int BuildIndexOf(std::string_view name) const;
  SceneData& NewScene(std::string name, int buildIndex);
  void AddRoot(GameObject* go, int sceneHandle);
  void RemoveRoot(GameObject* go);
  GameObject* NewObject(std::string name, Transform* parent, int sceneHandle, bool dormant);

  // Lifecycle delivery.
  void Attached(Component& c);
  void Activate(GameObject& root);  // ends dormancy of a built tree and delivers its lifecycle
  void PropagateActive(GameObject& go, bool parentActive);
  void DeliverEnable(Component& c);
  void DeliverDisable(Component& c);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void RunStarts();
  void RunUpdates(std::vector<Component*>& list, bool late);
  void ListAdd(std::vector<Component*>& list, Component& c, int& slot);
  void ListRemove(std::vector<Component*>& list, int& slot);
  void EndOfFrame();
  void PerformLoad(const PendingLoad& load);
  Scene LoadDocument(const std::string& name, int buildIndex, const std::string& jsonText, LoadSceneMode mode);
  void UnloadNow(int handle);
  template <class F>
  void ForEachComponent(F&& f);
  void ForEachComponentOf(GameObject& go, const std::function<void(Component&)>& f);

  AppInfo app_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manual_clock_ = nullptr;
  int main_thread_id_;
  bool playing_ = true;

  int frame_ = 0;
  double last_real_ = 0;
  double time_ = 0, delta_time_ = 0, unscaled_time_ = 0, unscaled_delta_ = 0;
  double time_scale_ = 1;
  int64_t boot_offset_ms_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<int> free_slots_;
  std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed, freed at the end of the frame
  std::vector<Ref<Object>> pending_destroy_;
  std::vector<Component*> updaters_;
  std::vector<Component*> late_updaters_;
  int updaters_holes_ = 0;
  int late_updaters_holes_ = 0;
  std::vector<Ref<Component>> pending_start_;

  std::vector<BuildScene> build_scenes_;
  std::vector<SceneData> scenes_;
  int next_scene_handle_ = 1;
  int active_scene_ = 0;
  int keep_scene_ = 0;  // the kept-across-loads scene
  std::vector<PendingLoad> pending_loads_;
  int scene_load_frames_ = 1;
  std::vector<PendingUnload> pending_unloads_;

  Scheduler scheduler_;
  std::vector<std::pair<int, std::function<void()>>> pumps_;
  std::vector<std::pair<int, std::function<void()>>> pre_renders_;
  std::vector<std::pair<int, std::function<void()>>> frame_starts_;
  int next_pump_id_ = 1;
  std::vector<std::pair<int, std::function<void()>>> low_memory_listeners_;
  int next_low_memory_id_ = 1;
  bool memory_pinned_ = false;
  int64_t pinned_allocated_ = 0;
  uint64_t assets_destroyed_ = 0;
  int64_t pinned_unused_ = 0;
  // Module types are numbered once per process; each engine keeps its modules by that number,
  // and in the order they were made (they go in reverse).
  static size_t NextModuleId();
  template <class T>
  static size_t ModuleId() {
    static const size_t id = NextModuleId();
    return id;
  }
  std::vector<void*> module_slots_;
  std::vector<std::pair<size_t, std::shared_ptr<void>>> module_order_;
};

inline void Destroy(Object* o) { Engine::Current().Destroy(o); }
inline void DestroyImmediate(Object* o) { Engine::Current().DestroyImmediate(o); }
inline void DontDestroyOnLoad(GameObject* o) { Engine::Current().DontDestroyOnLoad(o); }

// The usual singleton look-up of a service component: the first live T in the loaded scenes,
// else a new object named `name` carrying a T (made on the main thread only).
template <class T>
T* FindOrCreateComponent(const std::string& name) {
  Engine& e = Engine::Current();
  if (T* found = e.FindObjectOfType<T>(true)) return found;
  return e.CreateGameObject(name)->AddComponent<T>();
}

}  // namespace engine
