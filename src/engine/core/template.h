// A template: a JSON object tree that the engine instantiates into scene objects (the
// prefabs that bundles carry). Scenes use the same object format:
//
//   {"name": "Root", "active": true, "tag": "BootLoading", "layer": 0, "id": "root",
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "GameBoot", "enabled": true, "fields": {"bootLuaPlugin": "gamemain"}}],
//    "children": [ ...objects... ]}
//
// A scene document is {"objects": [ ...objects... ]}. A field value {"ref": "<id>"} refers to
// the object of that id in the same document.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Template final : public Object {
 public:
  Template(std::string name, nlohmann::json root) : Object(std::move(name)), root_(std::move(root)) {}
  const nlohmann::json& root() const { return root_; }

 private:
  nlohmann::json root_;
};

}  // namespace engine
