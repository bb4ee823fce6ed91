/*
 * Supplies the measurements and layout objects that the dynamic list needs along one axis, chosen
 * at compile time. The content is laid out as leading spacer, item container, trailing spacer; the
 * spacers take the length of the values that are not shown, so the scroll view sees the full
 * length while few items exist. The refresh pass reads the view size, spacing and progress from
 * here and writes the spacer sizes back. Progress grows with the data index on both axes, which
 * lets the shared code ignore the direction.
 */
#include "ui/lists/ui_dynamic_list_views.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/gameobject.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_utility.h"

namespace qv {

namespace {

constexpr bool kHorizontal(int axis) { return axis == 0; }

template <int Axis>
using LayoutGroupOf = std::conditional_t<kHorizontal(Axis), engine::HorizontalLayoutGroup, engine::VerticalLayoutGroup>;

// Children sized by the group, neither expanded: each keeps its preferred size.
void ControlChildren(engine::HorizontalOrVerticalLayoutGroup* group) {
  group->set_childControlWidth(true);
  group->set_childControlHeight(true);
  group->set_childForceExpandWidth(false);
  group->set_childForceExpandHeight(false);
}

float Along(const engine::Rect& rect, int axis) { return axis == 0 ? rect.width : rect.height; }

// A spacer is null when the list could not be built for want of a content; its size is then
// dropped.
void SetPreferred(engine::LayoutElement* element, int axis, float size) {
  if (element == nullptr) return;
  if (axis == 0) {
    element->set_preferredWidth(size);
  } else {
    element->set_preferredHeight(size);
  }
}

}  // namespace

template <int Axis>
engine::RectTransform* UIDynamicListOnAxis<Axis>::viewPort() {
  if (!_viewPort) {
    if (engine::ScrollRect* scroll = this->scrollRect()) _viewPort = scroll->viewRect();
  }
  return _viewPort.get();
}

template <int Axis>
float UIDynamicListOnAxis<Axis>::viewSize() {
  engine::RectTransform* view = viewPort();
  return view != nullptr ? Along(view->rect(), Axis) : 0;
}

template <int Axis>
bool UIDynamicListOnAxis<Axis>::isNeedScroll() {
  if (this->NeedScroll) return true;
  engine::RectTransform* rect = this->content();
  return rect != nullptr && viewSize() < Along(rect->rect(), Axis);
}

template <int Axis>
float UIDynamicListOnAxis<Axis>::spacing() const {
  if (!this->_itemContainer) return 0;
  const auto* group = this->_itemContainer->gameObject()->template GetComponent<LayoutGroupOf<Axis>>();
  return group != nullptr ? group->spacing() : 0;
}

template <int Axis>
float UIDynamicListOnAxis<Axis>::progress() {
  engine::ScrollRect* scroll = this->scrollRect();
  if (scroll == nullptr) return 0;
  if constexpr (kHorizontal(Axis)) {
    return scroll->horizontalNormalizedPosition();
  } else {
    return 1 - scroll->verticalNormalizedPosition();
  }
}

// Stores the wanted position even without a scroll view and marks it pending, so UpdateIfDirty
// applies it again once the layout may have changed. Moving _lastProgress along keeps this move
// from counting as scrolled distance for the sound.
template <int Axis>
void UIDynamicListOnAxis<Axis>::set_progress(float value) {
  this->_progress = std::clamp(value, 0.0f, 1.0f);
  if (engine::ScrollRect* scroll = this->scrollRect()) {
    if constexpr (kHorizontal(Axis)) {
      scroll->set_horizontalNormalizedPosition(this->_progress);
    } else {
      scroll->set_verticalNormalizedPosition(1 - this->_progress);
    }
  }
  this->_progressDirty = true;
  this->_lastProgress = this->_progress;
}

template <int Axis>
void UIDynamicListOnAxis<Axis>::set_preFlexPreferSize(float size) {
  SetPreferred(this->_preFlexRect.get(), Axis, size);
}

template <int Axis>
void UIDynamicListOnAxis<Axis>::set_nextFlexPreferSize(float size) {
  SetPreferred(this->_nextFlexRect.get(), Axis, size);
}

template <int Axis>
float UIDynamicListOnAxis<Axis>::GetPreferSize(engine::RectTransform* item) const {
  return engine::LayoutUtility::GetPreferredSize(item, Axis);
}

template <int Axis>
void UIDynamicListOnAxis<Axis>::SetLayoutMinSize(engine::LayoutElement* element, float size) {
  if (Axis == 0) {
    element->set_minWidth(size);
  } else {
    element->set_minHeight(size);
  }
}

// Takes over a child named ItemContainer with its own layout settings, or makes one. The content
// must exist, which Build checks first.
template <int Axis>
void UIDynamicListOnAxis<Axis>::BuildItemContainer() {
  if (this->_itemContainer) return;
  engine::RectTransform* parent = this->content();
  if (engine::Transform* found = parent->Find("ItemContainer")) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(found)) {
      this->_itemContainer = rect;
      return;
    }
  }
  engine::GameObject* go = engine::GameObject::Create("ItemContainer");
  auto* rect = go->AddComponent<engine::RectTransform>();
  ControlChildren(go->AddComponent<LayoutGroupOf<Axis>>());
  rect->SetParent(parent, false);
  rect->localPosition = {0, 0, 0};
  rect->localScale = {1, 1, 1};
  // Build has made the spacers by now, so index 1 is the place right after a leading spacer that
  // stands first.
  rect->SetSiblingIndex(1);
  this->_itemContainer = rect;
}

template <int Axis>
void UIDynamicListOnAxis<Axis>::BuildContentConfig() {
  engine::GameObject* go = this->content()->gameObject();
  // A fitter already on the content keeps its settings. A new one makes the content as long as its
  // children along the axis, the length isNeedScroll compares with the view.
  if (go->template GetComponent<engine::ContentSizeFitter>() == nullptr) {
    auto* fitter = go->template AddComponent<engine::ContentSizeFitter>();
    using Fit = engine::ContentSizeFitter::FitMode;
    fitter->set_horizontalFit(kHorizontal(Axis) ? Fit::PreferredSize : Fit::Unconstrained);
    fitter->set_verticalFit(kHorizontal(Axis) ? Fit::Unconstrained : Fit::PreferredSize);
  }
  // Unlike the fitter, the layout group is set up again on each build, even when it was there
  // before.
  ControlChildren(go->template GetOrAddComponent<LayoutGroupOf<Axis>>());
}

// The member bodies are in this source file and the header declares both instances extern, so
// these two lines give other sources something to link to.
template class UIDynamicListOnAxis<0>;
template class UIDynamicListOnAxis<1>;

}  // namespace qv
