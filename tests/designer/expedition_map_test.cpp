/*
 * Checks how the map controller keeps its per-layer progress values and turns one into a scroll
 * position. The fixture builds a real scroll view, the test hands its game object to the
 * controller, and MoveToLayer then writes the stored value to one normalized axis of it. Until a
 * view is set, moving does nothing.
 */
#include "designer/u_expedition_map_controller.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/ui_test.h"

namespace {

using qv::UExpeditionMapController;

class ExpeditionMapTest : public uitest::UITest {
 protected:
  // A 100 x 100 view over a 400 x 400 content, scrolling both ways, at its top left.
  engine::ScrollRect* MakeScrollView() {
    engine::Canvas* canvas = MakeCanvas(200, 200);
    engine::RectTransform* root = MakeRect("view", canvas->transform(), {100, 100});
    auto* scroll = root->gameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = MakeRect("content", root, {400, 400});
    // Anchors and pivot share the top left corner, so offset zero lines the corners up. 400 units
    // of content in a 100 unit view leave 300 to scroll each way.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 1});
    content->set_anchoredPosition({0, 0});
    scroll->set_viewport(root);
    scroll->set_content(content);
    scroll->set_movementType(engine::ScrollRect::MovementType::Clamped);
    Frames();
    return scroll;
  }
};

TEST_F(ExpeditionMapTest, LayersScrollVerticallyFirstAndProgressOutsideTheStoreIsMinusOne) {
  auto* map = engine().CreateGameObject("map")->AddComponent<UExpeditionMapController>();
  map->set_LayersCapacity(5);
  // Seven values go in with a capacity of 5: index 5 still reads back, while index 6 gives -1.
  map->LayersProgress() = {0, 0.25f, 0.5f, 1.5f, 0.75f, 1, 0.1f};
  EXPECT_EQ(map->GetLayerProgress(6), -1) << "beyond the capacity";
  EXPECT_EQ(map->GetLayerProgress(-1), -1);
  EXPECT_EQ(map->GetLayerProgress(5), 1);
  map->MoveToLayer(1);  // no scroll view: nothing

  engine::ScrollRect* scroll = MakeScrollView();
  const float horizontal = scroll->horizontalNormalizedPosition();
  map->SetScrollRect(scroll->gameObject());
  ASSERT_EQ(map->ScrollRect(), scroll);
  map->MoveToLayer(1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), horizontal, 1e-4) << "both ways: only the vertical";
  map->MoveToLayer(3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4) << "1.5 lies outside [0, 1]";

  // With vertical scrolling off, the same call drives the horizontal axis.
  scroll->set_vertical(false);
  map->MoveToLayer(2);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4);
  map->SetScrollRect(engine().CreateGameObject("plain"));
  EXPECT_EQ(map->ScrollRect(), nullptr);
}

}  // namespace
