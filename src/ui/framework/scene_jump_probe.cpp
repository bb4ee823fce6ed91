/*
 * Answers two questions about scene jumps through callbacks kept per engine, which the accessors
 * hand out by reference for installing.
 */
#include "ui/framework/scene_jump_probe.h"

#include "engine/core/engine.h"

namespace qv {

namespace {
struct ProbeState {
  explicit ProbeState(engine::Engine&) {}
  Callback<bool()> isSceneLoading;
  Callback<std::string()> currentScene;
};
ProbeState& State() { return engine::Engine::Current().Module<ProbeState>(); }
}  // namespace

Callback<bool()>& SceneJumpProbe::isSceneLoading() { return State().isSceneLoading; }
Callback<std::string()>& SceneJumpProbe::currentScene() { return State().currentScene; }

bool SceneJumpProbe::IsSceneLoading() {
  // Copied first, so that the installed callback may be replaced while it runs; an empty one
  // counts as no loading.
  const Callback<bool()> probe = State().isSceneLoading;
  return probe && probe();
}

std::string SceneJumpProbe::CurrentScene() {
  const Callback<std::string()> probe = State().currentScene;
  return probe ? probe() : std::string();
}

}  // namespace qv
