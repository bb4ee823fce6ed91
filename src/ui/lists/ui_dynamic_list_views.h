// The two axes of the dynamic list. The horizontal list runs left to right (progress 0 at the
// left); the vertical list runs top to bottom (progress 0 at the top, so it reads the scroll
// view's vertical position inverted). Each measures items, sizes its spacers and builds its
// layout groups along its own axis. Main thread only.
#pragma once

#include "engine/ui/rect/rect_transform.h"
#include "ui/lists/ui_horizontal_or_vertical_dynamic_list.h"

namespace qv {

// The operations of the list along axis 0 (horizontal) or 1 (vertical).
template <int Axis>
class UIDynamicListOnAxis : public UIHorizontalOrVerticalDynamicList {
 public:
  // The viewport whose size is the view size; taken from the scroll view at first use and kept.
  engine::RectTransform* viewPort();
  void set_viewPort(engine::RectTransform* viewPort) { _viewPort = viewPort; }

  // NeedScroll, or the content longer than the view.
  bool isNeedScroll() override;
  // The item container's layout spacing (0 without its layout group).
  float spacing() const override;
  float progress() override;
  void set_progress(float value) override;
  void set_preFlexPreferSize(float size) override;
  void set_nextFlexPreferSize(float size) override;
  float GetPreferSize(engine::RectTransform* item) const override;
  float viewSize() override;

 protected:
  void BuildItemContainer() override;
  void BuildContentConfig() override;
  void SetLayoutMinSize(engine::LayoutElement* element, float size) override;

  engine::Ref<engine::RectTransform> _viewPort;
};

extern template class UIDynamicListOnAxis<0>;
extern template class UIDynamicListOnAxis<1>;

class UIHorizontalDynamicListView final : public UIDynamicListOnAxis<0> {};
class UIVerticalDynamicListView final : public UIDynamicListOnAxis<1> {};

}  // namespace qv
