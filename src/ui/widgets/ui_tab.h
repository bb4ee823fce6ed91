// Tabs: UITab turns the children of its object that carry a UITabItem (and a button) into a
// group of which one at a time is selected. An item shows its linked objects (its page) while
// selected and fires its editor events on selection and unselection; the tab reports the index of
// the selected item to a script callback. The item list is built on first use and again whenever
// the tab's children change. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/core/gameobject.h"
#include "engine/ui/controls/button.h"
#include "services/queue/callback.h"

namespace qv::QuorvanUI {

class UITabItem;

class UITab : public engine::Behaviour {
 public:
  // Receives the index of the item selected.
  using TabSelected = Callback<void(int)>;

  // The items: the direct children carrying a UITabItem, in child order.
  const std::vector<engine::Ref<UITabItem>>& itemList();
  int Count() { return static_cast<int>(itemList().size()); }
  UITabItem* selected() const { return _selectedItem.get(); }
  void set_selected(UITabItem* item) { SelectTabItem(item, false, false); }

  // Unselects the previous item, selects `item` and reports its index unless ignoreTabSelected.
  // Nothing for a missing item, or one already selected without forceSelect.
  void SelectTabItem(UITabItem* item, bool forceSelect, bool ignoreTabSelected);
  // SelectTabItem of item `index`; throws std::out_of_range for an index outside the list.
  void SelectTab(int index, bool forceSelect, bool ignoreTabSelected);
  // SelectTabItem of the selected item (with forceSelect: its events and links again).
  void SelectCurrentTab(bool forceSelect, bool ignoreTabSelected);
  // The item's index; -1 when it is not in the list.
  int IndexOfItem(UITabItem* item);
  // Item `index`; throws std::out_of_range for an index outside the list.
  UITabItem* GetItem(int index);
  // Unselects the selected item and forgets it (no callback).
  void Reset();

  TabSelected onTabSelected;

  void Awake() override;
  void Start() override;
  void OnTransformChildrenChanged() override { _itemListBuilt = false; }
  void OnDestroy() override;

 private:
  engine::Ref<UITabItem> _selectedItem;
  std::vector<engine::Ref<UITabItem>> _itemList;
  bool _itemListBuilt = false;
};

class UITabItem : public engine::Behaviour {
 public:
  // Selects the item through its tab; nothing when it is not selectable, or already selected
  // without forceSelect. An item outside a tab logs an error and stays unselected.
  void SelectSelf(bool forceSelect = false);
  // Fires onUnselected, marks the item unselected and hides its linked objects.
  void UnselectSelf();
  // Adds a linked object once; missing objects are ignored.
  void AddLinkObject(engine::GameObject* object);
  void RemoveLinkObject(engine::GameObject* object);
  // Empties the list; the objects keep their state.
  void RemoveAllLinkObject() { linkObjList.clear(); }

  bool selectAble() const { return _selectAble; }
  void set_selectAble(bool on) { _selectAble = on; }
  bool isSelected() const { return _selected; }
  // The UITab on the parent object, or null.
  UITab* tabManager() const;
  // The button on the same object, looked up on first use.
  engine::Button* button();

  engine::EngineEvent<> onSelected;
  engine::EngineEvent<> onUnselected;
  std::vector<engine::Ref<engine::GameObject>> linkObjList;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class UITab;
  void ShowLinks(bool shown);

  bool _selected = false;
  bool _selectAble = true;
  engine::Ref<engine::Button> _button;
};

}  // namespace qv::QuorvanUI
