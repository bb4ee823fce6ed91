// Pull loading: a loading row at the list's start or end opens when the content is pulled past
// it, loads when let go while open and closes when the scripts report the data loaded.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/eventsystem/event_data.h"
#include "loop_list_test.h"
#include "ui/lists/register_types.h"

namespace {

using qv::LoopListArrangeType;
using qv::LoopListPullLoadingState;
using qv::UILoopListViewItem;
using qv::UILoopListViewLoadingItem;

class PullLoadingTest : public looplisttest::LoopListTest {
 protected:
  PullLoadingTest() { qv::RegisterListTypes(); }

  // A list of `count` rows whose item `loaderIndex` is a loading row.
  void BuildWithLoader(LoopListArrangeType arrange, int count, int loaderIndex) {
    Build(arrange);
    const bool vertical = static_cast<int>(arrange) < 2;
    nlohmann::json rect = {{"type", "RectTransform"},
                           {"fields", {{"sizeDelta", {vertical ? 100 : 0, vertical ? 0 : 100}}}}};
    nlohmann::json loading = {{"type", "UILoopListViewLoadingItem"}};
    list_->mItemPrefabConfigList.push_back(
        {engine::NewAsset<engine::Template>("Loader",
                                            nlohmann::json{{"name", "Loader"}, {"components", {rect, loading}}}),
         0, 0, 0});
    names_[loaderIndex] = "Loader";
    Init(count);
    if (loaderIndex != 0) list_->MoveToItemIndex(loaderIndex, 0);
    row_ = dynamic_cast<UILoopListViewLoadingItem*>(list_->GetShownItemByItemIndex(loaderIndex));
    ASSERT_NE(row_, nullptr);
    for (int state : {1, 2, 3}) {
      static const char* const kNames[] = {"", "loaded", "pulling", "loading"};
      row_->SetLoadingEvent(state,
                            [this, state](int index) { events_.push_back(kNames[state] + std::to_string(index)); });
    }
  }
  // Drags the content to `along` on the list's axis (negative pulls the start of a vertical
  // list down).
  void DragTo(float along) {
    engine::Vector3 p = content_->localPosition;
    (list_->IsVertList() ? p.y : p.x) = along;
    content_->localPosition = p;
    list_->OnDrag(drag_);
  }
  float RowSize() const { return row_->itemSize(); }

  UILoopListViewLoadingItem* row_ = nullptr;
  engine::PointerEventData drag_{nullptr};
  std::vector<std::string> events_;
};

TEST_F(PullLoadingTest, PullingTheStartOpensTheRowAndLettingGoLoads) {
  engine::LogRecorder log;
  BuildWithLoader(LoopListArrangeType::TopToBottom, 20, 0);
  EXPECT_TRUE(list_->supportPullLoading());
  // A new row closes at once.
  EXPECT_EQ(log.Count("SetPullLoadingState None 1"), 1);
  EXPECT_FLOAT_EQ(RowSize(), 0);
  list_->OnBeginDrag(drag_);
  DragTo(-120);
  EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::Pulling);
  EXPECT_FLOAT_EQ(RowSize(), 100);
  EXPECT_FLOAT_EQ(row_->transform()->localPosition.y, 100);
  DragTo(-80);
  EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::None);
  EXPECT_FLOAT_EQ(RowSize(), 0);
  DragTo(-120);
  list_->OnEndDrag(drag_);
  EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::Loading);
  // Loading holds the row open through further drags.
  list_->OnBeginDrag(drag_);
  DragTo(-10);
  list_->OnEndDrag(drag_);
  EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::Loading);
  EXPECT_FLOAT_EQ(RowSize(), 100);
  refreshes_.clear();
  row_->SetLoadingState(1);
  EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::None);
  EXPECT_FLOAT_EQ(RowSize(), 0);
  EXPECT_EQ(refreshes_[1], 1) << "loaded refetches the shown items";
  EXPECT_EQ(events_, (std::vector<std::string>{"pulling0", "loaded0", "pulling0", "loading0", "loaded0"}));
  // The same state again changes and logs nothing.
  const int lines = log.Count("SetPullLoadingState");
  row_->SetLoadingState(0);
  EXPECT_EQ(log.Count("SetPullLoadingState"), lines);
  Frames();
  ExpectEachItemInOnePlace();
}

TEST_F(PullLoadingTest, PullingPastTheEndOpensTheLastRow) {
  for (LoopListArrangeType arrange : {LoopListArrangeType::TopToBottom, LoopListArrangeType::LeftToRight}) {
    BuildWithLoader(arrange, 20, 19);
    const float along = list_->IsVertList() ? content_->localPosition.y : content_->localPosition.x;
    list_->OnBeginDrag(drag_);
    // 120 past the end: the content's start moves back (vertical lists up, horizontal ones left).
    DragTo(along + (list_->IsVertList() ? 120 : -120));
    EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::Pulling) << static_cast<int>(arrange);
    list_->OnEndDrag(drag_);
    EXPECT_EQ(events_, (std::vector<std::string>{"pulling19", "loading19"})) << static_cast<int>(arrange);
    events_.clear();
    list_->gameObject()->SetActive(false);
  }
}

TEST_F(PullLoadingTest, OtherArrangementsAndListsWithoutALoaderIgnorePulls) {
  for (LoopListArrangeType arrange : {LoopListArrangeType::BottomToTop, LoopListArrangeType::RightToLeft}) {
    BuildWithLoader(arrange, 20, 0);
    list_->OnBeginDrag(drag_);
    DragTo(arrange == LoopListArrangeType::BottomToTop ? 500 : -500);
    list_->OnEndDrag(drag_);
    EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::None) << static_cast<int>(arrange);
    EXPECT_TRUE(events_.empty());
    list_->gameObject()->SetActive(false);
  }
  Build(LoopListArrangeType::TopToBottom);
  Init(20);
  EXPECT_FALSE(list_->supportPullLoading());
  list_->OnBeginDrag(drag_);
  DragTo(-500);
  list_->OnEndDrag(drag_);
  ExpectEachItemInOnePlace();
}

TEST_F(PullLoadingTest, LoadedReportedFromInsideAFetchRefreshesAtTheNextFrame) {
  BuildWithLoader(LoopListArrangeType::TopToBottom, 20, 0);
  list_->OnBeginDrag(drag_);
  DragTo(-120);
  list_->OnEndDrag(drag_);
  ASSERT_EQ(row_->loadingState(), LoopListPullLoadingState::Loading);
  // The scripts learn of their new data while the list fills an item, and report it there.
  onRefresh_ = [this](UILoopListViewItem*, int index) {
    if (index == 2) row_->SetLoadingState(1);
  };
  refreshes_.clear();
  list_->RefreshItem(2);
  EXPECT_EQ(row_->loadingState(), LoopListPullLoadingState::None);
  EXPECT_EQ(refreshes_[5], 0) << "no refetch of the whole list inside the fetch";
  onRefresh_ = nullptr;
  Frames();
  EXPECT_EQ(refreshes_[5], 1);
  ExpectEachItemInOnePlace();
}

}  // namespace
