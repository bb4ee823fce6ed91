/*
 * Narrows pointer hits on an image to a polygon. The collider is cached once found, and a point
 * that a camera, if given, has projected from depth 0 is tested against it.
 */
#include "ui/effects/ui_non_rectangular_image.h"

#include "engine/ui/camera/camera.h"

namespace qv {

bool UINonRectangularImage::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) {
  // While no collider has been found the reference stays empty, so each call searches again.
  if (!_areaPolygon) _areaPolygon = GetComponent<engine::PolygonCollider2D>();
  const engine::PolygonCollider2D* polygon = _areaPolygon.get();
  if (polygon == nullptr) return false;
  engine::Vector2 point = screenPoint;
  if (eventCamera != nullptr) {
    const engine::Vector3 world = eventCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    point = {world.x, world.y};
  }
  return polygon->OverlapPoint(point);
}

}  // namespace qv
