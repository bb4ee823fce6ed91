// Overrides the layout sizes of its object (-1 leaves a size to others), or takes the object
// out of its parent group's layout. Changes queue a layout rebuild. Main thread only.
#pragma once

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignore_layout_; }
  void set_ignoreLayout(bool on) { Set(ignore_layout_, on); }
  float minWidth() const override { return min_width_; }
  void set_minWidth(float v) { Set(min_width_, v); }
  float minHeight() const override { return min_height_; }
  void set_minHeight(float v) { Set(min_height_, v); }
  float preferredWidth() const override { return preferred_width_; }
  void set_preferredWidth(float v) { Set(preferred_width_, v); }
  float preferredHeight() const override { return preferred_height_; }
  void set_preferredHeight(float v) { Set(preferred_height_, v); }
  float flexibleWidth() const override { return flexible_width_; }
  void set_flexibleWidth(float v) { Set(flexible_width_, v); }
  float flexibleHeight() const override { return flexible_height_; }
  void set_flexibleHeight(float v) { Set(flexible_height_, v); }
  int layoutPriority() const override { return layout_priority_; }
  void set_layoutPriority(int v) { Set(layout_priority_, v); }

  // Both passes are empty because the sizes are plain settings, ready to be read without
  // calculation.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  // The object now sits under its new parent, so this marks the layout it has joined.
  void OnTransformParentChanged() override { SetDirty(); }
  void OnDidApplyAnimationProperties() override { SetDirty(); }
  // Runs while the old parent is still in place, so the climb from this rectangle reaches the
  // group it is leaving.
  void OnBeforeTransformParentChanged() override { SetDirty(); }

 private:
  // Defined in the .cpp, which instantiates it for bool, float and int; a field of another type
  // needs its own instantiation there or linking fails.
  template <class V>
  void Set(V& field, V value);
  void SetDirty();

  bool ignore_layout_ = false;
  // Negative means no opinion: LayoutUtility skips such values, while 0 counts as a real size.
  float min_width_ = -1, min_height_ = -1;
  float preferred_width_ = -1, preferred_height_ = -1;
  float flexible_width_ = -1, flexible_height_ = -1;
  // Higher than LayoutGroup's own 0, so a size set here beats the one a group on the same object
  // reports.
  int layout_priority_ = 1;
};

}  // namespace engine
