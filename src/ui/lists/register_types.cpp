/*
 * Describes the list components to the type registry, so that documents can set their fields and
 * events can call their methods by name. RegisterListTypes is the entry point: it registers the
 * loop list and its items itself and leaves the other families to helpers. Most members are bound
 * directly by a string key and a member pointer. Two loop-list settings go through reader
 * functions instead, because their JSON has to be checked and converted before it is stored, and
 * those readers report bad input by throwing std::invalid_argument.
 */
#include "ui/lists/register_types.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/asset_type.h"
#include "engine/core/engine_event.h"
#include "engine/core/log.h"
#include "engine/core/object_document.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "ui/lists/click_event_listener.h"
#include "ui/lists/scroll_rect_ext.h"
#include "ui/lists/u_log_page.h"
#include "ui/lists/ui_base_list.h"
#include "ui/lists/ui_list_progress_show.h"
#include "ui/lists/ui_loop_list_view.h"
#include "ui/lists/ui_scroll_follower.h"
#include "ui/lists/ui_scroll_rect_item_activer.h"
#include "ui/lists/ui_scrollbar_helper.h"
#include "ui/lists/ui_slide_list.h"
#include "ui/lists/wheel_layout.h"

namespace qv {

namespace {

using engine::TypeRegistry;
using Json = nlohmann::json;

// A number of an entry, absent meaning the default.
template <class T>
T EntryNumber(const Json& entry, const char* key, T fallback) {
  // Only a missing key gives the fallback; a key that is present, even with a null value, goes on
  // to the number conversion.
  const auto it = entry.find(key);
  return it == entry.end() ? fallback : engine::detail::JsonFieldNumber<T>(*it);
}

// An item template given by the bundle path of a template in a loaded bundle; a path no bundle
// holds is logged and leaves the entry without a template, which the list reports and skips.
engine::Template* TemplateAtPath(const std::string& path) {
  // The cast gives null both when nothing was found and when the asset found is not a template, so
  // the two cases share the error message below.
  auto* found = dynamic_cast<engine::Template*>(
      engine::AssetBundle::FindInLoadedBundles(path, engine::AssetType::Of<engine::Template>()));
  if (found == nullptr) engine::Debug::LogError("No loaded bundle holds the item template \"" + path + "\"");
  return found;
}

// The item templates: [{"mItemPrefab", "mPadding", "mInitCreateCount", "mStartPosOffset"}]. A
// template is named by its bundle path, or travels inside the list's own document as an object
// document and becomes a template asset named after its root object.
void ReadItemPrefabConfigs(UILoopListView& list, const Json& v, engine::RefResolver&) {
  // An object or a null is refused too; an empty array is accepted and clears the list's
  // templates.
  if (!v.is_array()) throw std::invalid_argument("expected a list of item templates");
  // Read whole before it replaces the list's, so that a bad entry leaves the list as it was.
  std::vector<LoopListItemConfig> configs;
  for (const Json& entry : v) {
    if (!entry.is_object()) throw std::invalid_argument("expected an item template entry");
    LoopListItemConfig config;
    // The template comes in three forms: a string is a bundle path, a missing key or null means no
    // template, and anything else is treated as an embedded document. An empty string also means
    // no template and, unlike an unknown path, logs nothing.
    if (const auto prefab = entry.find("mItemPrefab"); prefab != entry.end() && prefab->is_string()) {
      if (!prefab->get_ref<const std::string&>().empty())
        config.mItemPrefab = TemplateAtPath(prefab->get<std::string>());
    } else if (prefab != entry.end() && !prefab->is_null()) {
      // An empty result means the document passed. Checking before NewAsset keeps a malformed
      // document from becoming an asset, and the exception carries the checker's own description
      // of the problem.
      const std::string problem = engine::CheckObjectDocument(*prefab, "mItemPrefab");
      if (!problem.empty()) throw std::invalid_argument(problem);
      // A document without a name still yields a template, with an empty name.
      config.mItemPrefab = engine::NewAsset<engine::Template>(prefab->value("name", std::string()), *prefab);
    }
    // The three numbers are optional: an entry holding just a path and "mPadding": 8 gets a gap of
    // 8, no items made in advance and a start offset of 0.
    config.mPadding = EntryNumber<float>(entry, "mPadding", 0);
    config.mInitCreateCount = EntryNumber<int>(entry, "mInitCreateCount", 0);
    config.mStartPosOffset = EntryNumber<float>(entry, "mStartPosOffset", 0);
    // An entry is kept even when its template is null, so positions in the list match positions in
    // the JSON array.
    configs.push_back(std::move(config));
  }
  // Reached only when no entry threw. The assignment replaces the whole list and does not merge
  // with earlier templates.
  list.mItemPrefabConfigList = std::move(configs);
}

void ReadArrangeType(UILoopListView& list, const Json& v, engine::RefResolver&) {
  const int type = engine::detail::JsonFieldNumber<int>(v);
  // The cast below does not check its value, so the range is tested here: 0 to 3 pass, while 4 or
  // -1 throws and leaves the list's arrangement as it was.
  if (type < 0 || type > 3) throw std::invalid_argument("arrangement out of range: " + std::to_string(type));
  list.mArrangeType = static_cast<LoopListArrangeType>(type);
}

// The item's settings, for the item and the types derived from it (members of the base taken
// as members of T, which the builder expects).
template <class T>
engine::TypeBuilder<T> ItemFields(engine::TypeBuilder<T> b) {
  using Event = engine::EngineEvent<>& (T::*)();
  // For a derived T, &T::showEvent has the type of a pointer to a member of the base, which would
  // not match a builder for T; the casts convert it. The builder is returned so that the caller
  // can go on adding the derived type's own members.
  return b.Event("_showEvent", static_cast<Event>(&T::showEvent))
      .Event("_asyncShowEvent", static_cast<Event>(&T::asyncShowEvent))
      .Field("_isLoadingItem", static_cast<bool T::*>(&T::_isLoadingItem))
      .Field("_children", static_cast<std::vector<engine::Ref<engine::GameObject>> T::*>(&T::_children));
}

// The slide list, its slots and the wheel layout.
void RegisterSlideLists() {
  // These keys are the same as those in RegisterSlideListTypes, so a field added to the slide list
  // needs an entry in both functions.
  TypeRegistry::Register<UISlideList>("UISlideList")
      .Field("_content", &UISlideList::_content)
      .Field("_selectTemplateIndex", &UISlideList::_selectTemplateIndex)
      .Field("_isHorizontal", &UISlideList::_isHorizontal)
      .Field("_isLoop", &UISlideList::_isLoop)
      .Field("_runningDuration", &UISlideList::_runningDuration)
      .Field("_autoPlayInterval", &UISlideList::_autoPlayInterval)
      .Field("_easeFunc", &UISlideList::_easeFunc)
      .Field("_slideScaleList", &UISlideList::_slideScaleList)
      .Field("_isDrag", &UISlideList::_isDrag)
      .Field("_dragDistance", &UISlideList::_dragDistance);
  // Designers wire a slot's own button to SelectSelf.
  TypeRegistry::Register<UISlideListItem>("UISlideListItem")
      .Event("_selectEvent", &UISlideListItem::selectEvent)
      .Event("_unSelectEvent", &UISlideListItem::unSelectEvent)
      .Event("_clickEvent", &UISlideListItem::clickEvent)
      .Method("SelectSelf", &UISlideListItem::SelectSelf);
  // The members are bound by address, so what a document sets is written straight into the
  // layout's own fields, without a setter running.
  TypeRegistry::Register<WheelLayout>("WheelLayout")
      .Field("_virtualPositions", &WheelLayout::_virtualPositions)
      .Field("_currentIndex", &WheelLayout::_currentIndex)
      .Field("_sensitive", &WheelLayout::_sensitive)
      .Field("_rightVisibleIndex", &WheelLayout::_rightVisibleIndex)
      .Field("_leftVisibleIndex", &WheelLayout::_leftVisibleIndex)
      .Field("_content", &WheelLayout::_content);
}

// A common list with what designer events call on it: the list operations without arguments and
// the progress.
template <class L>
void RegisterCommonList(const char* name) {
  using Base = QuorvanUI::UIBaseList;
  // Each cast names the exact signature wanted, which picks one form should the base have
  // overloads, and turns the pointer to a base member into one for L. MoveItemTo is bound in its
  // form with two ints. set_progress is looked up in L itself, so a list type used here must have
  // or inherit it.
  TypeRegistry::Register<L>(name)
      .Method("ResetContentPosition", static_cast<void (L::*)()>(&Base::ResetContentPosition))
      .Method("Clear", static_cast<void (L::*)()>(&Base::Clear))
      .Method("ClearAndDestroy", static_cast<void (L::*)()>(&Base::ClearAndDestroy))
      .Method("CollectChildren", static_cast<void (L::*)()>(&Base::CollectChildren))
      .Method("CollectChildrenAndLayout", static_cast<void (L::*)()>(&Base::CollectChildrenAndLayout))
      .Method("MoveItemTo", static_cast<void (L::*)(int, int)>(&Base::MoveItemTo))
      .Method("set_progress", &L::set_progress);
}

void RegisterCommonLists() {
  // The string is the registered name and leaves out the QuorvanUI namespace, so a document refers
  // to the type by the bare class name.
  RegisterCommonList<QuorvanUI::UIGridCommonList>("UIGridCommonList");
  RegisterCommonList<QuorvanUI::UIHorizontalCommonList>("UIHorizontalCommonList");
  RegisterCommonList<QuorvanUI::UIVerticalCommonList>("UIVerticalCommonList");
  // Besides the two fields, both set_progress and SetProgress are exposed, under names that differ
  // in more than case; an event has to use the exact spelling.
  TypeRegistry::Register<QuorvanUI::UIScrollbarHelper>("UIScrollbarHelper")
      .Field("_speed", &QuorvanUI::UIScrollbarHelper::_speed)
      .Field("_progress", &QuorvanUI::UIScrollbarHelper::_progress)
      .Method("set_progress", &QuorvanUI::UIScrollbarHelper::set_progress)
      .Method("SetProgress", &QuorvanUI::UIScrollbarHelper::SetProgress);
}

void RegisterScrollExtensions() {
  // Inherits refers to the base by its registered name, not by its C++ type, so the string has to
  // match the name the scroll rectangle is registered under. Neither of these two types adds
  // fields of its own.
  TypeRegistry::Register<QuorvanUI::ScrollRectExt>("ScrollRectExt").Inherits("ScrollRect");
  TypeRegistry::Register<QuorvanUI::UIScrollFollower>("UIScrollFollower").Inherits("ScrollRect");
  // The group does not inherit ScrollRect: it exposes its list of followers and the two methods
  // that act on an item.
  TypeRegistry::Register<QuorvanUI::UIScrollFollowerGroup>("UIScrollFollowerGroup")
      .Field("followerList", &QuorvanUI::UIScrollFollowerGroup::followerList)
      .Method("SelectItem", &QuorvanUI::UIScrollFollowerGroup::SelectItem)
      .Method("RevertItem", &QuorvanUI::UIScrollFollowerGroup::RevertItem);
  TypeRegistry::Register<QuorvanUI::UIScrollRectItemActiver>("UIScrollRectItemActiver")
      .Field("itemList", &QuorvanUI::UIScrollRectItemActiver::itemList);
  // Registered by name alone, so a document can carry the component but has no settings to give
  // it.
  TypeRegistry::Register<QuorvanUI::UIListProgressShow>("UIListProgressShow");
}

void RegisterLogPage() {
  // The first six fields are the page's view and input controls; the next six hold its filter and
  // switch values. The methods are exposed so that the page's buttons can call them by name.
  TypeRegistry::Register<ULogPage>("ULogPage")
      .Field("_logListView", &ULogPage::_logListView)
      .Field("_inputConditionFilter", &ULogPage::_inputConditionFilter)
      .Field("_dropDownLevelFilter", &ULogPage::_dropDownLevelFilter)
      .Field("_toggleInteract", &ULogPage::_toggleInteract)
      .Field("_toggleAutoTop", &ULogPage::_toggleAutoTop)
      .Field("_toggleAutoReceive", &ULogPage::_toggleAutoReceive)
      .Field("_conditionFilter", &ULogPage::_conditionFilter)
      .Field("_isLogAreaInteract", &ULogPage::_isLogAreaInteract)
      .Field("_isLogAutoTop", &ULogPage::_isLogAutoTop)
      .Field("_levelFilter", &ULogPage::_levelFilter)
      .Field("_isExtend", &ULogPage::_isExtend)
      .Field("_isLogAutoReceive", &ULogPage::_isLogAutoReceive)
      .Method("Show", &ULogPage::Show)
      .Method("Hide", &ULogPage::Hide)
      .Method("Quit", &ULogPage::Quit)
      .Method("Clear", &ULogPage::Clear)
      .Method("Extend", &ULogPage::Extend)
      .Method("Refresh", &ULogPage::Refresh);
}

}  // namespace

void RegisterListTypes() {
  // No fields are exposed, since its handlers are set from code and Get adds the component to an
  // object when needed.
  TypeRegistry::Register<ClickEventListener>("ClickEventListener");
  TypeRegistry::Register<UILoopListView>("UILoopListView")
      .Custom("mItemPrefabConfigList", &ReadItemPrefabConfigs)
      .Custom("mArrangeType", &ReadArrangeType)
      .Field("mCenterAlign", &UILoopListView::mCenterAlign)
      .Field("mMoveContentNotFull", &UILoopListView::mMoveContentNotFull)
      .Field("mNeedSortItemSibling", &UILoopListView::mNeedSortItemSibling)
      .Field("mItemInitAsyncTime", &UILoopListView::mItemInitAsyncTime)
      .Field("mItemShowAsyncTime", &UILoopListView::mItemShowAsyncTime)
      .Field("mItemSnapEnable", &UILoopListView::mItemSnapEnable)
      .Field("mSupportScrollBar", &UILoopListView::mSupportScrollBar)
      .Field("mViewPortSnapPivot", &UILoopListView::mViewPortSnapPivot)
      .Field("mItemSnapPivot", &UILoopListView::mItemSnapPivot)
      .Field("mItemGridCount", &UILoopListView::mItemGridCount);
  // The plain item needs nothing beyond the shared members, so the returned builder is dropped.
  ItemFields(TypeRegistry::Register<UILoopListViewItem>("UILoopListViewItem"));
  // The loading item gets the shared members first and then its three events and its size, so a
  // setting added to ItemFields reaches both item types.
  ItemFields(TypeRegistry::Register<UILoopListViewLoadingItem>("UILoopListViewLoadingItem"))
      .Event("_pullingEvent", &UILoopListViewLoadingItem::pullingEvent)
      .Event("_loadingEvent", &UILoopListViewLoadingItem::loadingEvent)
      .Event("_loadedEvent", &UILoopListViewLoadingItem::loadedEvent)
      .Field("_loadingItemSize", &UILoopListViewLoadingItem::_loadingItemSize);
  RegisterSlideLists();
  RegisterCommonLists();
  RegisterScrollExtensions();
  RegisterLogPage();
}

}  // namespace qv
