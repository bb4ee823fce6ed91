// Finding the masks that apply to a UI object. A canvas that is a root or overrides sorting
// draws on its own, so masks above it do not reach below it. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace engine {

class IClippable;
class RectMask2D;

struct MaskUtilities {
  // Tells the clippables below `mask` (not itself) to find their rectangle mask again.
  static void Notify2DMaskStateChanged(Component* mask);
  // Tells the maskables below `mask` (not itself) to re-derive their stencil material.
  static void NotifyStencilStateChanged(Component* mask);
  // The nearest canvas at or above `start` that is a root or overrides sorting, or null.
  static Transform* FindRootSortOverrideCanvas(Transform* start);
  // The number of enabled stencil masks strictly above `transform`, up to and including
  // `stopAfter`.
  static int GetStencilDepth(Transform* transform, Transform* stopAfter);
  static bool IsDescendantOrSelf(const Transform* father, const Transform* child);
  // The nearest enabled rectangle mask above the clippable's object (not on it), unless a
  // sorting canvas lies between; null when none clips it.
  static RectMask2D* GetRectMaskForClippable(IClippable* clippable);
  // `clipper` and every enabled rectangle mask above it up to its sorting canvas, nearest first.
  static void GetRectMasksForClip(RectMask2D* clipper, std::vector<RectMask2D*>& masks);
};

}  // namespace engine
