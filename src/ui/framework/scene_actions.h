// Designer actions that move between engine scenes: a jump to a named scene and a back to the
// previous one (SceneJumpManager). Main thread only.
#pragma once

#include <string>

#include "ui/framework/base_action.h"

namespace qv {

// Jumps to `toSceneName`, or to the way's parameter when that is empty.
class SceneJumpAction final : public BaseAction {
 public:
  void Play(engine::GameObject* target, const std::string& param) override;

  std::string toSceneName;

 protected:
  // {"toSceneName": "<scene>"}
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

// Goes back to the previous scene of the scene stack.
class SceneBackAction final : public BaseAction {
 public:
  void Play(engine::GameObject* target, const std::string& param) override;
};

}  // namespace qv
