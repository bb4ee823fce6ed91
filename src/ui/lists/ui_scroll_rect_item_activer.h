// Deactivates the listed children of a scroll view while they are out of sight and activates
// them again as soon as any part is back within the viewport's extent. The extent is taken once,
// when the component starts. On a two-axis view an item goes only while it lies outside on both
// axes at once. Configured on templates; no script binding. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv::QuorvanUI {

class UIScrollRectItemActiver : public engine::Behaviour {
 public:
  // The watched items (editor-set).
  std::vector<engine::Ref<engine::RectTransform>> itemList;

  // The scroll view of the object (added when missing), taken at first use.
  engine::ScrollRect* scrollRect();
  // Sets each watched item's active state from its place, where that changed.
  void CheckAll();

  // Reads the axes and listens to the view's value changes.
  void Awake() override;
  // Takes the viewport's extent and the items' current states, then checks them.
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool ShouldBeActive(engine::RectTransform* item);

  engine::Ref<engine::ScrollRect> _scrollRect;
  bool _isHorizontal = false;
  bool _isVertical = false;
  std::vector<bool> _itemActiveList;
  // World corners: bottom left, top left, top right, bottom right.
  std::array<engine::Vector3, 4> _cornerPos{};
  std::array<float, 2> _posXRange{};
  std::array<float, 2> _posYRange{};
};

}  // namespace qv::QuorvanUI
