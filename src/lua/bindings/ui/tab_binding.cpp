// UITab and UITabItem: scripts select tabs, hear of the selection, and edit an item's pages.
// An index outside the tab fails as a script error. An item's events are set only to nil,
// which drops their run-time listeners (their designer calls stay).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/engine/engine_event_handle.h"
#include "lua/bindings/engine/lua_object_list.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_tab.h"

namespace qv {

namespace {

using QuorvanUI::UITab;
using QuorvanUI::UITabItem;

// Scripts reach SelectTab through this function, with both flags as parameters of their own,
// because a function pointer would not carry any default arguments.
void SelectTab(UITab& self, int index, bool forceSelect, bool ignoreTabSelected) {
  self.SelectTab(index, forceSelect, ignoreTabSelected);
}
// Does the same for the current tab, so no index is taken.
void SelectCurrent(UITab& self, bool forceSelect, bool ignoreTabSelected) {
  self.SelectCurrentTab(forceSelect, ignoreTabSelected);
}
int Count(UITab& self) { return self.Count(); }

// Without an argument the selection is not forced: SelectSelf() does the same as
// SelectSelf(false).
void SelectSelf(UITabItem& self) { self.SelectSelf(false); }
void SelectSelfForced(UITabItem& self, bool forceSelect) { self.SelectSelf(forceSelect); }

// The event is a template parameter, so one body serves both onSelected and onUnselected, and each
// use is a plain function the binding can take.
template <engine::EngineEvent<> UITabItem::*E>
TypedEventHandle<> EventOf(UITabItem& self) {
  return HandleOf<TypedEventHandle<>>(self, self.*E);
}
// Handles an assignment to an event property in three cases: nil drops the run-time listeners, the
// event's own handle changes nothing, and any other handle throws.
template <engine::EngineEvent<> UITabItem::*E>
void ClearEvent(UITabItem& self, std::optional<TypedEventHandle<>> value) {
  // Compares addresses, so a handle to onUnselected, or to another item's onSelected, is refused
  // when assigned to this item's onSelected.
  if (value && value->event != &(self.*E))
    throw engine::LuaScriptError("an event is set by its listeners: only nil (no run-time listeners) can be set");
  // Reached with a value only if it is this event's own handle, so that such an assignment keeps
  // the listeners.
  if (!value) (self.*E).RemoveAllListeners();
}

// Builds a new list on each read, so a script that adds to the result does not change the item's
// links; it has to assign linkObjList or call AddLinkObject.
LuaObjectList<engine::GameObject> Links(UITabItem& self) {
  LuaObjectList<engine::GameObject> list;
  for (const auto& link : self.linkObjList) list.items.push_back(link.get());
  return list;
}
// Replaces all links with the objects of the table; an empty table leaves the item without links.
void SetLinks(UITabItem& self, engine::LuaTable table) {
  // The table is read in full before the old links are cleared, so a failure while reading leaves
  // them in place.
  auto entries = table.Pairs<int64_t, engine::GameObject*>();
  // Walking a Lua table gives no promised order, so the entries are sorted by index. Keys are
  // unique in a table, so there are no ties.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  self.linkObjList.clear();
  // Null objects are skipped and gaps close: a table with a at 1, null at 2 and b at 5 gives the
  // links a, b.
  for (const auto& [index, object] : entries)
    if (object != nullptr) self.linkObjList.emplace_back(object);
}

}  // namespace

// onTabSelected has no getter, so scripts can set the callback but not read it back.
void Lua_QuorvanUI_UITab::reg(lua_State* L) {
  engine::LuaClass<UITab>(L, "QuorvanUI.UITab")
      .Base<engine::Behaviour>()
      .Method<&UITab::IndexOfItem>("IndexOfItem")
      .Method<&UITab::GetItem>("GetItem")
      .Method<&UITab::Reset>("Reset")
      .Method<&SelectTab>("SelectTab")
      .Method<&SelectCurrent>("SelectCurrentTab")
      .Property<nullptr, &LuaCallbackSetter<&UITab::onTabSelected>>("onTabSelected")
      .Property<&UITab::selected>("selected")
      .Property<&Count>("Count");
}

// Assigning linkObjList goes through SetLinks, while AddLinkObject and its neighbours are the
// item's own methods and edit the links in place. The events pair a getter that gives a handle
// with the restricted setter above.
void Lua_QuorvanUI_UITabItem::reg(lua_State* L) {
  engine::LuaClass<UITabItem>(L, "QuorvanUI.UITabItem")
      .Base<engine::Behaviour>()
      .Method<&SelectSelf, &SelectSelfForced>("SelectSelf")
      .Method<&UITabItem::UnselectSelf>("UnselectSelf")
      .Method<&UITabItem::AddLinkObject>("AddLinkObject")
      .Method<&UITabItem::RemoveLinkObject>("RemoveLinkObject")
      .Method<&UITabItem::RemoveAllLinkObject>("RemoveAllLinkObject")
      .Property<&EventOf<&UITabItem::onSelected>, &ClearEvent<&UITabItem::onSelected>>("onSelected")
      .Property<&EventOf<&UITabItem::onUnselected>, &ClearEvent<&UITabItem::onUnselected>>("onUnselected")
      .Property<&Links, &SetLinks>("linkObjList")
      .Property<&UITabItem::selectAble, &UITabItem::set_selectAble>("selectAble")
      .Property<&UITabItem::isSelected>("isSelected")
      .Property<&UITabItem::tabManager>("tabManager")
      .Property<&UITabItem::button>("button");
}

}  // namespace qv
