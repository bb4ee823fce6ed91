#include "ui/lists/register_types.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_type.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "ui/lists/scroll_rect_ext.h"
#include "ui/lists/u_log_page.h"
#include "ui/lists/ui_base_list.h"
#include "ui/lists/ui_list_progress_show.h"
#include "ui/lists/ui_loop_list_view.h"
#include "ui/lists/ui_scroll_follower.h"
#include "ui/lists/ui_scroll_rect_item_activer.h"
#include "ui/lists/ui_scrollbar_helper.h"

namespace qv {

namespace {

using engine::TypeRegistry;

// A loop list's templates: [{"mItemPrefab": "<template path>", "mPadding": 0,
// "mInitCreateCount": 0, "mStartPosOffset": 0}], the paths of loaded bundles.
void ReadItemConfigs(UILoopListView& list, const nlohmann::json& v, engine::RefResolver&) {
  if (!v.is_array()) throw std::invalid_argument("expected an array of item templates");
  for (const nlohmann::json& entry : v) {
    if (!entry.is_object()) throw std::invalid_argument("an item template entry must be an object");
    LoopListItemConfig config;
    const std::string path = entry.value("mItemPrefab", std::string());
    config.mItemPrefab = dynamic_cast<engine::Template*>(
        engine::AssetBundle::FindInLoadedBundles(path, engine::AssetType::Of<engine::Template>()));
    if (!config.mItemPrefab) engine::Debug::LogError("No loaded bundle holds the item template \"" + path + "\"");
    config.mPadding = entry.value("mPadding", 0.f);
    config.mInitCreateCount = entry.value("mInitCreateCount", 0);
    config.mStartPosOffset = entry.value("mStartPosOffset", 0.f);
    list.mItemPrefabConfigList.push_back(config);
  }
}

void RegisterLoopList() {
  TypeRegistry::Register<UILoopListView>("UILoopListView")
      .Custom("mItemPrefabConfigList", ReadItemConfigs)
      .Field("mArrangeType", &UILoopListView::mArrangeType)
      .Field("mSupportScrollBar", &UILoopListView::mSupportScrollBar)
      .Field("mItemSnapEnable", &UILoopListView::mItemSnapEnable)
      .Field("mItemGridCount", &UILoopListView::mItemGridCount);
  TypeRegistry::Register<UILoopListViewItem>("UILoopListViewItem").Field("_children", &UILoopListViewItem::_children);
}

// A common list with what designer events call on it: the list operations without arguments and
// the progress.
template <class L>
void RegisterCommonList(const char* name) {
  using Base = QuorvanUI::UIBaseList;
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
  RegisterCommonList<QuorvanUI::UIGridCommonList>("UIGridCommonList");
  RegisterCommonList<QuorvanUI::UIHorizontalCommonList>("UIHorizontalCommonList");
  RegisterCommonList<QuorvanUI::UIVerticalCommonList>("UIVerticalCommonList");
  TypeRegistry::Register<QuorvanUI::UIScrollbarHelper>("UIScrollbarHelper")
      .Field("_speed", &QuorvanUI::UIScrollbarHelper::_speed)
      .Field("_progress", &QuorvanUI::UIScrollbarHelper::_progress)
      .Method("set_progress", &QuorvanUI::UIScrollbarHelper::set_progress)
      .Method("SetProgress", &QuorvanUI::UIScrollbarHelper::SetProgress);
}

void RegisterScrollExtensions() {
  TypeRegistry::Register<QuorvanUI::ScrollRectExt>("ScrollRectExt").Inherits("ScrollRect");
  TypeRegistry::Register<QuorvanUI::UIScrollFollower>("UIScrollFollower").Inherits("ScrollRect");
  TypeRegistry::Register<QuorvanUI::UIScrollFollowerGroup>("UIScrollFollowerGroup")
      .Field("followerList", &QuorvanUI::UIScrollFollowerGroup::followerList)
      .Method("SelectItem", &QuorvanUI::UIScrollFollowerGroup::SelectItem)
      .Method("RevertItem", &QuorvanUI::UIScrollFollowerGroup::RevertItem);
  TypeRegistry::Register<QuorvanUI::UIScrollRectItemActiver>("UIScrollRectItemActiver")
      .Field("itemList", &QuorvanUI::UIScrollRectItemActiver::itemList);
  TypeRegistry::Register<QuorvanUI::UIListProgressShow>("UIListProgressShow");
}

void RegisterLogPage() {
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
  RegisterLoopList();
  RegisterCommonLists();
  RegisterScrollExtensions();
  RegisterLogPage();
}

}  // namespace qv
