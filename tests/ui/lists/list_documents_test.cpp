// Loop lists built from scene documents: the list's settings and its item templates travel in
// the document; settings that do not fit are refused with an error and leave the defaults.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_test.h"
#include "ui/lists/register_types.h"
#include "ui/lists/ui_loop_list_view.h"

namespace {

class ListDocumentsTest : public uitest::UITest {
 protected:
  // Registration comes before any Load, since the scene document names its list components by type
  // string.
  ListDocumentsTest() { qv::RegisterListTypes(); }

  // A canvas with a vertical list whose loop-list fields are `listFields`.
  qv::UILoopListView* Load(const std::string& listFields) {
    // The caller's text is spliced in as the value of "fields", so it must be one complete JSON
    // object. The reference "k" ties the scroll view to the child declared further down with that
    // id.
    const std::string scene = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "List", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [100, 300], "pivot": [0.5, 1]}},
          {"type": "ScrollRect", "fields": {"content": {"ref": "k"}, "inertia": false}},
          {"type": "UILoopListView", "fields": )" +
                              listFields + R"(}],
         "children": [
          {"id": "k", "name": "Content", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 0], "pivot": [0.5, 1], "anchorMin": [0.5, 1],
                                                 "anchorMax": [0.5, 1]}}]}]}]}
    ]})";
    engine().mutable_app().screenWidth = 400;
    engine().mutable_app().screenHeight = 400;
    // The scene's name is entered in the build scenes before the load uses it, and both must
    // match.
    engine().SetBuildScenes({{"Designed", ""}});
    engine().LoadSceneFromJson("Designed", scene, engine::LoadSceneMode::Additive);
    Frames(1);
    // The list is found by name, so a test that calls Load repeatedly has to remove the earlier
    // canvas first.
    return engine().FindByName("List")->GetComponent<qv::UILoopListView>();
  }
};

TEST_F(ListDocumentsTest, AListDocumentCarriesItsSettingsAndItemTemplates) {
  // Here each mItemPrefab is a whole template written in place, so no bundle has to be loaded.
  qv::UILoopListView* list = Load(R"({
    "mItemPrefabConfigList": [
      {"mItemPrefab": {"name": "Row", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}}]},
       "mPadding": 10, "mInitCreateCount": 2},
      {"mItemPrefab": {"name": "Loader", "components": [{"type": "RectTransform"},
                                                       {"type": "UILoopListViewLoadingItem",
                                                        "fields": {"_loadingItemSize": 80}}]}}],
    "mArrangeType": 0, "mItemSnapEnable": true, "mViewPortSnapPivot": [0.5, 0.5], "mItemGridCount": 1,
    "mItemInitAsyncTime": -1, "mSupportScrollBar": false})");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->mItemPrefabConfigList.size(), 2u);
  EXPECT_FLOAT_EQ(list->mItemPrefabConfigList[0].mPadding, 10);
  EXPECT_TRUE(list->ItemSnapEnable());
  EXPECT_FLOAT_EQ(list->mViewPortSnapPivot.y, 0.5f);
  list->InitListView(
      100, [](int index) { return std::string(index == 99 ? "Loader" : "Row"); }, nullptr, nullptr, nullptr, nullptr,
      nullptr);
  // Rows advance by 50 + 10 = 60, so ten of them cover 600, twice the viewport's 300. Item 99 is
  // far from shown at this point, which means pull loading does not depend on the loader row being
  // on screen.
  EXPECT_TRUE(list->supportPullLoading());
  // Rows of 50 with gaps of 10 fill the viewport and a viewport beyond it; the two rows made at
  // the start are among them.
  EXPECT_EQ(list->ShownItemCount(), 11);
  EXPECT_EQ(list->pool("Row")->pooledCount(), 0u);
  EXPECT_FLOAT_EQ(list->GetShownItemByIndex(1)->_padding, 10);
  list->MoveToItemIndex(99, 0);
  // The cast succeeds only if item 99 was made from the "Loader" template; a "Row" item has no
  // loading component and would give null.
  auto* row = dynamic_cast<qv::UILoopListViewLoadingItem*>(list->GetShownItemByItemIndex(99));
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->loadingItemSize(), 80);
}

TEST_F(ListDocumentsTest, SettingsThatDoNotFitAreRefused) {
  struct Case {
    const char* fields;
    const char* error;
  };
  // The cases fail at different depths: a value out of range, an object where a list belongs, a
  // wrong type inside an entry, and a wrong type inside a nested template.
  for (const Case& c : {Case{R"({"mArrangeType": 7})", "arrangement out of range"},
                        Case{R"({"mItemPrefabConfigList": {"mPadding": 1}})", "expected a list of item templates"},
                        Case{R"({"mItemPrefabConfigList": [{"mPadding": "wide"}]})", "expected a number"},
                        Case{R"({"mItemPrefabConfigList": [{"mItemPrefab": {"name": 3}}]})", "mItemPrefab"}}) {
    // A new recorder for each case, in place before the load, keeps an error from an earlier case
    // from satisfying this one.
    engine::LogRecorder log;
    qv::UILoopListView* list = Load(c.fields);
    // A refused setting must not cost the component itself: the list still exists with its
    // defaults.
    ASSERT_NE(list, nullptr) << c.fields;
    EXPECT_TRUE(log.Contains(c.error)) << c.fields;
    EXPECT_EQ(list->ArrangeType(), qv::LoopListArrangeType::TopToBottom) << c.fields;
    // In the third case the faulty padding drops the whole entry, so no half-read configuration is
    // left behind.
    EXPECT_TRUE(list->mItemPrefabConfigList.empty()) << c.fields;
    // Destroyed at once rather than at the end of a frame, or the next Load could find this case's
    // list by name.
    engine::DestroyImmediate(engine().FindByName("Canvas"));
  }
}

}  // namespace
