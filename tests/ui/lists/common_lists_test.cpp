/*
 * Exercises the scrolling lists through a real scroll view. A list keeps its own ordered record of
 * layout elements, separate from the child order of the content, so the tests compare the two
 * after items are added, moved, removed, destroyed or collected. Other tests follow scroll
 * progress and drag events between view and list, with delegates recording into local variables so
 * that the number of calls counts as well as their values. Effects that may wait for a frame are
 * checked after Frames(). The last two tests need no list: they drive a progress bar helper whose
 * value grows with time.
 */
#include "ui/lists/ui_base_list.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/ui_test.h"
#include "ui/lists/ui_scrollbar_helper.h"

namespace {

using engine::LayoutElement;
using engine::Vector2;
using qv::QuorvanUI::UIBaseList;
using qv::QuorvanUI::UIGridCommonList;
using qv::QuorvanUI::UIHorizontalCommonList;
using qv::QuorvanUI::UIScrollbarHelper;
using qv::QuorvanUI::UIVerticalCommonList;
using testing::ElementsAre;

// A scroll view of 100 x 100 whose content (anchored at the top left) is 400 x 400, with a list
// component of type L on the view.
class CommonListTest : public uitest::UITest {
 protected:
  template <class L>
  L* Build(bool horizontal, bool vertical) {
    canvas_ = MakeCanvas(400, 400);
    engine::RectTransform* viewRt = MakeRect("List", canvas_->transform(), {100, 100});
    view_ = viewRt->gameObject()->AddComponent<engine::ScrollRect>();
    content_ = MakeRect("Content", viewRt, {400, 400});
    // With anchors and pivot all at the top left corner, an anchored position of (0, 0) puts the
    // content's corner on the view's. The scroll checks rely on that zero point.
    content_->set_anchorMin({0, 1});
    content_->set_anchorMax({0, 1});
    content_->set_pivot({0, 1});
    content_->set_anchoredPosition({0, 0});
    view_->set_content(content_);
    view_->set_horizontal(horizontal);
    view_->set_vertical(vertical);
    view_->inertia = false;
    return viewRt->gameObject()->AddComponent<L>();
  }
  // Without a parent the item starts outside the content, so AddItem has to bring it in; with the
  // content as parent it is there for collecting but not yet listed.
  LayoutElement* Item(const std::string& name, engine::Transform* parent = nullptr) {
    return MakeRect(name, parent, {50, 50})->gameObject()->AddComponent<LayoutElement>();
  }
  std::vector<std::string> Names(const UIBaseList& list) const {
    std::vector<std::string> out;
    // A destroyed item keeps its slot and tests false, so it must be checked before its name is
    // read.
    for (const auto& item : list.children()) out.push_back(item ? item->gameObject()->name() : "<gone>");
    return out;
  }
  std::vector<std::string> SiblingNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < content_->childCount(); ++i) out.push_back(content_->GetChild(i)->gameObject()->name());
    return out;
  }

  engine::Canvas* canvas_ = nullptr;
  engine::ScrollRect* view_ = nullptr;
  engine::RectTransform* content_ = nullptr;
};

TEST_F(CommonListTest, AddedItemsJoinTheContentAndTheListOrderCanDifferFromTheSiblingOrder) {
  auto* list = Build<UIVerticalCommonList>(false, true);
  for (const char* name : {"a", "b", "c"}) list->AddItem(Item(name));
  LayoutElement* first = Item("d");
  first->GetComponent<engine::RectTransform>()->set_anchoredPosition({7, 8});
  // Index 0 applies to the list's record only; among the content's children the item still goes
  // last.
  list->AddItem(first, 0);
  EXPECT_THAT(Names(*list), ElementsAre("d", "a", "b", "c"));
  EXPECT_THAT(SiblingNames(), ElementsAre("a", "b", "c", "d"));  // laid out last
  EXPECT_EQ(first->transform()->parent(), content_);
  EXPECT_VEC2_NEAR(first->GetComponent<engine::RectTransform>()->anchoredPosition(), 7, 8);  // placement kept

  // Four items make 0 to 3 the valid indexes, so 5 is refused both as the target and as the
  // source.
  list->MoveItemTo(1, 5);  // past the end: nothing
  list->MoveItemTo(5, 1);
  EXPECT_THAT(Names(*list), ElementsAre("d", "a", "b", "c"));
  // Takes c out of d, a, b, c and puts it back at index 1, which shifts a and b up by one. The
  // siblings don't move.
  list->MoveItemTo(3, 1);
  EXPECT_THAT(Names(*list), ElementsAre("d", "c", "a", "b"));
  EXPECT_THAT(SiblingNames(), ElementsAre("a", "b", "c", "d"));

  EXPECT_EQ(list->GetItem(1)->gameObject()->name(), "c");
  EXPECT_EQ(list->IndexOf(first), 0);
  EXPECT_TRUE(list->Contains(first));
  EXPECT_THROW(list->GetItem(4), std::out_of_range);
  EXPECT_THROW(list->GetItem(-1), std::out_of_range);
  std::vector<std::string> seen;
  list->Foreach([&](LayoutElement* item) { seen.push_back(item->gameObject()->name()); });
  EXPECT_THAT(seen, ElementsAre("d", "c", "a", "b"));
}

TEST_F(CommonListTest, RemovingLeavesTheItemOnScreenAndOnlyRemoveAndDestroyTakesItAway) {
  auto* list = Build<UIVerticalCommonList>(false, true);
  std::vector<std::string> removed;
  list->delegateOnChildRemoved = [&](LayoutElement* item) { removed.push_back(item->gameObject()->name()); };
  for (const char* name : {"a", "b", "c", "d"}) list->AddItem(Item(name));
  LayoutElement* a = list->GetItem(0);
  LayoutElement* b = list->GetItem(1);
  list->RemoveItem(a);
  list->RemoveItem(a);  // no longer listed: not reported again
  EXPECT_THAT(removed, ElementsAre("a"));
  list->RemoveAndDestroyItem(b);
  Frames();
  EXPECT_THAT(Names(*list), ElementsAre("c", "d"));
  EXPECT_THAT(SiblingNames(), ElementsAre("a", "c", "d"));  // a stays laid out, b is gone
  // Reports only c and d, since a and b were reported when they left, and leaves the objects under
  // the content.
  list->Clear();
  EXPECT_EQ(list->childrenCount(), 0);
  EXPECT_THAT(removed, ElementsAre("a", "b", "c", "d"));
  EXPECT_THAT(SiblingNames(), ElementsAre("a", "c", "d"));

  // The list is empty by now, so ClearAndDestroy would have nothing to destroy. Collecting first
  // lists a, c and d again, including the a that was removed earlier.
  list->CollectChildren();
  list->ClearAndDestroy();
  Frames();
  EXPECT_EQ(content_->childCount(), 0);
}

TEST_F(CommonListTest, CollectingTakesTheChildrenWithLayoutElementsInSiblingOrder) {
  auto* list = Build<UIVerticalCommonList>(false, true);
  auto* layout = content_->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  Item("one", content_);
  // Has no LayoutElement, so collecting passes over it.
  MakeRect("spacer", content_, {10, 10});
  Item("two", content_);
  LayoutElement* gone = Item("three", content_);
  list->CollectChildren();
  EXPECT_THAT(Names(*list), ElementsAre("one", "two", "three"));
  EXPECT_EQ(list->layoutGroup(), layout);
  engine::DestroyImmediate(gone->gameObject());
  EXPECT_THAT(Names(*list), ElementsAre("one", "two", "<gone>"));
  list->Clear();  // a destroyed item leaves the list too
  EXPECT_EQ(list->childrenCount(), 0);
  list->CollectChildrenAndLayout();
  EXPECT_THAT(Names(*list), ElementsAre("one", "two"));
  // The expected size equals the 100 x 100 view, not the 400 x 400 content.
  EXPECT_VEC2_NEAR(list->minLayoutGroupSize(), 100, 100);
}

TEST_F(CommonListTest, TheGridCollectsAtCreationAndEveryListStartsAtTheTopOnce) {
  canvas_ = MakeCanvas(400, 400);
  engine::RectTransform* viewRt = MakeRect("Grid", canvas_->transform(), {100, 100});
  // The view stays inactive until the content and its items exist, so the grid first becomes
  // active with x and y in place and lists them without a CollectChildren call.
  viewRt->gameObject()->SetActive(false);
  view_ = viewRt->gameObject()->AddComponent<engine::ScrollRect>();
  content_ = MakeRect("Content", viewRt, {400, 400});
  view_->set_content(content_);
  view_->set_horizontal(false);
  Item("x", content_);
  Item("y", content_);
  auto* grid = viewRt->gameObject()->AddComponent<UIGridCommonList>();
  viewRt->gameObject()->SetActive(true);
  EXPECT_THAT(Names(*grid), ElementsAre("x", "y"));
  // Set before the first frame, this position is overwritten by the jump to the top; the same
  // write after that frame stays.
  view_->set_verticalNormalizedPosition(0.25f);
  Frames();
  EXPECT_NEAR(view_->verticalNormalizedPosition(), 1, 1e-4);  // the top
  // A vertically scrolling grid reports the view's own position, 1 at the top, whereas the
  // vertical list reports 0 there.
  EXPECT_NEAR(grid->progress(), 1, 1e-4);
  view_->set_verticalNormalizedPosition(0.25f);
  Frames();
  EXPECT_NEAR(view_->verticalNormalizedPosition(), 0.25f, 1e-4);  // only once
}

TEST_F(CommonListTest, EachLayoutReadsAndWritesItsOwnProgress) {
  {
    // Each block builds a new canvas, and Build points view_ and content_ at the newest one, so
    // the checks must stay in the block of their list.
    auto* list = Build<UIVerticalCommonList>(false, true);
    std::vector<float> told;
    list->delegateOnProgressChange = [&](float v) { told.push_back(v); };
    list->set_progress(0.25f);
    // The vertical list flips the axis: 1 - 0.25 = 0.75. The delegate below still gets the list's
    // own 0.25, and only once.
    EXPECT_NEAR(view_->verticalNormalizedPosition(), 0.75f, 1e-4);  // 0 at the top
    EXPECT_NEAR(list->progress(), 0.25f, 1e-4);
    EXPECT_THAT(told, ElementsAre(0.25f));
  }
  {
    auto* list = Build<UIHorizontalCommonList>(true, false);
    list->set_progress(0.4f);
    EXPECT_NEAR(view_->horizontalNormalizedPosition(), 0.4f, 1e-4);
    EXPECT_NEAR(list->progress(), 0.4f, 1e-4);
    // At 0.4 the content is shifted by 0.4 * (400 - 100) = 120 units; the reset brings it back to
    // 0.
    list->ResetContentPosition();
    EXPECT_NEAR(list->progress(), 0, 1e-4);
    EXPECT_VEC2_NEAR(content_->anchoredPosition(), 0, 0);
  }
  {
    auto* grid = Build<UIGridCommonList>(true, false);  // scrolls sideways: the horizontal axis
    grid->set_progress(0.6f);
    EXPECT_NEAR(view_->horizontalNormalizedPosition(), 0.6f, 1e-4);
    EXPECT_EQ(grid->scrollbar(), view_->horizontalScrollbar());
  }
}

TEST_F(CommonListTest, TheDragRelayReachesTheListsDelegates) {
  auto* list = Build<UIHorizontalCommonList>(true, false);
  std::vector<std::string> calls;
  list->delegateOnBeginDrag = [&](const engine::PointerEventData&) { calls.push_back("begin"); };
  list->delegateOnEndDrag = [&](const engine::PointerEventData&) { calls.push_back("end"); };
  engine::PointerEventData data(nullptr);
  // Calls the relay's handlers directly, so no pointer input or event system is involved.
  list->dragTouch()->OnBeginDrag(data);
  list->dragTouch()->OnDrag(data);  // no drag delegate: nothing
  list->dragTouch()->OnEndDrag(data);
  EXPECT_THAT(calls, ElementsAre("begin", "end"));
}

// A progress bar with speed 0.5 at 0.2, disabled for a second: 0.7 when enabled, 1 after
// another 0.6 s, where it stops announcing.
TEST_F(CommonListTest, TheScrollbarProgressMakesUpForTimeSpentDisabled) {
  canvas_ = MakeCanvas(400, 400);
  engine::RectTransform* barRt = MakeRect("Bar", canvas_->transform(), {100, 20});
  auto* bar = barRt->gameObject()->AddComponent<engine::Scrollbar>();
  auto* helper = barRt->gameObject()->AddComponent<UIScrollbarHelper>();
  std::vector<float> told;
  helper->eventOnChange = [&](float v) { told.push_back(v); };
  helper->SetProgress(0.2f, 0.5f);
  EXPECT_NEAR(bar->size(), 0.2f, 1e-5);
  helper->set_enabled(false);
  Frames(60);
  // Nothing is added while disabled; the missed second is made up on enabling, before another
  // frame runs: 0.2 + 1 * 0.5 = 0.7.
  EXPECT_NEAR(helper->progress(), 0.2f, 1e-5);
  helper->set_enabled(true);
  EXPECT_NEAR(helper->progress(), 0.7f, 1e-3);
  // 30 frames are half a second, so 0.7 + 0.5 * 0.5 = 0.95.
  Frames(30);
  EXPECT_NEAR(helper->progress(), 0.95f, 1e-3);
  // The remaining 0.05 takes 0.1 s, or 6 frames; 8 would overshoot 1, which tests the clamp.
  Frames(8);
  EXPECT_NEAR(helper->progress(), 1, 1e-5);
  EXPECT_NEAR(bar->size(), 1, 1e-5);
  const size_t announced = told.size();
  EXPECT_NEAR(told.back(), 1, 1e-5);
  Frames(10);
  EXPECT_EQ(told.size(), announced);  // clamped at 1: no more changes
  helper->set_progress(-3);
  EXPECT_EQ(helper->progress(), 0);
}

TEST_F(CommonListTest, AProgressBarWithoutScrollbarLogsAndStillAnnounces) {
  canvas_ = MakeCanvas(400, 400);
  auto* helper = MakeRect("NoBar", canvas_->transform())->gameObject()->AddComponent<UIScrollbarHelper>();
  // Lies outside the 0 to 1 range, so a callback that never ran can't pass for a real value.
  float told = -1;
  helper->eventOnChange = [&](float v) { told = v; };
  helper->set_progress(0.5f);
  EXPECT_TRUE(log_.Contains("Scrollbar is null"));
  EXPECT_EQ(told, 0.5f);
}

}  // namespace
