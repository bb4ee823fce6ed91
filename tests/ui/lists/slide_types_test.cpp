// The slide list, its slots and the wheel layout come from template documents with their
// designer settings, and wake with them.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/core/template.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/ui_test.h"
#include "ui/lists/register_types.h"
#include "ui/lists/ui_slide_list.h"
#include "ui/lists/wheel_layout.h"

namespace {

using testing::ElementsAre;

// Fixture for building list widgets from JSON templates. Each test instantiates a document under
// one 400 x 200 canvas and then checks the components it finds on the returned root object.
class SlideTypesTest : public uitest::UITest {
 protected:
  SlideTypesTest() {
    // Registration comes before any Instantiate call, because the documents name their components
    // by type string, such as "UISlideList".
    qv::RegisterListTypes();
    canvas_ = MakeCanvas(400, 200);
  }
  // The template is a local that is gone on return, so the tests work only with the instantiated
  // objects. Malformed JSON makes the parse throw, which fails the test.
  engine::GameObject* Instantiate(const char* document) {
    const engine::Template t("T", nlohmann::json::parse(document));
    return engine().Instantiate(t, canvas_->transform());
  }
  engine::Canvas* canvas_ = nullptr;
};

// Only slot B carries a UISlideListItem in the document, yet three items are expected below, so
// slots A and C must get theirs from the list.
TEST_F(SlideTypesTest, ASlideListTemplateCarriesItsSettingsAndSlotEvents) {
  engine::GameObject* go = Instantiate(R"({"name": "Slide", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 100]}},
      {"type": "UISlideList", "fields": {"_content": {"ref": "content"}, "_selectTemplateIndex": 1,
        "_isLoop": true, "_runningDuration": 0.25, "_autoPlayInterval": 2, "_slideScaleList": [1, 0.5],
        "_easeFunc": {"codeImplements": true, "funcLongName": "qv/UAnimation.Tween.EaseFunc/EaseLinear"},
        "_isDrag": true, "_dragDistance": 20}}],
    "children": [{"name": "Content", "id": "content", "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "A", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}}]},
        {"name": "B", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
          {"type": "UISlideListItem", "fields": {"_clickEvent": []}}]},
        {"name": "C", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}}]}]}]})");
  auto* list = go->GetComponent<qv::UISlideList>();
  ASSERT_NE(list, nullptr);
  // The reference is resolved by the id "content", not by the object's name, "Content".
  ASSERT_NE(list->content(), nullptr);
  EXPECT_EQ(list->content()->gameObject()->name(), "Content");
  EXPECT_FLOAT_EQ(list->runningDuration(), 0.25f);
  EXPECT_FLOAT_EQ(list->autoPlayInterval(), 2);
  EXPECT_TRUE(list->isDrag());
  EXPECT_FLOAT_EQ(list->dragDistance(), 20);
  // A linear ease returns its input. 0.3 tells it from symmetric curves, which would also give 0.5
  // at 0.5.
  EXPECT_FLOAT_EQ(list->preferEaseFunc()(0.3f), 0.3f);
  list->Init(nullptr, nullptr, nullptr, nullptr);
  // With slot 1 marked and item 0 selected, slot 0 stands for index -1, which wraps to 6 among 7
  // items.
  list->SetListItemCount(7, 0, true);
  // Loop mode: the slot before the marked one shows the last item.
  ASSERT_EQ(list->itemList().size(), 3u);
  EXPECT_EQ(list->itemList()[0]->itemIndex(), 6);
  // Scales go by distance from the marked slot: 0 steps takes entry 0 (1), 1 step takes entry 1
  // (0.5).
  EXPECT_FLOAT_EQ(list->itemList()[1]->transform()->localScale.x, 1);
  EXPECT_FLOAT_EQ(list->itemList()[2]->transform()->localScale.x, 0.5f);
}

// Nothing is called between instantiation and the first checks, so waking alone must fill the
// boxes.
TEST_F(SlideTypesTest, AWheelTemplateWakesWithItsRing) {
  engine::GameObject* go = Instantiate(R"({"name": "Wheel", "components": [
      {"type": "RectTransform"},
      {"type": "WheelLayout", "fields": {"_content": {"ref": "content"}, "_sensitive": 40,
        "_virtualPositions": [[0, 0], [50, 10], [0, 30], [-50, 10]], "_rightVisibleIndex": 2,
        "_leftVisibleIndex": 3}}],
    "children": [{"name": "Content", "id": "content", "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "v0", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]},
        {"name": "v1", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]},
        {"name": "v2", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]},
        {"name": "v3", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]}]}]})");
  auto* wheel = go->GetComponent<qv::WheelLayout>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->virtualItemCnt(), 4);
  std::vector<std::string> boxes;
  // at() throws for a missing key, so an empty box is recorded as "". Box 3 gets v2 because views
  // are handed out in box order and hidden box 2 takes none.
  for (int k = 0; k < 4; ++k)
    boxes.push_back(wheel->box2Content().contains(k) ? wheel->box2Content().at(k)->gameObject()->name() : "");
  // Boxes 0, 1 and 3 lie on the visible arc.
  EXPECT_THAT(boxes, ElementsAre("v0", "v1", "", "v2"));
  EXPECT_VEC3_NEAR(wheel->box2Content().at(1)->localPosition, 50, 10, 0);
  // At 40 per step, 50 is one whole step with 10 left over, so the offset read back is the
  // remainder, not the value set.
  wheel->set_currentOffset(50);
  EXPECT_EQ(wheel->currentIndex(), 1);
  EXPECT_NEAR(wheel->currentOffset(), 10, 1e-3f);
}

}  // namespace
