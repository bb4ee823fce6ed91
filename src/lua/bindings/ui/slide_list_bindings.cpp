// The slide list for scripts: the list and its slots. The fill and selection callbacks arrive as
// callbacks of their exact shapes; a list made by its constructor sits on a new object named
// after its class. The scale list stays a designer setting (scripts have no float list type).
#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/lists/ui_slide_list.h"

namespace qv {

namespace {

// The pointer returned is not an owning one: the component belongs to the game object created
// here, so the list goes when that object is destroyed.
UISlideList* NewSlideList() { return engine::GameObject::Create("UISlideList")->AddComponent<UISlideList>(); }

// Takes all four callbacks at once. The select and unselect callbacks share one type, so swapping
// them would still compile and only show when a slot is selected or unselected.
void Init(UISlideList& self, UISlideList::ItemInitCallback onInit, UISlideList::ItemRefreshCallback onRefresh,
          UISlideList::ItemSelectCallback onSelect, UISlideList::ItemSelectCallback onUnSelect) {
  // The parameters are this function's own copies, so they are moved into the list instead of
  // being copied again.
  self.Init(std::move(onInit), std::move(onRefresh), std::move(onSelect), std::move(onUnSelect));
}
// The short form of SelectItem: scripts pass just the index, and the list's own defaults apply to
// the rest. It gives nothing back to the script, unlike the full form.
void Jump(UISlideList& self, int index) { self.SelectItem(index); }
// The full form of SelectItem: it takes all six arguments and hands the list's bool result back to
// the script.
bool Select(UISlideList& self, int index, bool isDirect, bool isRunning, float singleInterval, bool forceSelect,
            float intervalOffset) {
  // The order of the arguments matters: bool, int and float convert into each other silently, so a
  // swapped pair would compile without an error.
  return self.SelectItem(index, isDirect, isRunning, singleInterval, forceSelect, intervalOffset);
}

}  // namespace

// UIDragBehaviour is named as the base here, where the slot class below names engine::Behaviour,
// so what is bound for dragging in general is reached through that base.
void Lua_UISlideList::reg(lua_State* L) {
  // Select and Jump share one script name and are told apart by their arguments, six against one.
  // Properties given a single function, such as isHorizontal, preferEaseFunc and totalItemCount,
  // have no setter, so scripts can read but not assign them.
  engine::LuaClass<UISlideList>(L, "UISlideList")
      .Base<UIDragBehaviour>()
      .Constructor<&NewSlideList>()
      .Method<&Init>("Init")
      .Method<&UISlideList::SetListItemCount>("SetListItemCount")
      .Method<&Select, &Jump>("SelectItem")
      .Method<&UISlideList::RunToItem>("RunToItem")
      .Method<&UISlideList::LoopSelectItem>("LoopSelectItem")
      .Method<&UISlideList::IsRunning>("IsRunning")
      .Method<&UISlideList::OnItemSelect>("OnItemSelect")
      .Method<&UISlideList::OnItemUnSelect>("OnItemUnSelect")
      .Method<&UISlideList::OnPointerDown>("OnPointerDown")
      .Method<&UISlideList::OnPointerUp>("OnPointerUp")
      .Method<&UISlideList::OnBeginDrag>("OnBeginDrag")
      .Method<&UISlideList::OnEndDrag>("OnEndDrag")
      .Property<&UISlideList::content, &UISlideList::set_content>("content")
      .Property<&UISlideList::selectTemplateIndex, &UISlideList::set_selectTemplateIndex>("selectTemplateIndex")
      .Property<&UISlideList::isHorizontal>("isHorizontal")
      .Property<&UISlideList::runningDuration, &UISlideList::set_runningDuration>("runningDuration")
      .Property<&UISlideList::autoPlayInterval, &UISlideList::set_autoPlayInterval>("autoPlayInterval")
      .Property<&UISlideList::preferEaseFunc>("preferEaseFunc")
      .Property<&UISlideList::isDrag, &UISlideList::set_isDrag>("isDrag")
      .Property<&UISlideList::dragDistance, &UISlideList::set_dragDistance>("dragDistance")
      .Property<&UISlideList::totalItemCount>("totalItemCount");
}

// Slots have no Constructor here, so scripts work with slots that already exist instead of making
// them through this class.
void Lua_UISlideListItem::reg(lua_State* L) {
  using Item = UISlideListItem;
  // Every property but itemTransform has a setter, so scripts can also write a slot's index, size,
  // position and flags directly.
  engine::LuaClass<Item>(L, "UISlideListItem")
      .Base<engine::Behaviour>()
      .Method<&Item::BindSlideList>("BindSlideList")
      .Method<&Item::SelectSelf>("SelectSelf")
      .Method<&Item::OnClickItem>("OnClickItem")
      .Method<&Item::OnPointerDown>("OnPointerDown")
      .Method<&Item::OnPointerUp>("OnPointerUp")
      .Property<&Item::itemIndex, &Item::set_itemIndex>("itemIndex")
      .Property<&Item::itemTransform>("itemTransform")
      .Property<&Item::slideList, &Item::set_slideList>("slideList")
      .Property<&Item::isInit, &Item::set_isInit>("isInit")
      .Property<&Item::size, &Item::set_size>("size")
      .Property<&Item::isSelected, &Item::set_isSelected>("isSelected")
      .Property<&Item::position, &Item::set_position>("position");
}

}  // namespace qv
