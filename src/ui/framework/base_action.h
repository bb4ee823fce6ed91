// A designer action: a data asset with one operation, Play(target, param), chained by action
// selectors and played on the selector's object. The base does nothing; the framework's
// concrete actions show, hide or load units and pages and jump between scenes. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/resources.h"

namespace engine {
class GameObject;
}

namespace qv {

class BaseAction : public engine::DataAsset {
 public:
  static constexpr std::string_view kAssetKind = "data";

  // Plays the action on `target` (may be null) with the way's parameter text.
  virtual void Play(engine::GameObject* target, const std::string& param);

 protected:
  // The base has no stored fields; actions with fields read and write them.
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
};

}  // namespace qv
