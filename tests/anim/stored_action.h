// Stored actions for the player suites, read from their designer-data form.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "anim/players/tween_serialized.h"

namespace animtest {

// A stored action of one call with one argument of `paramType` whose stored text is `json`.
inline qv::UAnimation::TweenActionPtr StoredAction(const std::string& type, const std::string& method,
                                                   const std::string& json,
                                                   const std::string& paramType = "engine.Vector3, engine") {
  const nlohmann::json data = nlohmann::json::array(
      {{{"_typename", type},
        {"_funcs", {{{"_funcName", method}, {"_params", {{{"_typename", paramType}, {"_json", json}}}}}}}}});
  std::vector<qv::UAnimation::TweenActionPtr> actions;
  qv::UAnimation::ReadActions(data, actions);
  return actions.at(0);
}

}  // namespace animtest
