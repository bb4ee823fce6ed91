/*
 * Maps asset paths to live UI units and fills the map through loaders installed at run time. Load
 * calls the synchronous loader and attaches the result before returning; LoadAsync starts
 * LoadRoutine on the host object and hands back a request that completes later. Overlapping
 * asynchronous loads of a path meet in the pending table, where the first one calls the loader and
 * the others wait for it. Both ways map the unit first, then name it and attach it to the current
 * scene or canvas. The state belongs to the current engine and is emptied of units and loaders
 * when the live host is destroyed.
 */
#include "ui/framework/ui_assembly_cache.h"

#include <any>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene_singleton.h"
#include "engine/ui/canvas/canvas.h"
#include "services/logging/qv_debug.h"
#include "services/perf/game_perf.h"
#include "ui/framework/ui_action_op.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace qv {

namespace {

constexpr const char* kNoLoader = "An custom loader should be set for UIManager in runtime";

struct CacheState {
  explicit CacheState(engine::Engine&) {}
  // A Ref here turns null when its unit is destroyed; Get removes such an entry the next time the
  // path is asked for.
  std::unordered_map<std::string, engine::Ref<UIAssembly>> assemblies;
  // Asynchronous loads still waiting for their loader, by path: a second load of the path waits
  // for the same loader call instead of making a second instance that the map would orphan.
  std::unordered_map<std::string, std::shared_ptr<UIActionOp>> pending;
  UIAssemblyCache::CustomLoaderFn customLoader;
  UIAssemblyCache::AsyncLoaderFn asyncLoader;
  UIAssemblyLoadMode loadMode = UIAssemblyLoadMode::Direct;
  engine::Ref<engine::Canvas> currentCanvas;
};
CacheState& State() { return engine::Engine::Current().Module<CacheState>(); }

void CheckPath(const std::string& path) {
  if (path.empty()) throw std::invalid_argument("Page name can not be null!");
}

// "ui/pages/ShopPage.prefab" -> "ShopPage".
std::string FileNameWithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Just the last extension is cut: "ui/shop.v2.prefab" gives "shop.v2". A dot in first place is
  // kept, so ".prefab" stays whole instead of becoming empty.
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The unit a load operation completed with, whichever object form the loader gave.
UIAssembly* AssemblyOf(const std::any& value) {
  // any_cast matches the exact stored type, so a unit stored as engine::Object* is not found as
  // UIAssembly* and each form needs its own test. The pointer form returns null on a mismatch
  // instead of throwing, and an empty value falls through to the end.
  if (const auto* unit = std::any_cast<UIAssembly*>(&value)) return *unit;
  if (const auto* object = std::any_cast<engine::Object*>(&value)) return dynamic_cast<UIAssembly*>(*object);
  if (const auto* go = std::any_cast<engine::GameObject*>(&value))
    return *go ? (*go)->GetComponent<UIAssembly>() : nullptr;
  return nullptr;
}

void NameAndAttach(UIAssembly* unit, const std::string& path) {
  unit->gameObject()->set_name(FileNameWithoutExtension(path));
  UIAssemblyCache::AttachUIToCurrentScene(unit);
}

}  // namespace

UIAssemblyCache* UIAssemblyCache::INSTANCE() { return engine::SceneSingleton<UIAssemblyCache>::Get("UIManager"); }

void UIAssemblyCache::Awake() {
  engine::SceneSingleton<UIAssemblyCache>::Set(this);
  gameObject()->engine().DontDestroyOnLoad(gameObject());
}

void UIAssemblyCache::OnDestroy() {
  // A second host being destroyed must not wipe the state that the live one still uses.
  if (engine::SceneSingleton<UIAssemblyCache>::Live() != this) return;
  engine::SceneSingleton<UIAssemblyCache>::Release(this);
  CacheState& state = State();
  state.assemblies.clear();
  state.pending.clear();
  state.customLoader = nullptr;
  state.asyncLoader = nullptr;
}

engine::Canvas* UIAssemblyCache::CurrentCanvas() {
  CacheState& state = State();
  if (engine::Canvas* canvas = state.currentCanvas.get()) return canvas;
  // A failed search is not remembered as an answer: the Ref stays null and the next call searches
  // again, as it does after the canvas is destroyed.
  state.currentCanvas = engine::Engine::Current().FindObjectOfType<engine::Canvas>(false);
  return state.currentCanvas.get();
}

UIAssembly* UIAssemblyCache::Get(const std::string& path) {
  CheckPath(path);
  auto& assemblies = State().assemblies;
  auto it = assemblies.find(path);
  if (it == assemblies.end()) return nullptr;
  if (UIAssembly* unit = it->second.get()) return unit;
  assemblies.erase(it);
  return nullptr;
}

void UIAssemblyCache::AddToCache(const std::string& path, UIAssembly* assembly) {
  CheckPath(path);
  // Replaces an earlier mapping without destroying the unit it held. A null unit is stored as
  // well, but Get treats it as absent and erases it.
  State().assemblies[path] = assembly;
}

UIAssembly* UIAssemblyCache::LoadWithCustom(const std::string& path) {
  // Calls a copy, so a loader that installs another one while it runs does not replace the
  // callback being executed.
  const CustomLoaderFn loader = State().customLoader;
  if (!loader) throw std::logic_error(kNoLoader);
  return loader(path);
}

void UIAssemblyCache::AttachUIToCurrentScene(UIAssembly* assembly) {
  if (assembly == nullptr) return;
  // The scene takes precedence over the canvas; with neither, the unit stays where the loader put
  // it.
  if (UIScene* scene = UISceneManager::Current()) {
    scene->AddUI(assembly);
  } else if (engine::Canvas* canvas = CurrentCanvas()) {
    assembly->transform()->SetParent(canvas->transform(), false);
  }
}

UIAssembly* UIAssemblyCache::Load(const std::string& path) {
  if (UIAssembly* unit = Get(path)) return unit;
  QVDebug::Log("Load UI At [" + path + "]");
  UIAssembly* unit = nullptr;
  {
    // The inner block limits the probe to the loader call, leaving mapping and attaching out of
    // the measurement. For "ui/pages/ShopPage.prefab" it is named "UIALD_ShopPage".
    GamePerfScope probe("UIALD_" + FileNameWithoutExtension(path));
    unit = LoadWithCustom(path);
  }
  // Nothing is mapped on failure, so the next Load of the path calls the loader again.
  if (unit == nullptr) return nullptr;
  // Mapped before attaching, so code that runs during the attachment and asks for this path gets
  // this unit instead of starting another load.
  AddToCache(path, unit);
  NameAndAttach(unit, path);
  return unit;
}

std::shared_ptr<AsyncAction> UIAssemblyCache::LoadAsync(const std::string& path) {
  UIScene* scene = UISceneManager::Current();
  return LoadAsync(path, scene != nullptr ? scene->transform() : nullptr);
}

std::shared_ptr<AsyncAction> UIAssemblyCache::LoadAsync(const std::string& path, engine::Transform* parent) {
  QVDebug::Log("Load UI Async At [" + path + "]");
  const double start = engine::Engine::Current().realtimeSinceStartup();
  auto request = std::make_shared<AsyncAction>();
  INSTANCE()->StartCoroutine(LoadRoutine(path, engine::Ref<engine::Transform>(parent), request, start));
  return request;
}

engine::Routine UIAssemblyCache::LoadRoutine(std::string path, engine::Ref<engine::Transform> parent,
                                             std::shared_ptr<AsyncAction> request, double startTime) {
  // Capturing path and request by reference works because both are by-value parameters kept in the
  // coroutine frame, which outlives each use of this lambda.
  const auto finish = [&path, &request, startTime](UIAssembly* unit) {
    const double cost = engine::Engine::Current().realtimeSinceStartup() - startTime;
    QVDebug::Log("Load UI [" + path + "] Cost Time: " + std::to_string(cost));
    request->Complete(unit);
  };
  CacheState& state = State();
  // The empty test comes first because Get throws on an empty path. A path already mapped or
  // pending is still served when no asynchronous loader is installed.
  if (path.empty() || (!state.asyncLoader && !state.pending.contains(path) && Get(path) == nullptr)) {
    QVDebug::LogError(kNoLoader);
    request->Complete(static_cast<UIAssembly*>(nullptr));
    co_return;
  }
  if (Get(path) != nullptr) {
    finish(Get(path));
    co_return;
  }
  // The operation is copied out of the table because the first load erases its entry before waking
  // the waiters. A joining request's own parent is not used.
  if (auto it = state.pending.find(path); it != state.pending.end()) {
    // The first load of the path names, maps and attaches the unit; this one reports it.
    const std::shared_ptr<UIActionOp> attached = it->second;
    while (attached->keepWaiting()) co_await engine::NextFrame{};
    finish(Get(path));
    co_return;
  }
  auto attached = std::make_shared<UIActionOp>();
  // Set to waiting before it enters the table, so a load that joins finds it closed. It opens
  // after the unit is attached, whereas `op` below opens as soon as the loader has answered.
  attached->Wait();
  state.pending[path] = attached;
  auto op = std::make_shared<UIActionOp>();
  op->Wait();
  // Shared with the completion callback, which may outlive this routine; the Ref inside turns null
  // if the unit is destroyed before it is attached.
  auto unit = std::make_shared<engine::Ref<UIAssembly>>();
  auto loadOp = std::make_shared<AsyncAction>();
  // Registered before the loader is called, because the loader may complete the operation at once.
  loadOp->OnCompleted(Callback<void(AsyncAction&)>([path, op, unit](AsyncAction& done) {
    UIAssembly* loaded = AssemblyOf(done.value());
    if (loaded == nullptr) {
      QVDebug::LogError("Load UI Failed: [" + path + "]");
    } else {
      AddToCache(path, loaded);
    }
    *unit = loaded;
    // Pulsed on failure too; otherwise this routine and the loads joined to it would wait for
    // ever.
    op->Pulse();
  }));
  // The path is neither mapped nor pending here, so the first check has ensured that a loader is
  // installed. The copy lets that loader be replaced during its own call.
  const AsyncLoaderFn loader = state.asyncLoader;
  loader(path, loadOp, parent.get());
  while (op->keepWaiting()) co_await engine::NextFrame{};
  // Waits one more frame even when the loader answered at once, so naming and attaching happen
  // outside the loader's own call.
  co_await engine::NextFrame{};
  if (UIAssembly* loaded = unit->get()) NameAndAttach(loaded, path);
  // Erased before anyone is told, so a callback that retries a failed path starts a new loader
  // call instead of joining this finished one.
  State().pending.erase(path);
  attached->Pulse();
  // Reports what the map holds now, which is none if the load failed or the unit has since been
  // destroyed.
  finish(Get(path));
}

void UIAssemblyCache::set_CustomLoader(CustomLoaderFn loader) { State().customLoader = std::move(loader); }

void UIAssemblyCache::set_AsyncLoader(AsyncLoaderFn loader) { State().asyncLoader = std::move(loader); }

UIAssemblyLoadMode UIAssemblyCache::LoadMode() { return State().loadMode; }

void UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode mode) { State().loadMode = mode; }

}  // namespace qv
