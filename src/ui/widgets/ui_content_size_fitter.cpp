/*
 * Adds up one measure per listed child on top of the base size and writes the sum to the rectangle
 * that Awake stored; before Awake, SetLayout does nothing. Sizes are read at the time of the call,
 * so a change of the children takes effect at the next SetLayout.
 */
#include "ui/widgets/ui_content_size_fitter.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/gameobject.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/text/component/text.h"

namespace qv {

namespace {

// Active children that take part in the layout (no ignorer, or one that does not ignore).
int LaidOutChildren(const engine::GameObject& go) {
  int n = 0;
  for (engine::Transform* child : go.transform()->children()) {
    engine::GameObject* c = child->gameObject();
    // Measure has already found the parent active in the hierarchy, so the child's own flag is
    // enough.
    if (!c->activeSelf()) continue;
    const auto* ignorer = engine::FindComponent<engine::ILayoutIgnorer>(*c);
    if (ignorer == nullptr || !ignorer->ignoreLayout()) ++n;
  }
  return n;
}

}  // namespace

void UIContentSizeFitter::Awake() {
  _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
  _maxSizeList.assign(_sizeChildList.size(), 0);
  // -1 asks for a measure taken once, here; later changes of the container do not alter the base.
  if (_baseSize == -1) _baseSize = Measure(gameObject());
}

// A layout group counts with its padding and gaps only, so its children's sizes enter the sum only
// if they are listed themselves. An object with neither group nor text counts with its sizeDelta.
// A text adds its rectangle's size, also on top of a group's padding.
float UIContentSizeFitter::Measure(engine::GameObject* go) const {
  if (go == nullptr || !go->activeInHierarchy()) return 0;
  auto* rt = go->GetComponent<engine::RectTransform>();
  auto* text = go->GetComponent<engine::Text>();
  float size = 0;
  engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
  if (_isVertical) {
    group = go->GetComponent<engine::VerticalLayoutGroup>();
  } else {
    group = go->GetComponent<engine::HorizontalLayoutGroup>();
  }
  if (group != nullptr) {
    size = static_cast<float>(_isVertical ? group->padding().vertical() : group->padding().horizontal());
    const int n = LaidOutChildren(*go);
    // Gaps lie between neighbours: three children with spacing 10 add 20, not 30.
    if (group->spacing() != 0 && n > 1) size += group->spacing() * static_cast<float>(n - 1);
  } else if (text == nullptr && rt != nullptr) {
    size = _isVertical ? rt->sizeDelta().y : rt->sizeDelta().x;
  }
  if (text != nullptr && rt != nullptr) size += _isVertical ? rt->rect().height : rt->rect().width;
  return size;
}

void UIContentSizeFitter::SetLayout() {
  engine::RectTransform* rt = _rectTransform.get();
  if (rt == nullptr) return;
  float size = _baseSize;
  for (const engine::Ref<engine::GameObject>& child : _sizeChildList)
    if (child) size += Measure(child.get());
  // A base of 20 with measures 30 and 40 gives 90; a minimum of 100 raises it to 100.
  rt->SetSizeWithCurrentAnchors(
      _isVertical ? engine::RectTransform::Axis::Vertical : engine::RectTransform::Axis::Horizontal,
      std::max(size, _minSize));
}

}  // namespace qv
