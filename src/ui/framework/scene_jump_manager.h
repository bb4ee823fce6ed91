// SceneJumpManager moves the game between engine scenes. A jump runs through fixed phases on
// the host object "SceneJumpManager" (kept across scene loads): pre-leave (progress 0), pre-jump
// (0.1), pre-free-resources (0.2), loading (0.2 + 0.7 x the load's progress), arrival and done
// (1). In each of the first three the scene configurations may hold the jump (SceneJumpOp Wait,
// then Pulse) or cancel it. A stack of scene names remembers where the game came from; some
// scenes can be kept loaded across a jump, and IsSceneLoading tells the UI framework that a
// jump is loading (pages do not load meanwhile). Several jumps may run at once; they are not
// serialised. The state lives with the engine. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/queue/callback.h"
#include "ui/framework/scene_config.h"

namespace qv {

class SceneJumpManager : public engine::Behaviour {
 public:
  using SceneNames = std::vector<std::string>;
  using JumpDone = Callback<void(bool)>;

  // The live component, else a new object "SceneJumpManager" carrying one.
  static SceneJumpManager* INSTANCE();

  // Adds the configuration of scene `name`; a name already registered throws std::logic_error
  // "Already register a config for scene:" + name.
  static void RegisterConfig(const std::string& name, std::shared_ptr<SceneConfig> config);
  static bool UnRegisterConfig(const std::string& name);
  static std::shared_ptr<SceneConfig> GetConfig(const std::string& name);
  // The stack becomes the active engine scene's name alone.
  static void ResetStack();
  // Empties the configurations and the stack.
  static void Reset();
  // The top of the stack (the current scene), or none when it is empty.
  static std::optional<std::string> current();
  // The name `index` places below the top (0 is the top), or none beyond the bottom.
  static std::optional<std::string> GetPreScene(int index);
  static bool IsSceneLoading();
  static void set_IsSceneLoading(bool loading);
  static const SceneNames& sceneStack();

  // Jumps to `toScene`, unloading every loaded scene except those `keepingScene` names (all of
  // them with `keepExist`). `onJumpDone` hears true once the target is active; false when the
  // jump was cancelled or the target cannot be loaded.
  static void JumpTo(const std::string& toScene) { JumpTo({}, toScene, false, nullptr); }
  static void JumpTo(const SceneNames& keepingScene, const std::string& toScene, bool keepExist = false,
                     JumpDone onJumpDone = nullptr);
  // Goes back to the scene below the top of the stack, keeping the scenes `keepingScene` names.
  // The top name is popped once the back can no longer be cancelled; a stack of fewer than two
  // names refuses the back (logged).
  static void Back() { Back({}); }
  static void Back(const SceneNames& keepingScene);

  // Removes and returns the top name (none when the stack is empty).
  static std::optional<std::string> PopScene();
  // Whether a loaded engine scene has that name.
  static bool IsSceneExist(const std::string& name);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine JumpRoutine(SceneNames keepingScene, std::string toScene, bool keepExist, JumpDone onJumpDone);
  engine::Routine BackRoutine(SceneNames keepingScene);
};

}  // namespace qv
