/*
 * Forwards designer-triggered scene moves to SceneJumpManager, which runs them as coroutines on
 * its own host object; Play does not wait for the new scene, and the target object plays no part.
 */
#include "ui/framework/scene_actions.h"

#include <nlohmann/json.hpp>

#include "ui/framework/scene_jump_manager.h"

namespace qv {

void SceneJumpAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  SceneJumpManager::JumpTo(toSceneName.empty() ? param : toSceneName);
}

void SceneJumpAction::Read(const nlohmann::json& document) { ReadField(document, "toSceneName", toSceneName); }

void SceneJumpAction::Write(nlohmann::json& document) const { document["toSceneName"] = toSceneName; }

void SceneBackAction::Play(engine::GameObject* /*target*/, const std::string& /*param*/) { SceneJumpManager::Back(); }

}  // namespace qv
