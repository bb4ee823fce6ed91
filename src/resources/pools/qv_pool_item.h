// The component every pooled item carries: the id its pool gave it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace qv {

class QVPoolItem : public engine::Behaviour {
 public:
  // Set by the pool when it creates the item; unique within that pool.
  int32_t poolItemId = 0;
};

}  // namespace qv
