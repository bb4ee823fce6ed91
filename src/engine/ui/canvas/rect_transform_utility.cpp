/*
 * Converts points between the screen, the world and a rectangle's local plane, and edits rectangle
 * layouts by mirroring or transposing them. Screen to local goes through a ray, its crossing with
 * the rectangle's plane, and the world-to-local matrix; the containment test and pixel rounding
 * under a camera reuse that path. The functions keep no state between calls, and the flips write
 * only to the rectangles they are given and, when recursive, to those below.
 */
#include "engine/ui/canvas/rect_transform_utility.h"

#include <cmath>
#include <limits>

#include "engine/ui/canvas/canvas.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 screenPoint) {
  if (cam != nullptr) return cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  return {{screenPoint.x, screenPoint.y, -100}, {0, 0, 1}};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
  // Zeroed first, so the caller reads a defined value after an early false.
  worldPoint = {};
  if (rect == nullptr || !screenPoint.finite()) return false;
  const Ray ray = ScreenPointToRay(cam, screenPoint);
  const Vector3 normal = rect->rotation() * Vector3{0, 0, 1};
  // For unit vectors this is the cosine of the angle between ray and normal. Near 0 the ray runs
  // along the plane and the division below would blow up.
  const float facing = Vector3::Dot(ray.direction, normal);
  if (std::fabs(facing) < 1e-6f) return false;
  // For a ray from (5, 5, -100) along +z and an unrotated rectangle at z 0, the dot product is 100
  // and `facing` 1, so the distance is 100 and the point (5, 5, 0).
  const float distance = Vector3::Dot(rect->position() - ray.origin, normal) / facing;
  worldPoint = ray.GetPoint(distance);
  return worldPoint.finite();
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  localPoint = {};
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
  const Vector3 local = rect->worldToLocalMatrix().MultiplyPoint3x4(world);
  // The point lies on the rectangle's plane, so its local z carries nothing and is dropped.
  localPoint = {local.x, local.y};
  return localPoint.finite();
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  if (cam == nullptr) return {worldPoint.x, worldPoint.y};
  const Vector3 s = cam->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform* root, const Transform* child) {
  if (root == nullptr || child == nullptr) return {};
  const Matrix4x4 toRoot = root->worldToLocalMatrix();
  constexpr float kBig = std::numeric_limits<float>::max();
  // Inverted start values: the first corner replaces both `lo` and `hi`.
  Vector3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  bool any = false;
  // An explicit stack instead of recursion; the visiting order does not matter to a minimum and
  // maximum.
  std::vector<const Transform*> stack{child};
  std::array<Vector3, 4> corners;
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (const auto* rt = dynamic_cast<const RectTransform*>(t)) {
      rt->GetWorldCorners(corners);
      for (const Vector3& w : corners) {
        // All four corners are converted, so a rectangle rotated against `root` still gets a box
        // that encloses it.
        const Vector3 p = toRoot.MultiplyPoint3x4(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        any = true;
      }
    }
    // Children are visited even below a transform that is not a rectangle and adds no corners
    // itself.
    for (const Transform* c : t->children()) stack.push_back(c);
  }
  // Without this, the inverted start values would come out as a box of negative size.
  if (!any) return {};
  // Bounds takes centre and size: corners from 0 to 10 give centre 5 and size 10.
  return {(lo + hi) * 0.5f, hi - lo};
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, const Transform* elementTransform, const Canvas* canvas) {
  if (canvas == nullptr || !canvas->pixelPerfect || elementTransform == nullptr ||
      canvas->renderMode() == RenderMode::WorldSpace) {
    return point;
  }
  // Through the screen (where an overlay canvas's world is) and back.
  const Vector3 world = elementTransform->TransformPoint({point.x, point.y, 0});
  const Vector2 screen = WorldToScreenPoint(canvas->DrawingCamera(), world);
  const Vector2 rounded{std::round(screen.x), std::round(screen.y)};
  // Rounding on the screen loses the depth, so with a camera the pixel is cast back onto the
  // element's plane. If the element is no rectangle or the cast fails, the point stays as it was.
  if (canvas->DrawingCamera() != nullptr) {
    Vector2 local;
    const auto* rt = dynamic_cast<const RectTransform*>(elementTransform);
    return rt && ScreenPointToLocalPointInRectangle(rt, rounded, canvas->DrawingCamera(), local) ? local : point;
  }
  // Without a camera screen x and y are world x and y, so only the depth has to be put back from
  // `world`.
  const Vector3 back = elementTransform->InverseTransformPoint({rounded.x, rounded.y, world.z});
  return {back.x, back.y};
}

Rect RectTransformUtility::PixelAdjustRect(const RectTransform* rect, const Canvas* canvas) {
  if (rect == nullptr) return {};
  const Rect r = rect->rect();
  if (canvas == nullptr || !canvas->pixelPerfect || canvas->renderMode() == RenderMode::WorldSpace) return r;
  // The corners are rounded one by one, so the size can change: screen edges 10.4 and 20.6 become
  // 10 and 21, a width of 11 instead of 10.2.
  const Vector2 lo = PixelAdjustPoint(r.min(), rect, canvas);
  const Vector2 hi = PixelAdjustPoint(r.max(), rect, canvas);
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

namespace {

// Visits direct children only; the flips recurse by calling themselves from `f`.
template <class F>
void ForChildRects(RectTransform* rect, F&& f) {
  for (Transform* child : rect->children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) f(r);
}

Vector2 Swapped(Vector2 v) { return {v.y, v.x}; }

}  // namespace

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning, bool recursive) {
  if (rect == nullptr || (axis != 0 && axis != 1)) return;
  // Children are mirrored in full even when `rect` itself keeps its positioning.
  if (recursive) ForChildRects(rect, [axis](RectTransform* r) { FlipLayoutOnAxis(r, axis, false, true); });
  auto flip = [axis](Vector2 v) {
    (axis == 0 ? v.x : v.y) = 1 - (axis == 0 ? v.x : v.y);
    return v;
  };
  rect->set_pivot(flip(rect->pivot()));
  if (keepPositioning) return;
  // Read before the anchors are set and written after them, so the result does not depend on what
  // the anchor setters do to it.
  Vector2 position = rect->anchoredPosition();
  (axis == 0 ? position.x : position.y) *= -1;
  // Mirroring exchanges the ends, so the new minimum comes from the old maximum: anchors 0.1 to
  // 0.4 become 0.6 to 0.9, still in order.
  const Vector2 oldMin = rect->anchorMin(), oldMax = rect->anchorMax();
  Vector2 newMin = oldMin, newMax = oldMax;
  (axis == 0 ? newMin.x : newMin.y) = 1 - (axis == 0 ? oldMax.x : oldMax.y);
  (axis == 0 ? newMax.x : newMax.y) = 1 - (axis == 0 ? oldMin.x : oldMin.y);
  rect->set_anchorMin(newMin);
  rect->set_anchorMax(newMax);
  rect->set_anchoredPosition(position);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive) {
  if (rect == nullptr) return;
  if (recursive) ForChildRects(rect, [](RectTransform* r) { FlipLayoutAxes(r, false, true); });
  rect->set_pivot(Swapped(rect->pivot()));
  // The size turns even with `keepPositioning`: a size delta of 160 by 20 becomes 20 by 160.
  rect->set_sizeDelta(Swapped(rect->sizeDelta()));
  if (keepPositioning) return;
  // Taken before the anchors change and written back last, as in FlipLayoutOnAxis.
  const Vector2 position = Swapped(rect->anchoredPosition());
  rect->set_anchorMin(Swapped(rect->anchorMin()));
  rect->set_anchorMax(Swapped(rect->anchorMax()));
  rect->set_anchoredPosition(position);
}

}  // namespace engine
