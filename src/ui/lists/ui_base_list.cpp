/*
 * Keeps an ordered list of layout elements that sit under a scroll view's content, and gives the
 * grid, horizontal and vertical lists a common base. Items come in through AddItem or are gathered
 * from the content's children, and go out through RemoveItem, which tells delegateOnChildRemoved.
 * The entries are references that read null once their object is destroyed, so code that walks the
 * list must expect null. The three layouts at the end differ in the axis they read and in how they
 * turn scroll position into progress.
 */
#include "ui/lists/ui_base_list.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/layout/layout_rebuilder.h"

namespace qv::QuorvanUI {

// Throws on a bad index, unlike MoveItemTo, which ignores one. A valid index can still return null
// when the item was destroyed elsewhere.
engine::LayoutElement* UIBaseList::GetItem(int index) const {
  if (index < 0 || index >= childrenCount())
    throw std::out_of_range("list index " + std::to_string(index) + " outside 0.." + std::to_string(childrenCount()));
  return _children[static_cast<size_t>(index)].get();
}

// Compares pointers and returns the first match, or -1. A null argument matches the first entry
// whose object is gone.
int UIBaseList::IndexOf(const engine::LayoutElement* item) const {
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == item) return static_cast<int>(i);
  return -1;
}

void UIBaseList::Foreach(const Callback<void(engine::LayoutElement*)>& callback) const {
  if (!callback) return;
  // A copy: the callback may change the list.
  const std::vector<engine::Ref<engine::LayoutElement>> items = _children;
  // An item destroyed elsewhere, or by an earlier call in this loop, is passed as null.
  for (const auto& item : items) callback(item.get());
}

// There is no check for duplicates: an item added twice is listed twice. Without a content the
// item is still listed, but keeps its parent.
void UIBaseList::AddItem(engine::LayoutElement* item) {
  if (item == nullptr) return;
  if (engine::RectTransform* content = scrollRectContent()) item->transform()->SetParent(content, false);
  _children.emplace_back(item);
}

// Appends, then moves. In a list of 3, index 1 puts the item at 3 and moves it to 1; an index of 7
// is refused by MoveItemTo, so the item stays last.
void UIBaseList::AddItem(engine::LayoutElement* item, int index) {
  if (item == nullptr) return;
  AddItem(item);
  MoveItemTo(childrenCount() - 1, index);
}

// toIndex is the item's place in the finished list. Moving 0 to 2 in A B C D first leaves B C D,
// then gives B C A D. After the erase there are count - 1 entries, so the highest allowed toIndex,
// count - 1, is still a valid insert position at the end.
void UIBaseList::MoveItemTo(int fromIndex, int toIndex) {
  const int count = childrenCount();
  if (fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
  engine::Ref<engine::LayoutElement> item = _children[static_cast<size_t>(fromIndex)];
  _children.erase(_children.begin() + fromIndex);
  _children.insert(_children.begin() + toIndex, item);
}

void UIBaseList::RemoveItem(engine::LayoutElement* item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  // Erased before the callback runs, so the callback already sees the list without the item. The
  // object itself stays alive and under its parent.
  _children.erase(_children.begin() + index);
  if (delegateOnChildRemoved) delegateOnChildRemoved(item);
}

void UIBaseList::RemoveAndDestroyItem(engine::LayoutElement* item) {
  // The callback in RemoveItem may destroy the item itself; the reference then reads null and the
  // destroy below is skipped. An item that is not in the list is destroyed all the same.
  const engine::Ref<engine::LayoutElement> held(item);
  RemoveItem(item);
  if (held) engine::Destroy(held->gameObject());
}

void UIBaseList::Clear() { RemoveAll(&UIBaseList::RemoveItem); }

void UIBaseList::ClearAndDestroy() { RemoveAll(&UIBaseList::RemoveAndDestroyItem); }

void UIBaseList::RemoveAll(void (UIBaseList::*remove)(engine::LayoutElement*)) {
  // Takes the front entry afresh on each pass instead of iterating, because the removal callback
  // may change the list and would invalidate an iterator. IndexOf finds the front entry at 0, so
  // each pass shortens the list before the callback runs.
  while (!_children.empty()) {
    // An item destroyed elsewhere reads null; it leaves the list all the same.
    if (engine::LayoutElement* first = _children.front().get())
      (this->*remove)(first);
    else
      _children.erase(_children.begin());
  }
}

// Rebuilds the list in child order without calling delegateOnChildRemoved. Children that have no
// LayoutElement are left out, and with no content the list ends up empty.
void UIBaseList::CollectChildren() {
  _children.clear();
  engine::RectTransform* content = scrollRectContent();
  if (content == nullptr) return;
  for (int i = 0; i < content->childCount(); ++i) {
    if (auto* element = content->GetChild(i)->gameObject()->GetComponent<engine::LayoutElement>())
      _children.emplace_back(element);
  }
}

void UIBaseList::CollectChildrenAndLayout() {
  CollectChildren();
  // Forced now rather than left to the next layout pass, so that the caller can read final sizes
  // straight away.
  if (engine::RectTransform* content = scrollRectContent())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

void UIBaseList::ResetContentPosition() {
  if (engine::RectTransform* content = scrollRectContent()) content->set_anchoredPosition({0, 0});
  if (engine::ScrollRect* view = scrollRect()) view->set_horizontalNormalizedPosition(0);
}

// Measures the list's own rectangle, not that of a layout group. If there is no RectTransform, the
// last measured size is returned.
engine::Vector2 UIBaseList::minLayoutGroupSize() {
  if (auto* rect = gameObject()->GetComponent<engine::RectTransform>())
    _minLayoutGroupSize = {rect->rect().width, rect->rect().height};
  return _minLayoutGroupSize;
}

void UIBaseList::SetupAllDelegate() {
  UIDragEvent* drag = dragTouch();
  const engine::Ref<UIBaseList> self(this);
  using Slot = PointerEventCallback UIBaseList::*;
  // Each relay keeps a member pointer, not a copy of the callback, and reads the member when the
  // event fires. Delegates can therefore be set, replaced or cleared after this call without
  // wiring the drag component again.
  const auto relay = [self](Slot slot) {
    return PointerEventCallback([self, slot](const engine::PointerEventData& data) {
      if (UIBaseList* list = self.get(); list != nullptr && list->*slot) (list->*slot)(data);
    });
  };
  drag->SetBeginDragEvent(relay(&UIBaseList::delegateOnBeginDrag));
  drag->SetDragEvent(relay(&UIBaseList::delegateOnDrag));
  drag->SetEndDragEvent(relay(&UIBaseList::delegateOnEndDrag));
}

// Reading has a side effect: a missing ScrollRect is added to the object. dragTouch does the same
// for its component.
engine::ScrollRect* UIBaseList::scrollRect() {
  if (!_scrollRect) _scrollRect = gameObject()->GetOrAddComponent<engine::ScrollRect>();
  return _scrollRect.get();
}

UIDragEvent* UIBaseList::dragTouch() {
  if (!_dragTouch) _dragTouch = gameObject()->GetOrAddComponent<UIDragEvent>();
  return _dragTouch.get();
}

engine::RectTransform* UIBaseList::scrollRectContent() {
  engine::ScrollRect* view = scrollRect();
  return view != nullptr ? view->content() : nullptr;
}

// Puts the view at its start once, in the first LateUpdate: (0, 1), the top, for a vertical view
// and (0, 0), the left, otherwise. A scroll position set before that frame is overwritten.
void UIBaseList::LateUpdate() {
  if (_hasInitial) return;
  _hasInitial = true;
  if (engine::ScrollRect* view = scrollRect())
    view->set_normalizedPosition(view->vertical() ? engine::Vector2{0, 1} : engine::Vector2{0, 0});
}

// Dropping the callbacks also releases whatever they captured.
void UIBaseList::OnDestroy() {
  delegateOnProgressChange = nullptr;
  delegateOnBeginDrag = nullptr;
  delegateOnDrag = nullptr;
  delegateOnEndDrag = nullptr;
  delegateOnChildRemoved = nullptr;
}

void UIBaseList::NotifyProgress(float value) const {
  if (delegateOnProgressChange) delegateOnProgressChange(value);
}

// --- the three layouts ------------------------------------------------------------------------

engine::GridLayoutGroup* UIGridCommonList::layoutGroup() {
  engine::RectTransform* content = scrollRectContent();
  return content != nullptr ? content->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
}

// The vertical axis wins: a view that scrolls both ways is treated as vertical here and in both
// progress methods.
engine::Scrollbar* UIGridCommonList::scrollbar() {
  engine::ScrollRect* view = scrollRect();
  return view->vertical() ? view->verticalScrollbar() : view->horizontalScrollbar();
}

// The scroll view's own value, not flipped: a vertical grid reads 1 at the top, where
// UIVerticalCommonList reads 0.
float UIGridCommonList::progress() {
  engine::ScrollRect* view = scrollRect();
  return view->vertical() ? view->verticalNormalizedPosition() : view->horizontalNormalizedPosition();
}

void UIGridCommonList::set_progress(float value) {
  engine::ScrollRect* view = scrollRect();
  if (view->vertical())
    view->set_verticalNormalizedPosition(value);
  else
    view->set_horizontalNormalizedPosition(value);
  // Listeners get the value as passed in, not one read back from the view.
  NotifyProgress(value);
}

void UIGridCommonList::Awake() {
  // Wired here, before anyone has set a delegate, which works because the relays look the
  // delegates up on each event.
  SetupAllDelegate();
  CollectChildren();
}

engine::HorizontalLayoutGroup* UIHorizontalCommonList::layoutGroup() {
  engine::RectTransform* content = scrollRectContent();
  return content != nullptr ? content->gameObject()->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
}

engine::Scrollbar* UIHorizontalCommonList::scrollbar() { return scrollRect()->horizontalScrollbar(); }

float UIHorizontalCommonList::progress() { return scrollRect()->horizontalNormalizedPosition(); }

void UIHorizontalCommonList::set_progress(float value) {
  scrollRect()->set_horizontalNormalizedPosition(value);
  NotifyProgress(value);
}

engine::VerticalLayoutGroup* UIVerticalCommonList::layoutGroup() {
  engine::RectTransform* content = scrollRectContent();
  return content != nullptr ? content->gameObject()->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
}

engine::Scrollbar* UIVerticalCommonList::scrollbar() { return scrollRect()->verticalScrollbar(); }

// Flipped so that progress runs from 0 at the top to 1 at the bottom: a normalized position of
// 0.75 reads as 0.25.
float UIVerticalCommonList::progress() { return 1 - scrollRect()->verticalNormalizedPosition(); }

void UIVerticalCommonList::set_progress(float value) {
  // The inverse of progress(): 0.25 is stored as 0.75. Listeners receive the unflipped 0.25, so
  // the two must change together.
  scrollRect()->set_verticalNormalizedPosition(1 - value);
  NotifyProgress(value);
}

}  // namespace qv::QuorvanUI
