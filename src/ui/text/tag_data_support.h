// Data for the scripts' rich texts: a loader that turns two texts (a kind and a key) into a
// text, set by the scripts. It registers nothing. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace qv::QuorvanUI {

class TagDataSupport : public engine::Behaviour {
 public:
  std::function<std::string(const std::string&, const std::string&)> urlLoader;
};

}  // namespace qv::QuorvanUI
