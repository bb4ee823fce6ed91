/*
 * Clips and culls the graphics registered with it. PerformClipping overlaps this mask's rectangle
 * with those of the masks above, passes the result on when it differs from the last one or
 * force_clip_ is set, and then culls each graphic against it. Setters, new members and hierarchy
 * changes set force_clip_, because they can matter even when the rectangle stays equal. Enabling
 * and disabling also make the clippables below search for their mask again.
 */
#include "engine/ui/masks/rect_mask_2d.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/masks/clipper_registry.h"
#include "engine/ui/masks/clipping.h"
#include "engine/ui/masks/mask_utilities.h"

namespace engine {

namespace {

// The root canvas's transform above `t` (the outermost enabled canvas), or null.
const Transform* RootCanvasOf(const Transform* t) {
  const Transform* root = nullptr;
  for (; t != nullptr; t = t->parent())
    if (const auto* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) root = t;
  return root;
}

}  // namespace

void RectMask2D::set_padding(Vector4 p) {
  padding_ = p;
  force_clip_ = true;
}

void RectMask2D::set_softness(Vector2 s) {
  softness_ = {std::max(0.f, s.x), std::max(0.f, s.y)};
  force_clip_ = true;
}

Rect RectMask2D::canvasRect() const {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return {};
  const Rect r = rt->rect();
  // Padding moves each edge inward: x from -50 to 50 with left 10 and right 20 becomes -40 to 30.
  // Negative padding widens the rectangle.
  const Rect padded =
      Rect::MinMaxRect(r.xMin() + padding_.x, r.yMin() + padding_.y, r.xMax() - padding_.z, r.yMax() - padding_.w);
  const Transform* root = RootCanvasOf(rt);
  const Matrix4x4 toCanvas = root ? root->worldToLocalMatrix() * rt->localToWorldMatrix() : rt->localToWorldMatrix();
  const std::array<Vector3, 4> corners = {
      Vector3{padded.xMin(), padded.yMin(), 0}, Vector3{padded.xMin(), padded.yMax(), 0},
      Vector3{padded.xMax(), padded.yMax(), 0}, Vector3{padded.xMax(), padded.yMin(), 0}};
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vector3& c : corners) {
    const Vector3 p = toCanvas.MultiplyPoint3x4(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void RectMask2D::AddClippable(IClippable* clippable) {
  // A newcomer has not received the current clip rectangle, and an unchanged one would not be sent
  // again without the flag.
  if (clippable != nullptr && clippables_.Add(clippable)) force_clip_ = true;
}

void RectMask2D::RemoveClippable(IClippable* clippable) {
  // Only a real member has its clipping switched off, so a late call from a graphic that has moved
  // to another mask leaves its new clip alone.
  if (clippable != nullptr && clippables_.Remove(clippable)) clippable->SetClipRect({}, false);
}

void RectMask2D::PerformClipping() {
  MaskUtilities::GetRectMasksForClip(this, clippers_);
  bool valid = false;
  const Rect clip = Clipping::FindCullAndClipWorldRect(clippers_, valid);
  if (force_clip_ || valid != last_valid_ || !(clip == last_rect_)) {
    for (IClippable* c : clippables_.items()) {
      c->SetClipRect(clip, valid);
      c->SetClipSoftness(softness_);
    }
    last_rect_ = clip;
    last_valid_ = valid;
    force_clip_ = false;
  }
  const auto& all = clippables_.items();
  // Culling cannot be skipped with the rest, since a graphic may move under an unchanged clip. The
  // size is read again on each step because Cull can run listeners that alter the set.
  for (size_t i = 0; i < all.size(); ++i) all[i]->Cull(clip, valid);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  // A disabled mask blocks no raycasts.
  if (!isActiveAndEnabled()) return true;
  Vector2 local;
  const RectTransform* rt = rectTransform();
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
  const Rect r = rt->rect();
  return Rect::MinMaxRect(r.xMin() + padding_.x, r.yMin() + padding_.y, r.xMax() - padding_.z, r.yMax() - padding_.w)
      .Contains(local);
}

void RectMask2D::OnEnable() {
  force_clip_ = true;
  ClipperRegistry::Register(this);
  MaskUtilities::Notify2DMaskStateChanged(this);
}

void RectMask2D::OnDisable() {
  // Works on a copy, as RemoveClippable reorders and shrinks the set during the loop.
  const std::vector<IClippable*> clippables = clippables_.items();
  for (IClippable* c : clippables) RemoveClippable(c);
  ClipperRegistry::Unregister(this);
  // RemoveClippable clears the clip rectangle but not the cull. This makes the graphics search
  // again, which shows them and joins them to the next mask above, if there is one.
  MaskUtilities::Notify2DMaskStateChanged(this);
}

void RectMask2D::Changed() {
  force_clip_ = true;
  MaskUtilities::Notify2DMaskStateChanged(this);
}

}  // namespace engine
