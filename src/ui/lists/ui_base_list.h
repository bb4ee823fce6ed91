// The common lists: simple lists whose every item is a real child of a scroll view's content,
// laid out by the content's grid, horizontal or vertical layout group (no recycling). The base
// keeps the items in list order (which may differ from their sibling order, and so from the
// layout), relays drags through the object's drag relay and scrolls the view to its start once.
// The three layouts add a normalised progress. Placed on template objects and driven by designer
// events; no script binding. Main thread only.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/rect/ui_behaviour.h"
#include "services/queue/callback.h"
#include "ui/widgets/pointer_callbacks.h"
#include "ui/widgets/ui_drag_event.h"

namespace qv::QuorvanUI {

class UIBaseList : public engine::UIBehaviour {
 public:
  using ProgressCallback = Callback<void(float)>;
  using ChildRemovedCallback = Callback<void(engine::LayoutElement*)>;

  // Called after each progress write, with the value written.
  ProgressCallback delegateOnProgressChange;
  PointerEventCallback delegateOnBeginDrag;
  PointerEventCallback delegateOnDrag;
  PointerEventCallback delegateOnEndDrag;
  // Called for each item taken out of the list.
  ChildRemovedCallback delegateOnChildRemoved;

  // The items in list order (an item destroyed elsewhere reads null).
  const std::vector<engine::Ref<engine::LayoutElement>>& children() const { return _children; }
  int childrenCount() const { return static_cast<int>(_children.size()); }
  // The item at `index`; an index outside the list throws std::out_of_range.
  engine::LayoutElement* GetItem(int index) const;
  // The item's place in the list, or -1.
  int IndexOf(const engine::LayoutElement* item) const;
  bool Contains(const engine::LayoutElement* item) const { return IndexOf(item) >= 0; }
  // Calls `callback` for each item in list order.
  void Foreach(const Callback<void(engine::LayoutElement*)>& callback) const;

  // Makes the item a child of the content (keeping its local placement) and appends it.
  void AddItem(engine::LayoutElement* item);
  // The same, then moves it in the list to `index`; its sibling place (and so the layout) stays
  // last.
  void AddItem(engine::LayoutElement* item, int index);
  // Moves an item within the list when both indices are below the count; the sibling order
  // does not change.
  void MoveItemTo(int fromIndex, int toIndex);
  // Takes the item out of the list (it stays a child of the content, so it stays on screen)
  // and tells delegateOnChildRemoved; nothing for an item that is not in the list.
  void RemoveItem(engine::LayoutElement* item);
  // The same, then destroys the item's object at the end of the frame.
  void RemoveAndDestroyItem(engine::LayoutElement* item);
  // Remove (and destroy) the first item until none is left.
  void Clear();
  void ClearAndDestroy();
  // Rebuilds the list from the content's children in sibling order: each child that has a
  // layout element.
  void CollectChildren();
  // The same, then lays the content out at once.
  void CollectChildrenAndLayout();
  // The content's anchored position becomes (0, 0) and the horizontal normalised position 0.
  void ResetContentPosition();
  // The width and height of the scroll view's own rectangle (stored and returned).
  engine::Vector2 minLayoutGroupSize();
  // Points the drag relay's callbacks at delegateOnBeginDrag, delegateOnDrag and
  // delegateOnEndDrag (each called when set).
  void SetupAllDelegate();

  // The scroll view and drag relay of the object (added when missing), taken at first use.
  engine::ScrollRect* scrollRect();
  UIDragEvent* dragTouch();
  // The scroll view's content (null without one).
  engine::RectTransform* scrollRectContent();

  // The first late update scrolls to the start (the top of a vertical view), once.
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  // Raises delegateOnProgressChange.
  void NotifyProgress(float value) const;

 private:
  // Takes the first item out with `remove` until none is left.
  void RemoveAll(void (UIBaseList::*remove)(engine::LayoutElement*));

  std::vector<engine::Ref<engine::LayoutElement>> _children;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<UIDragEvent> _dragTouch;
  engine::Vector2 _minLayoutGroupSize;
  bool _hasInitial = false;
};

// A grid of items; its progress follows the vertical axis when the view scrolls vertically (1 at
// the top), else the horizontal one.
class UIGridCommonList : public UIBaseList {
 public:
  engine::GridLayoutGroup* layoutGroup();
  engine::Scrollbar* scrollbar();
  float progress();
  void set_progress(float value);
  // Sets up the drag relay, then collects the content's children.
  void Awake() override;
};

// A row of items; progress 0 at the left.
class UIHorizontalCommonList : public UIBaseList {
 public:
  engine::HorizontalLayoutGroup* layoutGroup();
  engine::Scrollbar* scrollbar();
  float progress();
  void set_progress(float value);
  void Awake() override { SetupAllDelegate(); }
};

// A column of items; progress 0 at the top (1 - the vertical normalised position).
class UIVerticalCommonList : public UIBaseList {
 public:
  engine::VerticalLayoutGroup* layoutGroup();
  engine::Scrollbar* scrollbar();
  float progress();
  void set_progress(float value);
  void Awake() override { SetupAllDelegate(); }
};

}  // namespace qv::QuorvanUI
