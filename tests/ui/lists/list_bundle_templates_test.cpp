// A loop list whose item templates are named by the bundle path of a loaded bundle (a path no
// bundle holds is reported and the entry skipped).
#include "ui/lists/register_types.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle.h"
#include "engine/core/template.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/ui_test.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"
#include "ui/lists/ui_loop_list_view.h"

namespace {

using qv::UILoopListView;

class ListTypesTest : public uitest::UITest {
 protected:
  ListTypesTest() {
    // The types are registered before anything is instantiated, because the template below names
    // UILoopListView only by its type string.
    qv::RegisterListTypes();
    const std::string row =
        R"({"name": "Row", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}}]})";
    // The bundle is built and loaded in memory, so the test needs no files. It holds only the Row
    // path; the Missing path used below is deliberately in no bundle.
    engine::AssetBundle::LoadFromMemory(
        qvcontent::BuildBundle("rows", {qvcontent::MakeAsset("Assets/Game/ui/Row.prefab", {row.begin(), row.end()})}));
  }
};

TEST_F(ListTypesTest, ATemplateSetsTheListsSettingsAndItsItemTemplatesByPath) {
  engine::Canvas* canvas = MakeCanvas(200, 300);
  // Each mItemPrefab is a path string here, so the template has to be looked up among the loaded
  // bundles while the list's fields are read.
  const engine::Template list("List", nlohmann::json::parse(R"({"name": "List", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [100, 200], "pivot": [0.5, 1]}},
      {"type": "ScrollRect", "fields": {"content": {"ref": "content"}, "horizontal": false}},
      {"type": "UILoopListView", "fields": {"mArrangeType": 0, "mSupportScrollBar": true, "mItemGridCount": 1,
        "mItemSnapPivot": [0, 1], "mItemPrefabConfigList": [
          {"mItemPrefab": "Assets/Game/ui/Row.prefab", "mPadding": 4, "mInitCreateCount": 2, "mStartPosOffset": 6},
          {"mItemPrefab": "Assets/Game/ui/Missing.prefab"}]}}],
    "children": [{"name": "Content", "id": "content", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]}}]}]})"));
  auto* view = engine().Instantiate(list, canvas->transform())->GetComponent<UILoopListView>();
  ASSERT_NE(view, nullptr);
  // The entry whose path was not found still takes its place, so both are counted and later
  // entries would keep their index; only its template stays empty.
  ASSERT_EQ(view->mItemPrefabConfigList.size(), 2u);
  const qv::LoopListItemConfig& row = view->mItemPrefabConfigList[0];
  ASSERT_TRUE(row.mItemPrefab);
  EXPECT_EQ(row.mItemPrefab->name(), "Row");
  EXPECT_FLOAT_EQ(row.mPadding, 4);
  EXPECT_EQ(row.mInitCreateCount, 2);
  EXPECT_FLOAT_EQ(row.mStartPosOffset, 6);
  EXPECT_FALSE(view->mItemPrefabConfigList[1].mItemPrefab);
  EXPECT_TRUE(log_.Contains("No loaded bundle holds the item template \"Assets/Game/ui/Missing.prefab\""));
  EXPECT_EQ(view->mItemSnapPivot, (engine::Vector2{0, 1}));

  // No name callback is given, so the items come from the first configuration. The padding of 4
  // checked at the end shows that its settings reached them too.
  view->InitListView(30, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  Frames();
  ASSERT_FALSE(view->shownItems().empty()) << "the list fills from the template it was given by path";
  // A shown item is renamed by its place counted from one, so item 0 is "item_1" and no longer
  // "Row".
  EXPECT_EQ(view->shownItems()[0]->gameObject()->name(), "item_1");
  EXPECT_FLOAT_EQ(view->shownItems()[0]->_padding, 4);
}

}  // namespace
