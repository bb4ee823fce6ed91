/*
 * Keeps a group of tab items in which the tab records the chosen one and each item carries its own
 * selected flag, events and linked objects. A choice may enter through the tab or through an
 * item's button; SelectTabItem and SelectSelf call each other, and the flag and the record stop
 * the second pass. The child list is a cache that is rebuilt lazily after the children change.
 */
#include "ui/widgets/ui_tab.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "services/game_state/game_state.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

// --- the tab --------------------------------------------------------------------------------

const std::vector<engine::Ref<UITabItem>>& UITab::itemList() {
  if (!_itemListBuilt) {
    _itemList.clear();
    engine::Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i)
      if (auto* item = own->GetChild(i)->gameObject()->GetComponent<UITabItem>()) _itemList.emplace_back(item);
    _itemListBuilt = true;
  }
  return _itemList;
}

// Brings the items in line with the recorded one. That item finds itself already recorded, so its
// events and links run but onTabSelected does not.
void UITab::Awake() {
  UITabItem* recorded = _selectedItem.get();
  // A copy: selecting runs designer events that may change the children.
  const std::vector<engine::Ref<UITabItem>> items = itemList();
  for (const auto& item : items) {
    if (!item) continue;
    if (item.get() == recorded)
      item->SelectSelf(false);
    else
      item->UnselectSelf();
  }
}

void UITab::Start() {
  // While the game runs, the scripts choose the first tab.
  if (GameState::Current().GameRunning || _selectedItem || itemList().empty()) return;
  SelectTabItem(itemList().front().get(), false, false);
}

void UITab::OnDestroy() {
  _itemList.clear();
  // Marked as built so that a later itemList() returns the empty list instead of walking the
  // children again.
  _itemListBuilt = true;
  onTabSelected = nullptr;
  _selectedItem.reset();
}

void UITab::SelectTabItem(UITabItem* item, bool forceSelect, bool ignoreTabSelected) {
  if (item == nullptr) return;
  if (item == _selectedItem.get() && item->isSelected() && !forceSelect) return;
  // The previous item is unselected before the record changes, so its listeners still see it as
  // selected().
  if (UITabItem* previous = _selectedItem.get(); previous != nullptr && previous != item) previous->UnselectSelf();
  _selectedItem = item;
  // SelectSelf calls back into SelectTabItem, which returns at once because the item is now both
  // recorded and flagged. On this path the item's events and links come before onTabSelected.
  item->SelectSelf(forceSelect);
  if (onTabSelected && !ignoreTabSelected) onTabSelected(IndexOfItem(_selectedItem.get()));
}

void UITab::SelectTab(int index, bool forceSelect, bool ignoreTabSelected) {
  SelectTabItem(GetItem(index), forceSelect, ignoreTabSelected);
}

void UITab::SelectCurrentTab(bool forceSelect, bool ignoreTabSelected) {
  SelectTabItem(_selectedItem.get(), forceSelect, ignoreTabSelected);
}

int UITab::IndexOfItem(UITabItem* item) {
  const auto& items = itemList();
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& ref) { return ref.get() == item; });
  // The null test matters because an emptied reference in the list would otherwise match a null
  // item.
  return it == items.end() || item == nullptr ? -1 : static_cast<int>(it - items.begin());
}

UITabItem* UITab::GetItem(int index) {
  const auto& items = itemList();
  // The negative test comes first, as the cast would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= items.size())
    throw std::out_of_range("tab index " + std::to_string(index) + " outside 0.." + std::to_string(items.size()));
  return items[static_cast<size_t>(index)].get();
}

void UITab::Reset() {
  if (UITabItem* item = _selectedItem.get()) item->UnselectSelf();
  _selectedItem.reset();
}

// --- an item --------------------------------------------------------------------------------

UITab* UITabItem::tabManager() const {
  engine::Transform* parent = transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponent<UITab>() : nullptr;
}

engine::Button* UITabItem::button() {
  if (!_button) _button = GetComponent<engine::Button>();
  return _button.get();
}

void UITabItem::Awake() {
  // Passing `this` as the owner lets OnDestroy remove exactly this listener.
  if (engine::Button* b = button()) b->onClick().AddListener([this] { SelectSelf(false); }, this);
}

void UITabItem::OnDestroy() {
  if (engine::Button* b = button()) b->onClick().RemoveListener(this);
  onSelected.RemoveAllListeners();
  onUnselected.RemoveAllListeners();
  linkObjList.clear();
  _button.reset();
}

void UITabItem::SelectSelf(bool forceSelect) {
  if (!_selectAble || (_selected && !forceSelect)) return;
  UITab* tab = tabManager();
  if (tab == nullptr) {
    QVDebug::LogError("UITabItem should be under UITab");
    return;
  }
  // Set before the tab is called: the tab calls SelectSelf(false) on a newly recorded item, and
  // the flag makes that inner call return. After a click, onTabSelected therefore runs before
  // onSelected and the links.
  _selected = true;
  tab->SelectTabItem(this, false, false);
  onSelected.Invoke();
  ShowLinks(true);
}

void UITabItem::UnselectSelf() {
  // Listeners run while isSelected() is still true. The tab's record is not touched here; the tab
  // updates it itself.
  onUnselected.Invoke();
  _selected = false;
  ShowLinks(false);
}

void UITabItem::ShowLinks(bool shown) {
  // A copy: activating a page runs its components, which may edit the list.
  const std::vector<engine::Ref<engine::GameObject>> links = linkObjList;
  for (const auto& link : links)
    if (link) link->SetActive(shown);
}

void UITabItem::AddLinkObject(engine::GameObject* object) {
  if (object == nullptr) return;
  if (std::find(linkObjList.begin(), linkObjList.end(), engine::Ref<engine::GameObject>(object)) == linkObjList.end())
    linkObjList.emplace_back(object);
}

void UITabItem::RemoveLinkObject(engine::GameObject* object) {
  const auto it = std::find(linkObjList.begin(), linkObjList.end(), engine::Ref<engine::GameObject>(object));
  if (it != linkObjList.end()) linkObjList.erase(it);
}

}  // namespace qv::QuorvanUI
