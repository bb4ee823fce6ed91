// Rectangles for benchmarks that build UI in an engine of their own (no test fixture).
#pragma once

#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "engine/ui/rect/rect_transform.h"

namespace qvbench {

// A new object named `name` under `parent` with a rectangle of `size`.
inline engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
  auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
  rt->set_sizeDelta(size);
  return rt;
}

}  // namespace qvbench
