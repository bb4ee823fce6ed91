#include "ui/lists/register_types.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_type.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "ui/lists/ui_loop_list_view.h"
#include "ui/lists/ui_loop_list_view_item.h"

namespace qv {

namespace {

using Json = nlohmann::json;

// One template entry: {"mItemPrefab": "<bundle path of a template>", "mPadding": 0,
// "mInitCreateCount": 0, "mStartPosOffset": 0}. A path no loaded bundle holds is logged and
// leaves the entry without a template, which the list reports and skips.
LoopListItemConfig ReadItemConfig(const Json& entry) {
  if (!entry.is_object()) throw std::invalid_argument("expected an object per item template");
  LoopListItemConfig config;
  const std::string path = entry.value("mItemPrefab", std::string());
  if (!path.empty()) {
    config.mItemPrefab = dynamic_cast<engine::Template*>(
        engine::AssetBundle::FindInLoadedBundles(path, engine::AssetType::Of<engine::Template>()));
    if (!config.mItemPrefab) engine::Debug::LogError("No loaded bundle holds the item template \"" + path + "\"");
  }
  config.mPadding = entry.value("mPadding", 0.f);
  config.mInitCreateCount = entry.value("mInitCreateCount", 0);
  config.mStartPosOffset = entry.value("mStartPosOffset", 0.f);
  return config;
}

// An arrangement other than the four would leave the list without a direction.
LoopListArrangeType ReadArrangeType(const Json& value) {
  const int type = value.get<int>();
  if (type < 0 || type > 3) throw std::invalid_argument("arrangement " + std::to_string(type) + " is not 0 to 3");
  return static_cast<LoopListArrangeType>(type);
}

}  // namespace

void RegisterListTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<UILoopListView>("UILoopListView")
      .Custom("mItemPrefabConfigList",
              [](UILoopListView& list, const Json& v, engine::RefResolver&) {
                if (!v.is_array()) throw std::invalid_argument("expected an array of item templates");
                list.mItemPrefabConfigList.clear();
                for (const Json& entry : v) list.mItemPrefabConfigList.push_back(ReadItemConfig(entry));
              })
      .Custom("mArrangeType",
              [](UILoopListView& list, const Json& v, engine::RefResolver&) { list.mArrangeType = ReadArrangeType(v); })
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
  TypeRegistry::Register<UILoopListViewItem>("UILoopListViewItem");
}

}  // namespace qv
