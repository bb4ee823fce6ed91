// Items initialised and shown over frames through the list's task queues, staged shows, and the
// cases that must not leave an item blank.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "loop_list_test.h"

namespace {

using qv::LoopListArrangeType;
using qv::UILoopListViewItem;

class AsyncItemsTest : public looplisttest::LoopListTest {
 protected:
  void BuildAsync(float initAsyncTime, float showAsyncTime = -1) {
    Build(LoopListArrangeType::TopToBottom);
    list_->mItemInitAsyncTime = initAsyncTime;
    list_->mItemShowAsyncTime = showAsyncTime;
  }
  int ReadyShown() const {
    const auto& shown = list_->shownItems();
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](UILoopListViewItem* item) {
      return item->_itemInitState == -1 && item->gameObject()->activeSelf();
    }));
  }
  int ActiveShown() const {
    const auto& shown = list_->shownItems();
    return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                          [](UILoopListViewItem* item) { return item->gameObject()->activeSelf(); }));
  }
  // Every shown item ready, active and refreshed at its index.
  void ExpectAllShownReady() {
    ASSERT_FALSE(list_->shownItems().empty());
    for (UILoopListViewItem* item : list_->shownItems()) {
      EXPECT_EQ(item->_itemInitState, -1) << item->_itemIndex;
      EXPECT_TRUE(item->gameObject()->activeSelf()) << item->_itemIndex;
      EXPECT_GE(refreshes_[item->_itemIndex], 1) << item->_itemIndex;
    }
    ExpectEachItemInOnePlace();
  }
};

TEST_F(AsyncItemsTest, TheFirstFillShowsOneItemAtATimeAndLaterItemsAtOnce) {
  BuildAsync(0);
  Init(100);
  // The first item's init step ran during the fill; nothing is shown yet.
  EXPECT_EQ(inits_[0], 1);
  EXPECT_EQ(inits_.size(), 1u);
  EXPECT_EQ(ReadyShown(), 0);
  int ready = 0;
  for (int frame = 0; frame < 60 && ready < list_->ShownItemCount(); ++frame) {
    Frames();
    const int now = ReadyShown();
    EXPECT_LE(now - ready, 1) << "frame " << frame;
    ready = now;
  }
  EXPECT_EQ(ready, 12);
  ExpectAllShownReady();
  EXPECT_THAT(initAsync_, testing::Each(true));
  for (const auto& [index, times] : inits_) EXPECT_EQ(times, 1) << index;
  // Once the queue has run empty it has had its run: items that scroll in are filled at once.
  Frames(2);
  initAsync_.clear();
  Scroll(200);
  Frames();
  EXPECT_FALSE(initAsync_.empty());
  EXPECT_THAT(initAsync_, testing::Each(false));
  ExpectAllShownReady();
}

TEST_F(AsyncItemsTest, AnItemRecycledBetweenItsInitAndShowIsShownWhenFetchedAgain) {
  BuildAsync(0);
  Init(100);
  // Item 0 is initialised and waits for its show step; the others wait for their init.
  ASSERT_EQ(list_->GetShownItemByItemIndex(0)->_itemInitState, 2);
  list_->SetListItemCount(0);
  // Every step meets a pooled item.
  Frames(30);
  list_->SetListItemCount(100);
  Frames(60);
  ExpectAllShownReady();
}

TEST_F(AsyncItemsTest, AListDeactivatedWithItsTasksQueuedFinishesThemWhenBack) {
  BuildAsync(0);
  Init(100);
  Frames(3);
  list_->gameObject()->SetActive(false);
  Frames(10);
  list_->gameObject()->SetActive(true);
  Frames(60);
  ExpectAllShownReady();
  for (const auto& [index, times] : inits_) EXPECT_EQ(times, 1) << index;
}

TEST_F(AsyncItemsTest, StagedShowsBringTheShownItemsBackOneAfterAnother) {
  BuildAsync(-1, 0);
  Init(100);
  Frames();
  int staged = 0;
  for (UILoopListViewItem* item : list_->shownItems()) item->_asyncShowEvent.AddListener([&staged]() { ++staged; });
  list_->AsyncShow();
  EXPECT_EQ(ActiveShown(), 1);
  int active = 1;
  for (int frame = 0; frame < 60 && active < list_->ShownItemCount(); ++frame) {
    Frames();
    EXPECT_LE(ActiveShown() - active, 1) << "frame " << frame;
    active = ActiveShown();
  }
  EXPECT_EQ(active, list_->ShownItemCount());
  EXPECT_EQ(staged, list_->ShownItemCount());
  ExpectEachItemInOnePlace();
}

TEST_F(AsyncItemsTest, StagedShowWaitsUntilEveryShownItemIsReady) {
  BuildAsync(0, 0);
  Init(100);
  list_->AsyncShow();
  std::vector<qv::GameQueueTask*> queues;
  list_->gameObject()->GetComponents(queues);
  EXPECT_EQ(queues.size(), 1u) << "only the init queue";
  Frames(60);
  ExpectAllShownReady();
}

}  // namespace
