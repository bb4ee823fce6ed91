// The base of the canvas UI's components: a behaviour that hears about the changes of its
// rectangle, its place in the hierarchy, the canvas it draws in and the canvas groups above it.
// Main thread only.
#pragma once

#include "engine/core/component.h"

namespace engine {

class UIBehaviour : public Behaviour {
 public:
  // Enabled on an object that is active in the hierarchy.
  virtual bool IsActive() const { return isActiveAndEnabled(); }
  bool IsDestroyed() const { return destroyed(); }

  // The object's rectangle changed size or shape (its own settings or its parent's rectangle).
  virtual void OnRectTransformDimensionsChange() {}
  // A canvas above the object was enabled, disabled or moved.
  virtual void OnCanvasHierarchyChanged() {}
  // A canvas group above the object changed what it allows (interaction, rays, inheritance).
  virtual void OnCanvasGroupChanged() {}
  // An animation wrote the component's properties directly.
  virtual void OnDidApplyAnimationProperties() {}
};

}  // namespace engine
