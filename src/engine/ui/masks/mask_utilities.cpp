/*
 * Answers mask questions by walking the transform hierarchy afresh on each call, keeping no state
 * of its own. The downward walks tell the clippables or maskables below a mask to recompute, and a
 * maskable graphic then comes back through the upward walks to find its rectangle mask or stencil
 * depth. One shared test for a canvas that sorts on its own decides where the rectangle mask
 * searches end.
 */
#include "engine/ui/masks/mask_utilities.h"

#include "engine/ui/canvas/canvas.h"
#include "engine/ui/masks/clipping_interfaces.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/masks/rect_mask_2d.h"

namespace engine {

namespace {

// The components are gathered into a local list before the first call, so `f` may change mask
// registrations without disturbing the walk.
template <class I, class F>
void ForEachBelow(Component* mask, F&& f) {
  if (mask == nullptr) return;
  std::vector<Component*> all;
  mask->gameObject()->GetComponentsInChildren(all);
  for (Component* c : all) {
    if (c == mask) continue;
    if (auto* i = dynamic_cast<I*>(c)) f(*i);
  }
}

bool SortsOnItsOwn(const Transform& t) {
  const auto* c = t.gameObject()->GetComponent<Canvas>();
  return c != nullptr && c->isActiveAndEnabled() && (c->overrideSorting() || c->isRootCanvas());
}

}  // namespace

void MaskUtilities::Notify2DMaskStateChanged(Component* mask) {
  ForEachBelow<IClippable>(mask, [](IClippable& c) { c.RecalculateClipping(); });
}

void MaskUtilities::NotifyStencilStateChanged(Component* mask) {
  ForEachBelow<IMaskable>(mask, [](IMaskable& m) { m.RecalculateMasking(); });
}

Transform* MaskUtilities::FindRootSortOverrideCanvas(Transform* start) {
  for (Transform* t = start; t != nullptr; t = t->parent())
    if (SortsOnItsOwn(*t)) return t;
  return nullptr;
}

// Counting starts at the parent, so a mask does not count itself. `stopAfter` is counted before
// the loop ends: enabled masks on the parent and on a `stopAfter` grandparent give 2.
int MaskUtilities::GetStencilDepth(Transform* transform, Transform* stopAfter) {
  int depth = 0;
  if (transform == nullptr || transform == stopAfter) return 0;
  for (Transform* t = transform->parent(); t != nullptr; t = t->parent()) {
    const auto* mask = t->gameObject()->GetComponent<Mask>();
    if (mask != nullptr && mask->MaskEnabled()) ++depth;
    if (t == stopAfter) break;
  }
  return depth;
}

bool MaskUtilities::IsDescendantOrSelf(const Transform* father, const Transform* child) {
  return father != nullptr && child != nullptr && child->IsChildOf(father);
}

RectMask2D* MaskUtilities::GetRectMaskForClippable(IClippable* clippable) {
  RectTransform* rt = clippable ? clippable->rectTransform() : nullptr;
  if (rt == nullptr) return nullptr;
  if (SortsOnItsOwn(*rt)) return nullptr;
  for (Transform* t = rt->parent(); t != nullptr; t = t->parent()) {
    if (auto* mask = t->gameObject()->GetComponent<RectMask2D>(); mask != nullptr && mask->IsActive()) return mask;
    // Tested after the mask on the same object, so a rectangle mask sitting on the sorting canvas
    // itself still clips what is below.
    if (SortsOnItsOwn(*t)) return nullptr;
  }
  return nullptr;
}

void MaskUtilities::GetRectMasksForClip(RectMask2D* clipper, std::vector<RectMask2D*>& masks) {
  masks.clear();
  if (clipper == nullptr) return;
  for (Transform* t = clipper->transform(); t != nullptr; t = t->parent()) {
    if (auto* mask = t->gameObject()->GetComponent<RectMask2D>(); mask != nullptr && mask->IsActive())
      masks.push_back(mask);
    if (SortsOnItsOwn(*t)) return;
  }
}

}  // namespace engine
