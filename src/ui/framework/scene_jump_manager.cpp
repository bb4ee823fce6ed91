/*
 * Runs scene changes as coroutines on a host component that outlives scene loads, over state held
 * per engine: the configurations, the name stack and the loading flag. JumpTo and Back start a
 * routine that calls the two scenes' configurations phase by phase, pauses while the shared
 * SceneJumpOp says so, and gives up on a cancel; only after the last such pause are scenes
 * unloaded and loaded. A jump pushes its target once that is active, whereas a back pops the top
 * name before it loads.
 */
#include "ui/framework/scene_jump_manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"
#include "ui/framework/scene_connection.h"

namespace qv {

namespace {

using engine::AsyncOperation;
using engine::Engine;
using engine::LoadSceneMode;
using OpPtr = std::shared_ptr<SceneJumpOp>;
using ConfigPtr = std::shared_ptr<SceneConfig>;

struct JumpState {
  explicit JumpState(Engine&) {}
  engine::Ref<SceneJumpManager> instance;
  std::map<std::string, ConfigPtr, std::less<>> configs;
  SceneJumpManager::SceneNames stack;
  bool loading = false;
};
JumpState& State() { return Engine::Current().Module<JumpState>(); }

bool Names(const SceneJumpManager::SceneNames& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A scene a jump can reach: in the build's list or loaded already.
bool Reachable(const std::string& name) {
  const auto& scenes = Engine::Current().buildScenes();
  return SceneJumpManager::IsSceneExist(name) ||
         std::any_of(scenes.begin(), scenes.end(), [&](const engine::BuildScene& s) { return s.name == name; });
}

void Progress(const ConfigPtr& config, const OpPtr& op, float progress) {
  // Stored before the callback runs, so that the callback can read the new value from the op.
  op->progress = progress;
  if (config) config->InvokeProgressUpdate(op);
}

double SecondsSince(int64_t startMs) {
  return static_cast<double>(Engine::Current().UtcNowMilliseconds() - startMs) / 1000.0;
}

// Loads with activation held back, reporting 0.2 + 0.7 x the load's progress each frame until
// the scene is read, then lets it activate and waits until it is built.
engine::Routine LoadPhase(std::shared_ptr<AsyncOperation> load, ConfigPtr toConfig, OpPtr op) {
  load->allowSceneActivation = false;
  // The loop ends at 0.9, so the reported values stay below 0.2 + 0.9 x 0.7 = 0.83; a load at 0.5
  // reports 0.55. The next value the configuration hears is 1, after arrival.
  while (load->progress() < 0.9f) {
    Progress(toConfig, op, 0.2f + load->progress() * 0.7f);
    co_await engine::NextFrame{};
  }
  load->allowSceneActivation = true;
  while (!load->isDone()) co_await engine::NextFrame{};
}

}  // namespace

SceneJumpManager* SceneJumpManager::INSTANCE() {
  if (SceneJumpManager* live = State().instance.get()) return live;
  return Engine::Current().CreateGameObject("SceneJumpManager")->AddComponent<SceneJumpManager>();
}

void SceneJumpManager::Awake() {
  State().instance = engine::Ref<SceneJumpManager>(this);
  engine::DontDestroyOnLoad(gameObject());
  // Seeds the stack with the scene the game is in, so that the first jump can be undone: starting
  // in A and jumping to B gives A, B, and Back finds A at index 1.
  State().stack.push_back(Engine::Current().GetActiveScene().name());
}

void SceneJumpManager::OnDestroy() {
  JumpState& state = State();
  // A host that is not the registered one leaves the state alone while the registered one lives;
  // the stack is kept in either case.
  if (state.instance.get() != this && state.instance) return;
  state.configs.clear();
  state.instance = {};
  // The jumps ran on this host and end with it: none is loading any more.
  state.loading = false;
}

void SceneJumpManager::RegisterConfig(const std::string& name, std::shared_ptr<SceneConfig> config) {
  auto& configs = State().configs;
  if (configs.count(name) != 0) throw std::logic_error("Already register a config for scene:" + name);
  configs.emplace(name, std::move(config));
}

bool SceneJumpManager::UnRegisterConfig(const std::string& name) { return State().configs.erase(name) > 0; }

std::shared_ptr<SceneConfig> SceneJumpManager::GetConfig(const std::string& name) {
  auto& configs = State().configs;
  auto it = configs.find(name);
  return it == configs.end() ? nullptr : it->second;
}

void SceneJumpManager::ResetStack() { State().stack = {Engine::Current().GetActiveScene().name()}; }

void SceneJumpManager::Reset() {
  State().configs.clear();
  State().stack.clear();
}

std::optional<std::string> SceneJumpManager::current() { return GetPreScene(0); }

std::optional<std::string> SceneJumpManager::GetPreScene(int index) {
  const SceneNames& stack = State().stack;
  if (index < 0 || static_cast<size_t>(index) >= stack.size()) return std::nullopt;
  // With A, B, C on the stack, index 0 gives C, index 2 gives A, and index 3 was turned away
  // above.
  return stack[stack.size() - 1 - static_cast<size_t>(index)];
}

bool SceneJumpManager::IsSceneLoading() { return State().loading; }
void SceneJumpManager::set_IsSceneLoading(bool loading) { State().loading = loading; }
const SceneJumpManager::SceneNames& SceneJumpManager::sceneStack() { return State().stack; }

std::optional<std::string> SceneJumpManager::PopScene() {
  SceneNames& stack = State().stack;
  if (stack.empty()) return std::nullopt;
  std::string top = std::move(stack.back());
  stack.pop_back();
  return top;
}

bool SceneJumpManager::IsSceneExist(const std::string& name) {
  return Engine::Current().GetSceneByName(name).IsValid();
}

void SceneJumpManager::JumpTo(const SceneNames& keepingScene, const std::string& toScene, bool keepExist,
                              JumpDone onJumpDone) {
  SceneJumpManager* host = INSTANCE();
  // The routine takes its arguments by value, as it goes on over later frames when the caller's
  // strings and lists may be gone.
  host->StartCoroutine(host->JumpRoutine(keepingScene, toScene, keepExist, std::move(onJumpDone)));
}

void SceneJumpManager::Back(const SceneNames& keepingScene) {
  SceneJumpManager* host = INSTANCE();
  host->StartCoroutine(host->BackRoutine(keepingScene));
}

engine::Routine SceneJumpManager::JumpRoutine(SceneNames keepingScene, std::string toScene, bool keepExist,
                                              JumpDone onJumpDone) {
  const auto done = [&onJumpDone](bool success) {
    if (onJumpDone) onJumpDone(success);
  };
  QVDebug::Log(fmt::format("<color=#FFFF00>[SceneJumpManager] Jump to {}</color>", toScene));
  Engine& engine = Engine::Current();
  // Checked before the first callback, so that no configuration hears of a jump to a scene that
  // cannot be reached.
  if (!Reachable(toScene)) {
    QVDebug::LogError("[SceneJumpManager] Unknown scene " + toScene);
    done(false);
    co_return;
  }
  const std::string from = engine.GetActiveScene().name();
  // Both configurations are looked up once and held, so unregistering one during the jump does not
  // stop its later callbacks.
  const ConfigPtr fromConfig = GetConfig(from);
  const bool keepFrom = keepExist || Names(keepingScene, from);
  const ConfigPtr toConfig = GetConfig(toScene);
  const OpPtr op = std::make_shared<SceneJumpOp>(from, toScene);
  const int64_t start = engine.UtcNowMilliseconds();

  QVDebug::Log("[SceneJumpManager]PreLeave " + from);
  // The callback may call Wait on the op; if it does not, the loop below passes without losing a
  // frame. Cancel also clears the wait, so the cancel test follows the loop, and the two later
  // phases repeat the pattern.
  if (fromConfig) fromConfig->InvokePreLeave(op, keepFrom);
  while (op->keepWaiting()) co_await engine::NextFrame{};
  if (op->IsCanceled()) {
    done(false);
    co_return;
  }

  Progress(toConfig, op, 0.1f);
  QVDebug::Log("[SceneJumpManager]PreJump " + toScene);
  if (toConfig) {
    toConfig->InvokePreJump(op);
    toConfig->InvokeProgressUpdate(op);
  }
  while (op->keepWaiting()) co_await engine::NextFrame{};
  if (op->IsCanceled()) {
    done(false);
    co_return;
  }

  Progress(toConfig, op, 0.2f);
  if (fromConfig) fromConfig->InvokePreFreeRes(op, keepFrom);
  while (op->keepWaiting()) co_await engine::NextFrame{};
  if (op->IsCanceled()) {
    done(false);
    co_return;
  }

  // Raised only after the last chance to cancel, so the cancelled exits above have no flag to take
  // down.
  set_IsSceneLoading(true);
  bool toSceneExist = IsSceneExist(toScene);
  bool anyKept = false;
  std::vector<engine::Scene> unload;
  for (const engine::Scene& scene : engine.loadedScenes()) {
    if (keepExist || Names(keepingScene, scene.name())) {
      anyKept = true;
      continue;
    }
    unload.push_back(scene);
    // A loaded target that is not kept gets unloaded and must be loaded afresh. With A and B
    // loaded, keeping A and jumping to B, B is unloaded and loaded again; with keepExist it stays
    // and is only made active.
    if (scene.name() == toScene) toSceneExist = false;
  }
  std::shared_ptr<AsyncOperation> load;
  // With nothing to keep, a Single load replaces the loaded scenes, so the unload list is needed
  // only in the additive case, where the kept scenes must survive.
  if (!anyKept) {
    load = engine.LoadSceneAsync(toScene, LoadSceneMode::Single);
  } else {
    for (const engine::Scene& scene : unload) engine.UnloadSceneAsync(scene);
    if (!toSceneExist) load = engine.LoadSceneAsync(toScene, LoadSceneMode::Additive);
  }
  // Tells the two meanings of a null load apart: refused by the engine, or not needed because the
  // target is still there.
  const bool loads = !anyKept || !toSceneExist;
  if (load) {
    engine::Routine loading = LoadPhase(load, toConfig, op);
    co_await loading;
  }
  const engine::Scene target = engine.GetSceneByName(toScene);
  if ((loads && load == nullptr) || !target.IsValid()) {
    // The engine refused the load (and logged why): there is nothing to arrive at.
    set_IsSceneLoading(false);
    done(false);
    co_return;
  }
  engine.SetActiveScene(target);
  State().stack.push_back(toScene);
  // Taken down before the callbacks below, so that pages they open can load.
  set_IsSceneLoading(false);

  QVDebug::Log("[SceneJumpManager]Leaved " + from);
  if (fromConfig) fromConfig->InvokeLeave(op, keepFrom);
  QVDebug::Log("[SceneJumpManager]Jumped " + toScene);
  if (toConfig) toConfig->InvokeJumped(op);

  SceneConnection& connections = *SceneConnection::INSTANCE();
  // A target that stayed loaded may have had its objects switched off by an earlier jump; a
  // freshly loaded one is left alone. Kept scenes are switched off when keepingScene names them,
  // not through keepExist alone.
  if (toSceneExist) connections.SetSceneConnectionsActive(toScene, true);
  for (const engine::Scene& scene : engine.loadedScenes())
    if (scene.name() != toScene && Names(keepingScene, scene.name()))
      connections.SetSceneConnectionsActive(scene.name(), false);

  Progress(toConfig, op, 1.0f);
  done(true);
  QVDebug::Log(fmt::format("[SceneJumpManager]Time Cost :{}", SecondsSince(start)));
}

engine::Routine SceneJumpManager::BackRoutine(SceneNames keepingScene) {
  Engine& engine = Engine::Current();
  // Two names are needed, the scene to leave and the one to return to; the dereferences below rely
  // on it.
  if (State().stack.size() < 2) {
    QVDebug::LogError(
        fmt::format("[SceneJumpManager] Back refused: the scene stack holds {} name(s)", State().stack.size()));
    co_return;
  }
  const std::string from = *GetPreScene(0);
  const std::string to = *GetPreScene(1);
  const ConfigPtr fromConfig = GetConfig(from);
  const ConfigPtr toConfig = GetConfig(to);
  const int64_t start = engine.UtcNowMilliseconds();
  const OpPtr op = std::make_shared<SceneJumpOp>(from, to);

  if (fromConfig) fromConfig->InvokePreLeave(op, false);
  while (op->keepWaiting()) co_await engine::NextFrame{};
  if (op->IsCanceled()) co_return;

  op->progress = 0.1f;
  if (toConfig) {
    toConfig->InvokeProgressUpdate(op);
    toConfig->InvokePreJump(op);
  }
  while (op->keepWaiting()) co_await engine::NextFrame{};
  if (op->IsCanceled()) co_return;

  Progress(toConfig, op, 0.2f);
  if (fromConfig) {
    fromConfig->InvokePreFreeRes(op, false);
    while (op->keepWaiting()) co_await engine::NextFrame{};
    if (op->IsCanceled()) co_return;
  }

  // Tested before the pop, so that a refusal leaves the stack as it was.
  if (!Reachable(to)) {
    QVDebug::LogError("[SceneJumpManager] Unknown scene " + to);
    co_return;
  }
  // The back commits here: from now on nothing can cancel it.
  PopScene();
  std::shared_ptr<AsyncOperation> load;
  if (!keepingScene.empty()) {
    for (const engine::Scene& scene : engine.loadedScenes())
      if (!Names(keepingScene, scene.name())) engine.UnloadSceneAsync(scene);
    load = engine.LoadSceneAsync(to, LoadSceneMode::Additive);
  } else {
    load = engine.LoadSceneAsync(to, LoadSceneMode::Single);
  }
  if (load == nullptr) co_return;  // refused by the engine, which logged why
  engine::Routine loading = LoadPhase(load, toConfig, op);
  co_await loading;
  const engine::Scene target = engine.GetSceneByName(to);
  if (!target.IsValid()) co_return;
  engine.SetActiveScene(target);
  if (fromConfig) fromConfig->InvokeLeave(op, false);
  if (toConfig) toConfig->InvokeJumped(op);
  Progress(toConfig, op, 1.0f);
  QVDebug::Log(fmt::format("[SceneJumpManager]Time Cost :{}", SecondsSince(start)));
}

}  // namespace qv
