// The loop list for scripts: its parameter object, the list, its items and its pull-to-load row.
// Arrangements and loading states are integers (LoopListArrangeType, LoopListPullLoadingState);
// the fill callbacks arrive as callbacks of their exact shapes; a template's configuration
// reaches scripts as a table with its template's name.
#include <optional>
#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/lists/ui_loop_list_view.h"

namespace engine {

// A copy of a template's configuration: {mItemPrefab = template name, mPadding,
// mInitCreateCount, mStartPosOffset}.
template <>
struct LuaType<qv::LoopListItemConfig> {
  // Builds a new table on every call, so a script that writes into it changes its own copy and not
  // the list's configuration. There is no Read, so this type travels from host to script and not
  // back.
  static int Push(lua_State* L, const qv::LoopListItemConfig& v) {
    // Reserves room for the four named fields and no array part; the size is a hint and does not
    // limit the table.
    lua_createtable(L, 0, 4);
    // Without a template the key is left out, so scripts read mItemPrefab as nil and the other
    // three fields are still filled.
    if (v.mItemPrefab) {
      lua_pushstring(L, v.mItemPrefab->name().c_str());
      // The value is on top and the table just below it, hence -2. lua_setfield pops the value, so
      // the table is on top again before the next field; each push here must be paired with its
      // setfield.
      lua_setfield(L, -2, "mItemPrefab");
    }
    lua_pushnumber(L, v.mPadding);
    lua_setfield(L, -2, "mPadding");
    // Pushed as an integer, unlike the two offsets around it, so a count of 2 reaches the script
    // as 2 and not 2.0.
    lua_pushinteger(L, v.mInitCreateCount);
    lua_setfield(L, -2, "mInitCreateCount");
    lua_pushnumber(L, v.mStartPosOffset);
    lua_setfield(L, -2, "mStartPosOffset");
    // One value, the table, is left for the caller.
    return 1;
  }
};

template <>
struct LuaDocType<qv::LoopListItemConfig> {
  // The documented type is the plain word "table" whatever the context, as the value has no
  // registered class of its own.
  static std::string Name(LuaDocContext&) { return "table"; }
};

}  // namespace engine

namespace qv {

namespace {

// The list sits on a fresh object named after the class; the script receives the component.
// NewLoadingItem does the same for the pull row.
UILoopListView* NewList() { return engine::GameObject::Create("UILoopListView")->AddComponent<UILoopListView>(); }
UILoopListViewLoadingItem* NewLoadingItem() {
  return engine::GameObject::Create("UILoopListViewLoadingItem")->AddComponent<UILoopListViewLoadingItem>();
}

int GetArrange(UILoopListView& self) { return static_cast<int>(self.ArrangeType()); }
// Values outside 0 to 3 are dropped without an error and the present arrangement stays: 3 is
// applied, 4 and -1 change nothing. Casting them unchecked would hand the list an arrangement it
// has no case for. A new enumerator needs the upper bound raised.
void SetArrange(UILoopListView& self, int type) {
  if (type >= 0 && type <= 3) self.set_ArrangeType(static_cast<LoopListArrangeType>(type));
}
engine::Vector3 CornerInViewPort(UILoopListView& self, UILoopListViewItem* item, int corner) {
  // An unknown corner gives a default vector instead of an error, so a script cannot tell it from
  // a real corner at that position.
  if (corner < 0 || corner > 3) return {};
  return self.GetItemCornerPosInViewPort(item, static_cast<ItemCornerEnum>(corner));
}
// The item and grid callbacks share their types pairwise: onInit with onGridInit, onRefresh with
// onGridRefresh. Swapping two of the same type still compiles, so the order here and in the host
// call must be kept by hand.
void Init(UILoopListView& self, int count, UILoopListView::PrefabNameCallback onName,
          UILoopListView::ItemInitCallback onInit, UILoopListView::ItemRefreshCallback onRefresh,
          UILoopListView::ItemInitCallback onGridInit, UILoopListView::ItemRefreshCallback onGridRefresh,
          const LoopListViewInitParam* param) {
  // The callbacks are moved because the list takes them over, while param is passed on as the
  // pointer it came as.
  self.InitListView(count, std::move(onName), std::move(onInit), std::move(onRefresh), std::move(onGridInit),
                    std::move(onGridRefresh), param);
}
std::optional<LoopListItemConfig> PrefabConfig(UILoopListView& self, const std::string& prefabName) {
  // The pointer leads into the list's own configuration, so it is not handed to the script; the
  // next line copies what it points to.
  const LoopListItemConfig* config = self.GetItemPrefabConfig(prefabName);
  // A null result becomes an empty optional. The explicit optional type gives both branches of the
  // conditional a common type; the copy alone and nullopt have none.
  return config != nullptr ? std::optional<LoopListItemConfig>(*config) : std::nullopt;
}
int GetLoadingState(UILoopListViewLoadingItem& self) { return static_cast<int>(self.loadingState()); }
// Same rule as for the arrangement: 0 to 3 is applied, and other numbers leave the loading state
// as it is, with no error to the script.
void SetLoadingState(UILoopListViewLoadingItem& self, int state) {
  if (state >= 0 && state <= 3) self.set_loadingState(static_cast<LoopListPullLoadingState>(state));
}
// Passes the five arguments in the host's order. refreshAll and asyncShow are both bool and stand
// side by side, so exchanging them would go unnoticed by the compiler.
void SetCount(UILoopListView& self, int count, int moveToIndex, bool refreshAll, bool asyncShow, float offset) {
  self.SetListItemCount(count, moveToIndex, refreshAll, asyncShow, offset);
}

}  // namespace

void Lua_LoopListViewInitParam::reg(lua_State* L) {
  // Scripts fill the fields directly and pass the object as the last argument of InitListView, or
  // start from CopyDefaultInitParam and change some of them.
  engine::LuaClass<LoopListViewInitParam>(L, "LoopListViewInitParam")
      .Constructor<&engine::LuaConstruct<LoopListViewInitParam>>()
      .Static<&LoopListViewInitParam::CopyDefaultInitParam>("CopyDefaultInitParam")
      .Field<&LoopListViewInitParam::mDistanceForRecycle0>("mDistanceForRecycle0")
      .Field<&LoopListViewInitParam::mDistanceForNew0>("mDistanceForNew0")
      .Field<&LoopListViewInitParam::mDistanceForRecycle1>("mDistanceForRecycle1")
      .Field<&LoopListViewInitParam::mDistanceForNew1>("mDistanceForNew1")
      .Field<&LoopListViewInitParam::mSmoothDumpRate>("mSmoothDumpRate")
      .Field<&LoopListViewInitParam::mSnapFinishThreshold>("mSnapFinishThreshold")
      .Field<&LoopListViewInitParam::mSnapVecThreshold>("mSnapVecThreshold")
      .Field<&LoopListViewInitParam::mItemDefaultWithPaddingSize>("mItemDefaultWithPaddingSize");
}

void Lua_UILoopListView::reg(lua_State* L) {
  // Members with enums, optional results or corner numbers go through the local wrappers, the rest
  // straight to the host. GetShownItemByIndex and GetShownItemByIndexWithoutCheck are bound to the
  // same method, so both names give the same result. The five callback properties are write-only:
  // a script can replace a callback but not read it back.
  engine::LuaClass<UILoopListView>(L, "UILoopListView")
      .Base<UIDragBehaviour>()
      .Constructor<&NewList>()
      .Method<&Init>("InitListView")
      .Method<&SetCount>("SetListItemCount")
      .Method<&UILoopListView::MoveToItemIndex>("MoveToItemIndex")
      .Method<&UILoopListView::ResetListView>("ResetListView")
      .Method<&UILoopListView::SetListViewDirty>("SetListViewDirty")
      .Method<&UILoopListView::UpdateListView>("UpdateListView")
      .Method<&UILoopListView::OnBeginDrag>("OnBeginDrag")
      .Method<&UILoopListView::OnDrag>("OnDrag")
      .Method<&UILoopListView::OnEndDrag>("OnEndDrag")
      .Method<&UILoopListView::NewListViewItem>("NewListViewItem")
      .Method<&UILoopListView::RefreshAllItems>("RefreshAllItems")
      .Method<&UILoopListView::RefreshAllItemsWithFirstIndex>("RefreshAllItemsWithFirstIndex")
      .Method<&UILoopListView::RefreshAllShownItemWithFirstIndexAndPos>("RefreshAllShownItemWithFirstIndexAndPos")
      .Method<&UILoopListView::RefreshItem>("RefreshItem")
      .Method<&UILoopListView::OnItemSizeChanged>("OnItemSizeChanged")
      .Method<&UILoopListView::OnItemPrefabChanged>("OnItemPrefabChanged")
      .Method<&PrefabConfig>("GetItemPrefabConfig")
      .Method<&UILoopListView::GetShownItemByItemIndex>("GetShownItemByItemIndex")
      .Method<&UILoopListView::GetShownItemByIndex>("GetShownItemByIndex")
      .Method<&UILoopListView::GetShownItemByIndex>("GetShownItemByIndexWithoutCheck")
      .Method<&UILoopListView::GetIndexInShownItemList>("GetIndexInShownItemList")
      .Method<&UILoopListView::DoActionForEachShownItem>("DoActionForEachShownItem")
      .Method<&CornerInViewPort>("GetItemCornerPosInViewPort")
      .Method<&UILoopListView::ClearSnapData>("ClearSnapData")
      .Method<&UILoopListView::ForceSnapUpdateCheck>("ForceSnapUpdateCheck")
      .Method<&UILoopListView::SetSnapTargetItemIndex>("SetSnapTargetItemIndex")
      .Method<&UILoopListView::FinishSnapImmediately>("FinishSnapImmediately")
      .Method<&UILoopListView::UpdateAllShownItemSnapData>("UpdateAllShownItemSnapData")
      .Method<&UILoopListView::AsyncShow>("AsyncShow")
      .Property<&GetArrange, &SetArrange>("ArrangeType")
      .Property<&UILoopListView::ItemGridCount, &UILoopListView::set_ItemGridCount>("ItemGridCount")
      .Property<&UILoopListView::IsVertList>("IsVertList")
      .Property<&UILoopListView::ItemTotalCount>("ItemTotalCount")
      .Property<&UILoopListView::ContainerTrans>("ContainerTrans")
      .Property<&UILoopListView::ScrollRect>("ScrollRect")
      .Property<&UILoopListView::IsDraging>("IsDraging")
      .Property<&UILoopListView::ItemSnapEnable, &UILoopListView::set_ItemSnapEnable>("ItemSnapEnable")
      .Property<&UILoopListView::SupportScrollBar, &UILoopListView::set_SupportScrollBar>("SupportScrollBar")
      .Property<&UILoopListView::ShownItemCount>("ShownItemCount")
      .Property<&UILoopListView::ViewPortSize>("ViewPortSize")
      .Property<&UILoopListView::ViewPortWidth>("ViewPortWidth")
      .Property<&UILoopListView::ViewPortHeight>("ViewPortHeight")
      .Property<&UILoopListView::Progress>("Progress")
      .Property<&UILoopListView::CurSnapNearestItemIndex>("CurSnapNearestItemIndex")
      .Property<nullptr, &LuaCallbackSetter<&UILoopListView::mOnBeginDragAction>>("mOnBeginDragAction")
      .Property<nullptr, &LuaCallbackSetter<&UILoopListView::mOnDragingAction>>("mOnDragingAction")
      .Property<nullptr, &LuaCallbackSetter<&UILoopListView::mOnEndDragAction>>("mOnEndDragAction")
      .Property<nullptr, &LuaCallbackSetter<&UILoopListView::mOnSnapItemFinished>>("mOnSnapItemFinished")
      .Property<nullptr, &LuaCallbackSetter<&UILoopListView::mOnSnapNearestChanged>>("mOnSnapNearestChanged");
}

void Lua_UILoopListViewItem::reg(lua_State* L) {
  using Item = UILoopListViewItem;
  // Most field names lose their leading underscore on the way to scripts, so _itemIndex is read as
  // itemIndex. They are bound as fields: writing one stores the value and runs no layout or
  // refresh code. No constructor is registered for this class, while the list and the loading row
  // each have one.
  engine::LuaClass<Item>(L, "UILoopListViewItem")
      .Base<engine::Behaviour>()
      .Method<&Item::InitGrids>("InitGrids")
      .Method<&Item::OnGridInit>("OnGridInit")
      .Method<&Item::OnItemRefresh>("OnItemRefresh")
      .Method<&Item::OnGridRefresh>("OnGridRefresh")
      .Method<&Item::AsyncShow>("AsyncShow")
      .Method<&Item::NormalShow>("NormalShow")
      .Method<&Item::GetChild>("GetChild")
      .Method<&Item::SetLoadingState>("SetLoadingState")
      .Method<&Item::SetLoadingEvent>("SetLoadingEvent")
      .Method<&Item::OnDestroy>("OnDestroy")
      .Field<&Item::_isLoadingItem>("isLoadingItem")
      .Field<&Item::isRecycled>("isRecycled")
      .Field<&Item::_itemIndex>("itemIndex")
      .Field<&Item::_itemId>("itemId")
      .Field<&Item::_itemInitState>("itemInitState")
      .Field<&Item::_itemPrefabName>("itemPrefabName")
      .Field<&Item::_padding>("padding")
      .Field<&Item::_distanceWithViewPortSnapCenter>("distanceWithViewPortSnapCenter")
      .Field<&Item::_itemCreatedCheckFrameCount>("itemCreatedCheckFrameCount")
      .Field<&Item::_startPosOffset>("startPosOffset")
      .Field<&Item::_parentListView>("parentListView")
      .Property<&Item::cachedRectTransform>("cachedRectTransform")
      .Property<&Item::topY>("topY")
      .Property<&Item::bottomY>("bottomY")
      .Property<&Item::leftX>("leftX")
      .Property<&Item::rightX>("rightX")
      .Property<&Item::itemSize>("itemSize")
      .Property<&Item::itemSizeWithPadding>("itemSizeWithPadding");
}

void Lua_UILoopListViewLoadingItem::reg(lua_State* L) {
  using Item = UILoopListViewLoadingItem;
  // The three methods are registered again under the names used by the base, here through the
  // loading row's type. loadingState uses the integer wrappers above, so an assignment out of
  // range is ignored there, whereas loadingItemSize goes directly to the host's setter.
  engine::LuaClass<Item>(L, "UILoopListViewLoadingItem")
      .Base<UILoopListViewItem>()
      .Constructor<&NewLoadingItem>()
      .Method<&Item::SetLoadingState>("SetLoadingState")
      .Method<&Item::SetLoadingEvent>("SetLoadingEvent")
      .Method<&Item::OnDestroy>("OnDestroy")
      .Property<&Item::loadingItemSize, &Item::set_loadingItemSize>("loadingItemSize")
      .Property<&GetLoadingState, &SetLoadingState>("loadingState");
}

}  // namespace qv
