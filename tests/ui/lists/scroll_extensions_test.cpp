#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/template.h"
#include "engine/ui/controls/scroll_rect.h"
#include "ui/lists/register_types.h"
#include "ui/lists/scroll_rect_ext.h"
#include "ui/lists/ui_list_progress_show.h"
#include "ui/lists/ui_scroll_follower.h"
#include "ui/lists/ui_scroll_rect_item_activer.h"
#include "ui/widgets/ui_drag_event.h"
#include "ui/widgets/widgets_test.h"

namespace {

using engine::ScrollRect;
using engine::Vector2;
using qv::QuorvanUI::ScrollRectExt;
using qv::QuorvanUI::UIScrollFollower;
using qv::QuorvanUI::UIScrollFollowerGroup;
using qv::QuorvanUI::UIScrollRectItemActiver;
using testing::ElementsAre;

class ScrollExtensionsTest : public widgetstest::WidgetsTest {
 protected:
  // A scroll view of type V and `size` at the screen point `centre` whose content (anchored at
  // its centre) is `contentSize`.
  template <class V>
  V* View(const std::string& name, Vector2 centre, Vector2 size, Vector2 contentSize,
          engine::Transform* parent = nullptr) {
    engine::GameObject* go = Target(name, centre, size, parent);
    auto* view = go->AddComponent<V>();
    engine::RectTransform* content = MakeRect(name + "Content", go->transform(), contentSize);
    content->set_anchoredPosition({0, 0});
    view->set_content(content);
    view->inertia = false;
    view->set_movementType(ScrollRect::MovementType::Unrestricted);
    return view;
  }
  static Vector2 Moved(ScrollRect* view) { return view->content()->anchoredPosition(); }
};

// A vertical list inside a horizontal page: a drag that starts sideways goes to the page for its
// whole length, end included; one that starts along the list scrolls the list.
TEST_F(ScrollExtensionsTest, ADragAcrossTheListsAxisGoesToThePage) {
  auto* page = View<ScrollRect>("Page", {100, 100}, {180, 180}, {400, 180});
  page->set_vertical(false);
  auto* pageRelay = page->gameObject()->AddComponent<qv::UIDragEvent>();
  std::vector<std::string> pageCalls;
  pageRelay->SetBeginDragEvent(qv::Action([&] { pageCalls.push_back("begin"); }));
  pageRelay->SetEndDragEvent(qv::Action([&] { pageCalls.push_back("end"); }));
  auto* list = View<ScrollRectExt>("List", {0, 0}, {100, 100}, {100, 400}, page->content());
  list->transform()->localPosition = {0, 0, 0};
  list->set_horizontal(false);
  Frames();

  Gesture({{100, 100}, {110, 103}, {130, 106}, {150, 106}});
  EXPECT_NEAR(Moved(page).x, 20, 1e-3);  // from where the drag began
  EXPECT_NEAR(Moved(list).y, 0, 1e-3);
  EXPECT_THAT(pageCalls, ElementsAre("begin", "end"));
  EXPECT_FALSE(list->routeToParent);

  Gesture({{100, 100}, {103, 110}, {106, 130}, {106, 150}});
  EXPECT_NEAR(Moved(list).y, 20, 1e-3);
  EXPECT_NEAR(Moved(page).x, 20, 1e-3);  // where the first drag left it
  EXPECT_THAT(pageCalls, ElementsAre("begin", "end"));
}

TEST_F(ScrollExtensionsTest, ATwoAxisViewNeverRoutesToItsAncestors) {
  auto* page = View<ScrollRect>("Page", {100, 100}, {180, 180}, {400, 400});
  auto* list = View<ScrollRectExt>("List", {0, 0}, {100, 100}, {400, 400}, page->content());
  list->transform()->localPosition = {0, 0, 0};
  Frames();
  Gesture({{100, 100}, {110, 103}, {130, 106}, {130, 106}});
  Gesture({{100, 100}, {103, 110}, {106, 130}, {106, 130}});
  EXPECT_VEC2_NEAR(Moved(page), 0, 0);
  EXPECT_VEC2_NEAR(Moved(list), 23, 23);
}

// Three linked views: dragging A moves B and C to A's position; before any drag, a move of any
// follower is copied to all the others.
TEST_F(ScrollExtensionsTest, FollowersTakeTheDraggedViewsPosition) {
  engine::RectTransform* groupRt = MakeRect("Group", canvas_->transform(), {200, 200});
  groupRt->gameObject()->SetActive(false);
  auto* a = View<UIScrollFollower>("A", {40, 100}, {60, 60}, {60, 300}, groupRt);
  auto* b = View<UIScrollFollower>("B", {100, 100}, {60, 60}, {60, 300}, groupRt);
  auto* c = View<UIScrollFollower>("C", {160, 100}, {60, 60}, {60, 300}, groupRt);
  c->gameObject()->SetActive(false);  // inactive followers are found too
  for (UIScrollFollower* f : {a, b, c}) f->set_horizontal(false);
  auto* group = groupRt->gameObject()->AddComponent<UIScrollFollowerGroup>();
  groupRt->gameObject()->SetActive(true);
  c->gameObject()->SetActive(true);
  ASSERT_EQ(group->followerList.size(), 3u);
  EXPECT_EQ(c->followerGroup(), group);
  Frames();
  EXPECT_EQ(group->curFollower(), nullptr);

  b->set_verticalNormalizedPosition(0.25f);
  Frames(2);
  EXPECT_NEAR(a->verticalNormalizedPosition(), 0.25f, 1e-4);
  EXPECT_NEAR(c->verticalNormalizedPosition(), 0.25f, 1e-4);

  Gesture({{40, 100}, {40, 115}, {40, 130}, {40, 145}});
  EXPECT_EQ(group->curFollower(), a);
  Frames();
  EXPECT_NEAR(b->verticalNormalizedPosition(), a->verticalNormalizedPosition(), 1e-4);
  EXPECT_NEAR(c->verticalNormalizedPosition(), a->verticalNormalizedPosition(), 1e-4);
  EXPECT_GT(std::abs(a->verticalNormalizedPosition() - 0.25f), 0.05f);

  b->set_enabled(false);
  group->RevertItem();
  EXPECT_TRUE(b->enabled());
}

// A horizontal list of 100 wide with items of 40 at x = 0, 100 and 200 from the view's centre:
// an item wholly outside the viewport's x range goes inactive and comes back as soon as any part
// of it is inside, whatever its y.
TEST_F(ScrollExtensionsTest, TheActiverHidesItemsWhollyOutOfSightAlongTheViewsAxis) {
  engine::GameObject* go = Target("List", {100, 100}, {100, 100});
  go->SetActive(false);
  auto* view = go->AddComponent<ScrollRect>();
  view->set_vertical(false);
  view->inertia = false;
  view->set_movementType(ScrollRect::MovementType::Unrestricted);
  engine::RectTransform* content = MakeRect("Content", go->transform(), {400, 100});
  content->set_anchoredPosition({0, 0});
  view->set_content(content);
  auto* activer = go->AddComponent<UIScrollRectItemActiver>();
  std::vector<engine::GameObject*> items;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* item = MakeRect("Item" + std::to_string(i), content, {40, 40});
    item->set_anchoredPosition({i * 100.f, i == 2 ? 500.f : 0.f});  // far off in y: ignored
    activer->itemList.emplace_back(item);
    items.push_back(item->gameObject());
  }
  go->SetActive(true);
  Frames();
  EXPECT_TRUE(items[0]->activeSelf());
  EXPECT_FALSE(items[1]->activeSelf());  // 80..120 beyond the view's 50
  EXPECT_FALSE(items[2]->activeSelf());

  content->set_anchoredPosition({-75, 0});  // item 1 at 5..45 of the view's -50..50: in
  Frames();
  EXPECT_TRUE(items[1]->activeSelf());
  EXPECT_FALSE(items[0]->activeSelf());  // -95..-55
  EXPECT_FALSE(items[2]->activeSelf());  // 105..145

  content->set_anchoredPosition({-1, 0});  // item 1 at 79..119: out again, item 0 back
  Frames();
  EXPECT_FALSE(items[1]->activeSelf());
  EXPECT_TRUE(items[0]->activeSelf());

  content->set_anchoredPosition({-145, 0});
  Frames();
  EXPECT_TRUE(items[2]->activeSelf());  // 35..75, its left edge in, though 500 above the view
}

TEST_F(ScrollExtensionsTest, TheActiverKeepsTheExtentItTookAtStart) {
  engine::GameObject* go = Target("List", {100, 100}, {100, 100});
  auto* view = go->AddComponent<ScrollRect>();
  view->set_vertical(false);
  view->set_movementType(ScrollRect::MovementType::Unrestricted);
  engine::RectTransform* content = MakeRect("Content", go->transform(), {400, 100});
  view->set_content(content);
  engine::RectTransform* item = MakeRect("Item", content, {40, 40});
  item->set_anchoredPosition({100, 0});
  auto* activer = go->AddComponent<UIScrollRectItemActiver>();
  activer->itemList.emplace_back(item);
  Frames();
  EXPECT_FALSE(item->gameObject()->activeSelf());
  go->GetComponent<engine::RectTransform>()->set_sizeDelta({300, 100});  // now the item would be in sight
  content->set_anchoredPosition({1, 0});
  Frames();
  EXPECT_FALSE(item->gameObject()->activeSelf());
}

// The derived scroll views read the engine scroll view's document fields, and the group its list.
TEST_F(ScrollExtensionsTest, TemplatesCarryTheScrollViewsWithTheirBaseFields) {
  qv::RegisterListTypes();
  const auto view = [](const char* name, const char* type, const char* content) {
    return nlohmann::json{
        {"name", name},
        {"id", name},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", type}, {"fields", {{"horizontal", false}, {"inertia", false}, {"content", {{"ref", content}}}}}}}},
        {"children", {{{"name", "Content"}, {"id", content}, {"components", {{{"type", "RectTransform"}}}}}}}};
  };
  nlohmann::json doc = {
      {"name", "Linked"},
      {"components",
       {{{"type", "RectTransform"}},
        {{"type", "UIScrollFollowerGroup"}, {"fields", {{"followerList", {{{"ref", "B"}}}}}}}}},
      {"children", {view("A", "ScrollRectExt", "a-content"), view("B", "UIScrollFollower", "b-content")}}};
  engine::GameObject* made =
      engine().Instantiate(*engine::NewAsset<engine::Template>("Linked", doc), canvas_->transform());
  auto* ext = made->transform()->Find("A")->gameObject()->GetComponent<ScrollRectExt>();
  auto* follower = made->transform()->Find("B")->gameObject()->GetComponent<UIScrollFollower>();
  ASSERT_NE(ext, nullptr);
  ASSERT_NE(follower, nullptr);
  EXPECT_FALSE(ext->horizontal());
  EXPECT_FALSE(ext->inertia);
  EXPECT_EQ(ext->content(), made->transform()->Find("A/Content"));
  EXPECT_EQ(follower->content(), made->transform()->Find("B/Content"));
  auto* group = made->GetComponent<UIScrollFollowerGroup>();
  ASSERT_EQ(group->followerList.size(), 1u);  // as listed, not every follower below
  EXPECT_EQ(follower->followerGroup(), group);
}

TEST_F(ScrollExtensionsTest, TheProgressShowLogsThePositionEachFrame) {
  auto* view = View<ScrollRect>("List", {100, 100}, {100, 100}, {100, 300});
  view->gameObject()->AddComponent<qv::QuorvanUI::UIListProgressShow>();
  view->set_verticalNormalizedPosition(0.25f);
  log_.Clear();
  Frames(2);
  EXPECT_EQ(log_.Count("水平：0  -  竖直：0.75"), 2);
}

}  // namespace
