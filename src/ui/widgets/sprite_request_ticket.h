// The number of the latest sprite request made through the facade on an object: a load or
// download reporting for an older request leaves the sprite alone, so a recycled list item
// shows the image asked for last. Added on the first request that has to wait.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace qv {

class SpriteRequestTicket final : public engine::Component {
 public:
  uint32_t latest = 0;
};

}  // namespace qv
