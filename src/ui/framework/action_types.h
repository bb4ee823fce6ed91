// The designer action types by name, so that stored action ways can name the concrete action
// asset they play: {"type": "<action type>", "asset": "<resource name>"}. Registration happens
// at start-up on the main thread; look-ups are read-only afterwards.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "ui/framework/base_action.h"

namespace qv {

class ActionTypes {
 public:
  using Loader = BaseAction* (*)(std::string_view asset);

  // Makes action type T known under `name` (a second registration replaces the first).
  template <class T>
  static void Register(const std::string& name) {
    static_assert(std::is_base_of_v<BaseAction, T>);
    Add(name, [](std::string_view asset) -> BaseAction* { return engine::Resources::Load<T>(asset); });
  }
  // The action asset `asset` of type `type`; null (logged) for an unknown type or a resource
  // that does not load as that type.
  static BaseAction* Load(std::string_view type, std::string_view asset);

 private:
  static void Add(const std::string& name, Loader loader);
};

}  // namespace qv
