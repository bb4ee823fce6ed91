// A tween call binder for the player suites, standing where the persisted-call layer installs
// its own: a few action types under "UAnimation.<name>, Quorvan" and their vector setters, with
// arguments given as JSON arrays.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "anim/action_position.h"
#include "anim/action_transform.h"
#include "anim/players/tween_call_binder.h"
#include "engine/core/log.h"

namespace animtest {

class TestBinder final : public qv::UAnimation::TweenCallBinder {
 public:
  const qv::UAnimation::ActionType* GetType(const std::string& fullName) override {
    using qv::UAnimation::ActionType;
    static const std::map<std::string, const ActionType*> types = {
        {"UAnimation.MoveTo, Quorvan", &ActionType::Of<qv::UAnimation::MoveTo>()},
        {"UAnimation.ScaleTo, Quorvan", &ActionType::Of<qv::UAnimation::ScaleTo>()},
    };
    const auto it = types.find(fullName);
    if (it != types.end()) return it->second;
    engine::Debug::LogError("Cant find type witht name = " + fullName);
    return nullptr;
  }
  bool InvokeAt(qv::UAnimation::IAction& action, qv::UAnimation::TweenFunc& func) override {
    calls.push_back(func._funcName);
    if (func._params.size() != 1) return false;
    const nlohmann::json v = nlohmann::json::parse(func._params[0]._json);
    const engine::Vector3 p{v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
    if (auto* move = dynamic_cast<qv::UAnimation::MoveTo*>(&action)) {
      if (func._funcName == "To") return move->To(p), true;
      if (func._funcName == "From") return move->From(p), true;
    }
    if (auto* scale = dynamic_cast<qv::UAnimation::ScaleTo*>(&action); scale != nullptr && func._funcName == "To") {
      return scale->To(p), true;
    }
    return false;
  }
  std::vector<std::string> calls;
};

// A stored action of one call with one vector argument.
inline qv::UAnimation::TweenActionPtr StoredAction(const std::string& type, const std::string& method,
                                                   const std::string& vector) {
  auto action = std::make_shared<qv::UAnimation::TweenActionSerialized>();
  action->_typename = type;
  qv::UAnimation::TweenFunc func;
  func._funcName = method;
  func._params.push_back({"engine.Vector3, Quorvan.Engine", vector, nullptr, {}});
  action->_funcs.push_back(std::move(func));
  return action;
}

}  // namespace animtest
