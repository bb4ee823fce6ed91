// The dynamic lists for scripts: the shared base with the data operations, and the two axis
// classes, which add their viewport. Data arrive as sequence tables of any script values;
// scrollSoundList reads as the live ListString, so scripts add sound names to it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_lists.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/lists/ui_dynamic_list_views.h"

namespace qv {

namespace {

using List = UIHorizontalOrVerticalDynamicList;
using Values = lua_values::LuaArray<engine::LuaRef>;

// The table has already been read into a vector of references when this runs. It is taken by value
// so that the vector can be moved into the list; the script's table itself is not kept, so adding
// rows to it later does not change the list.
void Setup(List& self, Values datas, float minItemSize, List::Comparison comparsion) {
  self.Setup(std::move(datas.items), minItemSize, std::move(comparsion));
}
// Hands over a whole new vector, as Setup does, and therefore moves it. Each element is a
// reference to a script value, not a deep copy, so a table used as a row stays the script's own
// table.
void UpdateDatas(List& self, Values datas, bool canRefreshSize, const std::string& sizeKeyExt) {
  self.UpdateDatas(std::move(datas.items), canRefreshSize, sizeKeyExt);
}
// Unlike Setup and UpdateDatas, this and the two insert wrappers borrow the converted vector by
// const reference and leave it intact; it lives until the call returns.
void AppendData(List& self, const Values& datas, bool canRefreshSize) { self.AppendData(datas.items, canRefreshSize); }
void InsertDataFront(List& self, const Values& datas) { self.InsertDataFront(datas.items); }
void InsertData(List& self, int index, const Values& datas) { self.InsertData(index, datas.items); }
// Reads integers instead of references, because the elements are positions and not row data.
void MarkItemsDirty(List& self, const lua_values::LuaArray<int>& indices) { self.MarkItemsDirty(indices.items); }
// The handle is returned by value, while the list of names behind it is the one scrollSoundList
// gives out.
ListString SoundList(List& self) { return self.scrollSoundList(); }

// A script's assignment arrives as an operation plus a callback. ApplyCallbackOp works on the slot
// that onRequestItem() exposes, so the operation decides what becomes of the callback already
// there; assigning to the slot directly would lose that distinction. SetRelease and SetSizeModify
// follow the same pattern for their slots.
void SetRequest(List& self, LuaCallbackAssignment<List::RequestItem> value) {
  ApplyCallbackOp(self.onRequestItem(), value.op, value.callback);
}
void SetRelease(List& self, LuaCallbackAssignment<List::ReleaseItem> value) {
  ApplyCallbackOp(self.onReleaseItem(), value.op, value.callback);
}
void SetSizeModify(List& self, LuaCallbackAssignment<List::ItemSizeModify> value) {
  ApplyCallbackOp(self.onItemSizeModify(), value.op, value.callback);
}

// Makes the hosting object first, since a component is obtained through AddComponent and not built
// on its own; the script receives the component, and the object carries the class name.
UIVerticalDynamicListView* NewVertical() {
  return engine::GameObject::Create("UIVerticalDynamicListView")->AddComponent<UIVerticalDynamicListView>();
}
UIHorizontalDynamicListView* NewHorizontal() {
  return engine::GameObject::Create("UIHorizontalDynamicListView")->AddComponent<UIHorizontalDynamicListView>();
}

// The axis members, on the axis class itself (their host declarations sit on a shared template).
template <class View>
struct AxisMembers {
  // Taking View& instead of the template base makes the member belong to the class being
  // registered, so the binding sees the same self type as the rest of that class.
  static float GetPreferSize(View& self, engine::RectTransform* item) { return self.GetPreferSize(item); }
  static engine::RectTransform* ViewPort(View& self) { return self.viewPort(); }
  static void SetViewPort(View& self, engine::RectTransform* viewPort) { self.set_viewPort(viewPort); }
};

}  // namespace

void Lua_UIHorizontalOrVerticalDynamicList::reg(lua_State* L) {
  // Registers what both axis classes share through Base<List>. The class has no constructor here;
  // scripts create one of the two axis views. Properties with nullptr as getter can be assigned
  // but not read, among them the three item callbacks.
  engine::LuaClass<List>(L, "UIHorizontalOrVerticalDynamicList")
      .Base<engine::Behaviour>()
      .Method<&Setup>("Setup")
      .Method<&List::Clear>("Clear")
      .Method<&UpdateDatas>("UpdateDatas")
      .Method<&AppendData>("AppendData")
      .Method<&InsertDataFront>("InsertDataFront")
      .Method<&InsertData>("InsertData")
      .Method<&List::UpdateData>("UpdateData")
      .Method<&List::MarkItemDirty>("MarkItemDirty")
      .Method<&MarkItemsDirty>("MarkItemsDirty")
      .Method<&List::MarkAllDirty>("MarkAllDirty")
      .Method<&List::OverrideItemSize>("OverrideItemSize")
      .Method<&List::GetData>("GetData")
      .Method<&List::IndexOfRenderer>("IndexOfRenderer")
      .Method<&List::IndexOfRendererByData>("IndexOfRendererByData")
      .Method<&List::GetPreferSize>("GetPreferSize")
      .Method<&List::UpdateIfDirty>("UpdateIfDirty")
      .Field<&List::GridItemSize>("GridItemSize")
      .Field<&List::GridItemSize_1>("GridItemSize_1")
      .Field<&List::GridLineSize>("GridLineSize")
      .Field<&List::LineItemNum>("LineItemNum")
      .Field<&List::LineChildAlignment>("LineChildAlignment")
      .Field<&List::ItemScale>("ItemScale")
      .Field<&List::NeedScroll>("NeedScroll")
      .Property<&SoundList>("scrollSoundList")
      .Property<&List::minItemSize>("minItemSize")
      .Property<&List::renderDataStartIndex>("renderDataStartIndex")
      .Property<&List::renderDataEndIndex>("renderDataEndIndex")
      .Property<&List::isNeedScroll>("isNeedScroll")
      .Property<&List::spacing>("spacing")
      .Property<&List::progress, &List::set_progress>("progress")
      .Property<&List::contentSize>("contentSize")
      .Property<&List::viewSize>("viewSize")
      .Property<nullptr, &List::set_preFlexPreferSize>("preFlexPreferSize")
      .Property<nullptr, &List::set_nextFlexPreferSize>("nextFlexPreferSize")
      .Property<nullptr, &SetRequest>("onRequestItem")
      .Property<nullptr, &SetRelease>("onReleaseItem")
      .Property<nullptr, &SetSizeModify>("onItemSizeModify");
}

void Lua_UIVerticalDynamicListView::reg(lua_State* L) {
  using View = UIVerticalDynamicListView;
  using M = AxisMembers<View>;
  // Registers GetPreferSize again under the name the base already uses, this time through the
  // vertical class's own member.
  engine::LuaClass<View>(L, "UIVerticalDynamicListView")
      .Base<List>()
      .Constructor<&NewVertical>()
      .Method<&M::GetPreferSize>("GetPreferSize")
      .Property<&M::ViewPort, &M::SetViewPort>("viewPort");
}

// Both viewport names use one accessor pair, so a value written through either is read back
// through the other.
void Lua_UIHorizontalDynamicListView::reg(lua_State* L) {
  using View = UIHorizontalDynamicListView;
  using M = AxisMembers<View>;
  // The horizontal list shows its viewport field to scripts as well as the property.
  engine::LuaClass<View>(L, "UIHorizontalDynamicListView")
      .Base<List>()
      .Constructor<&NewHorizontal>()
      .Method<&M::GetPreferSize>("GetPreferSize")
      .Property<&M::ViewPort, &M::SetViewPort>("viewPort")
      .Property<&M::ViewPort, &M::SetViewPort>("_viewPort");
}

}  // namespace qv
