// An image that takes pointers only inside the polygon collider on its object (found on first
// use): the screen point, through the event camera when there is one, tested as a world point.
// Without a collider nothing hits it. Main thread only.
#pragma once

#include "engine/ui/images/image.h"
#include "engine/ui/world/polygon_collider_2d.h"

namespace qv {

class UINonRectangularImage : public engine::Image {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;

 private:
  engine::Ref<engine::PolygonCollider2D> _areaPolygon;
};

}  // namespace qv
