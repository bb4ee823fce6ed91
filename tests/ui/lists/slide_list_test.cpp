// The slide list: jumps with the window shifted at the ends of the data, eased runs that
// reassign the slots past half an item, loop mode, slot scales, and the steps that swipes,
// drags and auto play take, driven through the event system on the manual clock.
#include <gmock/gmock.h>

#include <cmath>
#include <ostream>
#include <string>

#include "anim/ease_func.h"
#include "slide_list_test.h"
#include "ui/widgets/ui_drag_event.h"

namespace {

using slidelisttest::kStep;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pointwise;

MATCHER(NearlyEq, "") { return std::abs(std::get<0>(arg) - std::get<1>(arg)) < 1e-3f; }

class SlideListJumpTest : public slidelisttest::SlideListTest {};

TEST_F(SlideListJumpTest, AJumpShiftsTheWindowAtTheEndsOfTheData) {
  BuildAndInit(5, 2, 10, 2);
  EXPECT_THAT(Shown(), ElementsAre(0, 1, 2, 3, 4));

  list_->SelectItem(0);
  EXPECT_THAT(Shown(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Selected(), ElementsAre(true, false, false, false, false));
  // Slot 0 sits at the marked slot's place.
  EXPECT_THAT(Places(), Pointwise(NearlyEq(), {2.f, 3.f, 4.f, 5.f, 6.f}));
  EXPECT_THAT(selects_, ElementsAre(0));
  EXPECT_THAT(unselects_, ElementsAre(2));

  list_->SelectItem(9);
  EXPECT_THAT(Shown(), ElementsAre(5, 6, 7, 8, 9));
  EXPECT_THAT(Selected(), ElementsAre(false, false, false, false, true));
  EXPECT_THAT(Places(), Pointwise(NearlyEq(), {-2.f, -1.f, 0.f, 1.f, 2.f}));
  EXPECT_EQ(list_->curSelectTemplateIndex(), 4);

  list_->SelectItem(5);
  EXPECT_THAT(Shown(), ElementsAre(3, 4, 5, 6, 7));
  EXPECT_THAT(Places(), Pointwise(NearlyEq(), {0.f, 1.f, 2.f, 3.f, 4.f}));
  EXPECT_EQ(list_->curSelectItemIndex(), 5);
  EXPECT_EQ(list_->itemList()[2]->gameObject()->name(), "item_5");
}

TEST_F(SlideListJumpTest, TheFirstFillInitialisesEachSlotOnceAndRefreshesEveryJump) {
  Build(3, 1);
  Init();
  list_->SetListItemCount(6, 3, true);
  EXPECT_THAT(inits_, ElementsAre("2", "3", "4"));
  EXPECT_THAT(refreshes_, ElementsAre(2, 3, 4));
  list_->SelectItem(4);
  EXPECT_THAT(inits_.size(), 3u);
  EXPECT_THAT(refreshes_, ElementsAre(2, 3, 4, 3, 4, 5));
  // A forced select of the selection reports it again.
  selects_.clear();
  list_->SelectItem(4, true, false, 0, true, 0);
  EXPECT_THAT(selects_, ElementsAre(4));
}

TEST_F(SlideListJumpTest, FewerItemsThanSlotsStillFillEverySlot) {
  Build(5, 2);
  Init();
  list_->SetListItemCount(3, 0, true);
  // The scripts hide the slots past the data.
  EXPECT_THAT(refreshes_, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Selected(), ElementsAre(true, false, false, false, false));
}

// Bad input: counts of none, indices out of the data, no slots at all.
TEST_F(SlideListJumpTest, CountsAndIndicesOutsideTheDataAreBounded) {
  BuildAndInit(5, 2, 10, 6);
  list_->SetListItemCount(8, 20, true);
  EXPECT_EQ(list_->curSelectItemIndex(), 6);  // the current selection is inside
  list_->SetListItemCount(4, 20, true);
  EXPECT_EQ(list_->curSelectItemIndex(), 0);
  list_->SelectItem(-3);
  EXPECT_EQ(list_->curSelectItemIndex(), 0);
  list_->SelectItem(99);
  EXPECT_EQ(list_->curSelectItemIndex(), 3);
  list_->SetListItemCount(-5, 2, true);
  EXPECT_EQ(list_->totalItemCount(), 0);
  EXPECT_EQ(list_->curSelectItemIndex(), 0);
  EXPECT_FALSE(list_->SelectItem(4, false, false, 0, false, 0));
  EXPECT_FALSE(list_->IsRunning());
}

TEST_F(SlideListJumpTest, AListWithoutSlotsSelectsAndRunsWithoutFilling) {
  Build(0, 0);
  Init();
  list_->SetListItemCount(5, 3, true);
  EXPECT_EQ(list_->curSelectItemIndex(), 3);
  list_->RunToItem(1);
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 1);
  EXPECT_TRUE(refreshes_.empty());
}

// --- runs --------------------------------------------------------------------------------------

struct EaseCase {
  const char* name;
  qv::UAnimation::EaseFunction ease;
};
void PrintTo(const EaseCase& c, std::ostream* out) { *out << c.name; }

class SlideListRunTest : public slidelisttest::SlideListTest, public testing::WithParamInterface<EaseCase> {};

TEST_P(SlideListRunTest, ARunGlidesTheSlotsAndSwitchesTheSelectionPastHalfAnItem) {
  BuildAndInit(5, 2, 10, 4);
  if (std::string(GetParam().name) != "EaseInOutCubic") {
    list_->_easeFunc.codeImplements = true;
    list_->_easeFunc.funcLongName = std::string("qv/UAnimation.Tween.EaseFunc/") + GetParam().name;
  }
  ASSERT_TRUE(Run(6));
  EXPECT_FALSE(list_->SelectItem(3, false, false, 0, false, 0));  // one run at a time
  const qv::UAnimation::EaseFunction ease = GetParam().ease;
  int switches = 0;
  for (int frame = 1; frame < 30; ++frame) {
    const size_t refreshedBefore = refreshes_.size();
    const int before = list_->curSelectItemIndex();
    Frames();
    const float x = 2 * ease(static_cast<float>(frame) / 30.f);
    const float rest = x - std::trunc(x);
    const int expected = 4 + static_cast<int>(std::trunc(x)) + (rest > 0.5f ? 1 : 0);
    ASSERT_EQ(list_->curSelectItemIndex(), expected) << "frame " << frame << " x " << x;
    // The selected slot stays at the marked slot, off by the rest of the item.
    const float fraction = x - static_cast<float>(expected - 4);
    EXPECT_NEAR(Places()[list_->curSelectTemplateIndex()], 2 - fraction, 1e-3f) << "frame " << frame;
    EXPECT_EQ(list_->curSelectTemplateIndex(), 2);
    if (expected != before) {
      ++switches;
      EXPECT_EQ(refreshes_.size(), refreshedBefore + 5) << "every slot is refilled at a switch";
    } else {
      EXPECT_EQ(refreshes_.size(), refreshedBefore);
    }
  }
  EXPECT_EQ(switches, 2);
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 6);
  EXPECT_THAT(Shown(), ElementsAre(4, 5, 6, 7, 8));
  EXPECT_THAT(Places(), Pointwise(NearlyEq(), {0.f, 1.f, 2.f, 3.f, 4.f}));
  EXPECT_THAT(selects_, ElementsAre(5, 6));
}

INSTANTIATE_TEST_SUITE_P(Eases, SlideListRunTest,
                         testing::Values(EaseCase{"EaseInOutCubic", &qv::UAnimation::EaseFunc::EaseInOutCubic},
                                         EaseCase{"EaseLinear", &qv::UAnimation::EaseFunc::EaseLinear},
                                         EaseCase{"EaseInCubic", &qv::UAnimation::EaseFunc::EaseInCubic}),
                         [](const auto& info) { return std::string(info.param.name); });

class SlideListLoopTest : public slidelisttest::SlideListTest {};

TEST_F(SlideListLoopTest, IndicesWrapAndARunTakesTheShorterWay) {
  BuildAndInit(5, 2, 10, 9, true);
  EXPECT_THAT(Shown(), ElementsAre(7, 8, 9, 0, 1));
  EXPECT_THAT(Places(), Pointwise(NearlyEq(), {0.f, 1.f, 2.f, 3.f, 4.f}));
  ASSERT_TRUE(Run(0));
  std::vector<int> seen;
  while (list_->IsRunning()) {
    Frames();
    if (seen.empty() || seen.back() != list_->curSelectItemIndex()) seen.push_back(list_->curSelectItemIndex());
  }
  // Forward one item, not back nine.
  EXPECT_THAT(seen, ElementsAre(9, 0));
  EXPECT_THAT(Shown(), ElementsAre(8, 9, 0, 1, 2));
  list_->SelectItem(-1);
  EXPECT_EQ(list_->curSelectItemIndex(), 9);
  list_->SelectItem(23);
  EXPECT_EQ(list_->curSelectItemIndex(), 3);
}

// Bad input and a mend: loop mode with no data selects, runs and plays nothing.
TEST_F(SlideListLoopTest, WithoutDataLoopModeSelectsRunsAndPlaysNothing) {
  Build(5, 2, true);
  Init();
  list_->_autoPlayInterval = 1;
  list_->SetListItemCount(0, 3, true);
  EXPECT_FALSE(list_->SelectItem(2, true, false, 0, false, 0));
  EXPECT_FALSE(list_->SelectItem(2, false, false, 0, false, 0));
  list_->RunToItem(1);
  EXPECT_FALSE(list_->IsRunning());
  Frames(180);
  EXPECT_FALSE(list_->IsRunning());
  EXPECT_EQ(list_->curSelectItemIndex(), 2);
  EXPECT_TRUE(refreshes_.empty());
}

TEST_F(SlideListLoopTest, SlotScalesFollowTheDistanceFromTheMarkedSlot) {
  Build(7, 3);
  list_->_slideScaleList = {1, 0.8f, 0.6f};
  Init();
  list_->SetListItemCount(20, 10, true);
  EXPECT_THAT(Scales(), Pointwise(NearlyEq(), {0.6f, 0.6f, 0.8f, 1.f, 0.8f, 0.6f, 0.6f}));
  list_->_easeFunc.codeImplements = true;
  list_->_easeFunc.funcLongName = "qv/UAnimation.Tween.EaseFunc/EaseLinear";
  ASSERT_TRUE(Run(11));
  // Linear over 30 frames: x = frame / 30. The centre shrinks as its neighbour grows, and both
  // go on smoothly when the selection passes to the neighbour.
  Frames(6);  // x 0.2
  EXPECT_NEAR(Scales()[3], 0.96f, 1e-3f);
  EXPECT_NEAR(Scales()[4], 0.84f, 1e-3f);
  Frames(12);  // x 0.6: the neighbour holds the selection now and has moved into the centre slot
  EXPECT_EQ(list_->curSelectItemIndex(), 11);
  EXPECT_NEAR(Scales()[3], 0.92f, 1e-3f);
  EXPECT_NEAR(Scales()[2], 0.88f, 1e-3f);
  FinishRun();
  EXPECT_THAT(Scales(), Pointwise(NearlyEq(), {0.6f, 0.6f, 0.8f, 1.f, 0.8f, 0.6f, 0.6f}));
}

// --- touch -------------------------------------------------------------------------------------

class SlideListTouchTest : public slidelisttest::SlideListTest {
 protected:
  // A list of ten items on five slots with the selection 4 in the middle; slot 2 is centred on
  // the screen at (200, 100).
  void SetUpList(bool dragMode) {
    Build(5, 2);
    list_->_isDrag = dragMode;
    list_->_dragDistance = 30;
    Init();
    list_->SetListItemCount(10, 4, true);
    for (const auto& item : list_->itemList()) {
      engine::Ref<qv::UISlideListItem> slot(item.get());
      item->clickEvent().AddListener([this, slot] { clicks_.push_back(slot->itemIndex()); });
    }
  }
  std::vector<int> clicks_;
};

TEST_F(SlideListTouchTest, ASwipeStepsToTheNeighbourAndATapIsAClick) {
  SetUpList(false);
  Gesture({{200, 100}, {170, 100}, {140, 100}});
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 5);
  Gesture({{200, 100}, {230, 100}, {260, 100}});
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 4);
  EXPECT_TRUE(clicks_.empty());
  Gesture({{260, 100}, {262, 102}});
  EXPECT_THAT(clicks_, ElementsAre(5));
}

TEST_F(SlideListTouchTest, AReleaseFivePixelsAwayIsNeitherAClickNorASwipe) {
  SetUpList(false);
  Gesture({{200, 100}, {205, 100}});
  Frames(40);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_FALSE(list_->IsRunning());
  EXPECT_EQ(list_->curSelectItemIndex(), 4);
}

TEST_F(SlideListTouchTest, ADragPastTheDragDistanceStepsAndResetsTheContent) {
  SetUpList(true);
  // Other drag handling on the list's object moves the content with the pointer.
  auto* mover = list_->gameObject()->AddComponent<qv::UIDragEvent>();
  mover->SetDragEvent(qv::PointerEventCallback([this](const engine::PointerEventData& data) {
    content_->set_anchoredPosition({data.position.x - data.pressPosition.x, 0});
  }));
  Gesture({{200, 100}, {215, 100}, {220, 100}, {220, 100}});  // 20: short of the drag distance
  EXPECT_FALSE(list_->IsRunning());
  EXPECT_NEAR(content_->anchoredPosition().x, 20, 1e-3f);
  content_->set_anchoredPosition({0, 0});
  Gesture({{200, 100}, {220, 100}, {240, 100}, {240, 100}});
  EXPECT_TRUE(list_->IsRunning());
  EXPECT_NEAR(content_->anchoredPosition().x, 0, 1e-3f);
  // Two thirds of the step were dragged already: the run starts that far in and ends sooner.
  Frames(11);
  EXPECT_FALSE(list_->IsRunning());
  EXPECT_EQ(list_->curSelectItemIndex(), 3);
  content_->set_anchoredPosition({0, 0});
  Gesture({{200, 100}, {180, 100}, {160, 100}, {160, 100}});
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 4);
}

// Bad input: slots of no size give no step; a drag still steps without dividing by it.
TEST_F(SlideListTouchTest, ADragOverSlotsWithoutAStepStepsWithoutDividingByIt) {
  Build(5, 2, false, 0, 0);
  list_->_isDrag = true;
  Init();
  list_->SetListItemCount(10, 4, true);
  ASSERT_EQ(list_->step(), 0);
  content_->set_anchoredPosition({80, 0});
  engine::PointerEventData data(nullptr);
  data.pressPosition = {200, 100};
  data.position = {280, 100};
  list_->OnBeginDrag(data);
  list_->OnEndDrag(data);
  ASSERT_TRUE(list_->IsRunning());
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 3);
  for (const auto& item : list_->itemList()) EXPECT_TRUE(std::isfinite(item->transform()->localPosition.x));
}

TEST_F(SlideListTouchTest, AutoPlayRunsAtTheIntervalWhileNobodyTouchesTheList) {
  SetUpList(false);
  list_->_autoPlayInterval = 3;
  list_->SetListItemCount(10, 4, true);
  Frames(170);  // 2.83 s
  EXPECT_FALSE(list_->IsRunning());
  Frames(15);
  EXPECT_TRUE(list_->IsRunning());
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 5);

  // A finger resting on the list (off the slots) holds auto play until 3 s after the release.
  engine::Input& input = engine::Input::instance();
  input.PointerMove({200, 140});
  Frames();
  input.PointerDown({200, 140});
  Frames(600);
  EXPECT_FALSE(list_->IsRunning());
  EXPECT_EQ(list_->curSelectItemIndex(), 5);
  input.PointerUp({200, 140});
  Frames(170);
  EXPECT_FALSE(list_->IsRunning());
  Frames(15);
  EXPECT_TRUE(list_->IsRunning());
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 6);
}

TEST_F(SlideListTouchTest, AutoPlayCountsFromTheLastMoveAndWrapsToTheStart) {
  SetUpList(false);
  list_->_autoPlayInterval = 1;
  list_->SetListItemCount(10, 8, true);
  ASSERT_TRUE(Run(9));
  // Each step of the run moves the slots, so the interval starts again when the run ends.
  Frames(30 + 55);
  EXPECT_FALSE(list_->IsRunning());
  EXPECT_EQ(list_->curSelectItemIndex(), 9);
  Frames(10);
  EXPECT_TRUE(list_->IsRunning());
  FinishRun();
  EXPECT_EQ(list_->curSelectItemIndex(), 0);
}

}  // namespace
