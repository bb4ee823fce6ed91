/*
 * Finds the graphics of one canvas under a pointer and appends them to a result list, topmost
 * first. Raycast first filters the canvas's registered graphics into hits_, sorts those against
 * draw order, then measures the distance to each along the camera's ray. Overlay canvases have no
 * event camera and work in plain screen coordinates. The canvas lookup is cached until one of the
 * two hierarchy callbacks drops it.
 */
#include "engine/ui/eventsystem/graphic_raycaster.h"

#include <algorithm>

#include "engine/ui/camera/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/graphic_registry.h"

namespace engine {

namespace {

// Counts `t` itself: null gives 0, a root 1, its child 2.
int DepthOf(const Transform* t) {
  int d = 0;
  for (; t != nullptr; t = t->parent()) ++d;
  return d;
}

// Whether `a` is drawn before `b`: parents before children, siblings in order (a pre-order
// walk of the hierarchy, as the renderer draws a canvas).
bool DrawnBefore(const Transform* a, const Transform* b) {
  // Lifts the deeper one to the other's level, then both until they share a parent. For a at depth
  // 3 under P, and b a sibling of P at depth 2, a is lifted to P and the sibling indices of P and
  // b decide.
  int da = DepthOf(a), db = DepthOf(b);
  const Transform* pa = a;
  const Transform* pb = b;
  for (; da > db; --da) pa = pa->parent();
  for (; db > da; --db) pb = pb->parent();
  // With a == b the depths are equal and this is false, as std::sort requires of its comparison.
  if (pa == pb) return DepthOf(a) < DepthOf(b);  // one is the other's ancestor
  while (pa->parent() != pb->parent()) {
    pa = pa->parent();
    pb = pb->parent();
  }
  // Two separate roots have no sibling order to compare; the instance id still gives a fixed one.
  if (pa->parent() == nullptr) return pa->GetInstanceID() < pb->GetInstanceID();
  return pa->GetSiblingIndex() < pb->GetSiblingIndex();
}

Vector3 Forward(const Transform* t) { return t->rotation() * Vector3{0, 0, 1}; }

int EffectiveSortingOrder(Canvas* c) {
  return c->isRootCanvas() || c->overrideSorting() ? c->sortingOrder() : c->rootCanvas()->sortingOrder();
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
  // An empty reference is looked up again even when cached, so a canvas added later is found.
  if (!canvas_cached_ || !canvas_) {
    canvas_ = gameObject()->GetComponent<Canvas>();
    canvas_cached_ = true;
  }
  return canvas_.get();
}

void GraphicRaycaster::OnCanvasHierarchyChanged() {
  BaseRaycaster::OnCanvasHierarchyChanged();
  canvas_cached_ = false;
}

void GraphicRaycaster::OnTransformParentChanged() {
  BaseRaycaster::OnTransformParentChanged();
  canvas_cached_ = false;
}

bool GraphicRaycaster::IsOverlay() const {
  Canvas* c = canvas();
  return c == nullptr || c->renderMode() == RenderMode::ScreenSpaceOverlay ||
         (c->renderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera() == nullptr);
}

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  // A camera canvas without a camera already counts as overlay here, so it never falls through to
  // the main camera.
  if (c == nullptr || IsOverlay()) return nullptr;
  if (Camera* cam = c->worldCamera()) return cam;
  return Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  return c != nullptr && IsOverlay() ? EffectiveSortingOrder(c) : BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
  Canvas* c = canvas();
  if (c == nullptr || !IsOverlay()) return BaseRaycaster::renderOrderPriority();
  const Canvas* root = c->rootCanvas();
  const std::vector<Canvas*> all = Canvas::allCanvases();
  // A root that is not in the list gets the list's size, one past the last index.
  return static_cast<int>(std::find(all.begin(), all.end(), root) - all.begin());
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
  Canvas* c = canvas();
  if (c == nullptr || !c->isActiveAndEnabled()) return;
  const std::vector<Graphic*>& graphics = GraphicRegistry::GetRaycastableGraphicsForCanvas(c);
  if (graphics.empty()) return;
  Camera* cam = eventCamera();
  const Vector2 pos = eventData.position;
  if (cam != nullptr) {
    const Vector3 vp = cam->ScreenToViewportPoint({pos.x, pos.y, 0});
    if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) return;
  }
  hits_.clear();
  for (Graphic* g : graphics) {
    if (!g->raycastTarget() || !g->isActiveAndEnabled()) continue;
    // The graphic's own renderer, kept by the graphic: a component search per graphic and pointer
    // would cost more than the rest of the test.
    if (g->canvasRenderer()->cull) continue;
    if (cam != nullptr && cam->WorldToScreenPoint(g->transform()->position()).z > cam->farClipPlane) continue;
    if (g->Raycast(pos, cam)) hits_.push_back(g);
  }
  // The swapped arguments reverse draw order, putting the last drawn first.
  std::sort(hits_.begin(), hits_.end(),
            [](const Graphic* a, const Graphic* b) { return DrawnBefore(b->transform(), a->transform()); });

  const Ray ray = cam != nullptr ? cam->ScreenPointToRay({pos.x, pos.y, 0}) : Ray{};
  const Vector3 viewForward = cam != nullptr ? Forward(cam->transform()) : Vector3{0, 0, 1};
  const int sortingOrder = EffectiveSortingOrder(c);
  for (size_t i = 0; i < hits_.size(); ++i) {
    Graphic* g = hits_[i];
    const Vector3 graphicForward = Forward(g->transform());
    if (ignoreReversedGraphics && Vector3::Dot(viewForward, graphicForward) <= 0) continue;
    float distance = 0;
    if (cam != nullptr) {
      const float facing = Vector3::Dot(graphicForward, ray.direction);
      if (facing == 0) continue;
      // Ray against the graphic's plane. With the ray from z = 0 along +z and the graphic at z =
      // 10, this is 10 / 1 = 10; turned around it is -10 / -1, again 10.
      distance = Vector3::Dot(graphicForward, g->transform()->position() - ray.origin) / facing;
      if (distance < 0) continue;  // behind the camera
    }
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.module = this;
    r.distance = distance;
    // Counts on from results already in the list, so the index is unique across appended hits.
    r.index = static_cast<float>(resultAppendList.size());
    // Three hits get 3, 2, 1; a hit skipped above leaves a gap but keeps the order.
    r.depth = static_cast<int>(hits_.size() - i);
    r.sortingOrder = sortingOrder;
    r.screenPosition = pos;
    r.worldPosition = cam != nullptr ? ray.GetPoint(distance) : Vector3{pos.x, pos.y, 0};
    r.worldNormal = graphicForward * -1.f;
    resultAppendList.push_back(r);
  }
}

}  // namespace engine
