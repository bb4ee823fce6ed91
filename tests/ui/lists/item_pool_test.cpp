// Item pools (this frame's recycled items first, then the pooled ones) and the item component's
// grid cells, children and show events.
#include <gmock/gmock.h>

#include "engine/core/gameobject.h"
#include "loop_list_test.h"

namespace {

using looplisttest::Vector2;
using qv::LoopListItemPool;
using qv::UILoopListViewItem;

// The two bare numbers after the template reach each fetched item as _padding 4 and
// _startPosOffset 7; the 3 is how many items Init makes up front under content_.
class ItemPoolTest : public looplisttest::LoopListTest {
 protected:
  ItemPoolTest() {
    Build(qv::LoopListArrangeType::TopToBottom);
    pool_.Init(templ_, 4, 7, 3, content_);
  }
  LoopListItemPool pool_;
};

TEST_F(ItemPoolTest, StartsWithItsCountOfInactiveItems) {
  EXPECT_EQ(pool_.pooledCount(), 3u);
  EXPECT_EQ(pool_.tmpPooledCount(), 0u);
  EXPECT_EQ(content_->childCount(), 3);
  for (engine::Transform* child : content_->children()) {
    EXPECT_FALSE(child->gameObject()->activeSelf());
    EXPECT_EQ(child->gameObject()->GetComponent<UILoopListViewItem>()->_itemPrefabName, "Row");
  }
}

TEST_F(ItemPoolTest, AnItemRecycledThisFrameComesBackAsItIs) {
  UILoopListViewItem* item = pool_.GetItem();
  EXPECT_FLOAT_EQ(item->_padding, 4);
  EXPECT_FLOAT_EQ(item->_startPosOffset, 7);
  EXPECT_FALSE(item->isRecycled);
  item->gameObject()->SetActive(true);
  // A recycled item is held apart from the pooled ones until ClearTmpRecycledItem runs. It keeps
  // its active state meanwhile, so a fetch before then returns the same object without switching
  // it off and on.
  pool_.RecycleItem(item);
  EXPECT_EQ(item->gameObject()->name(), "pool_item");
  EXPECT_TRUE(item->gameObject()->activeSelf());
  EXPECT_EQ(pool_.GetItem(), item);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  pool_.RecycleItem(item);
  // Ending the frame's recycling deactivates the item and puts it with the two that were never
  // fetched, which gives 3 pooled again.
  pool_.ClearTmpRecycledItem();
  EXPECT_FALSE(item->gameObject()->activeSelf());
  EXPECT_EQ(pool_.pooledCount(), 3u);
  // Past the pooled items the pool makes new ones.
  for (int i = 0; i < 4; ++i) pool_.GetItem();
  // Four fetches take the three pooled items and force one new one, so content_ goes from 3
  // children to 4.
  EXPECT_EQ(content_->childCount(), 4);
  pool_.DestroyAllItem();
  EXPECT_EQ(pool_.pooledCount(), 0u);
}

TEST_F(ItemPoolTest, GridRowsShowTheCellsInTheCount) {
  UILoopListViewItem* row = pool_.GetItem();
  for (int i = 0; i < 4; ++i) MakeRect("cell", row->transform(), {25, 50});
  row->_itemIndex = 2;
  row->InitGrids(4);
  ASSERT_EQ(row->gridItems().size(), 4u);
  std::vector<int> inits;
  // Item indices come from the row: row 2 with 4 cells starts at 2 * 4 = 8 and runs to 11.
  row->OnGridInit([&](UILoopListViewItem*, const std::string&, int index, bool) { inits.push_back(index); }, "Row", 2,
                  false);
  EXPECT_EQ(inits, (std::vector<int>{8, 9, 10, 11}));
  std::vector<int> refreshed;
  // With a count of 10 only cells 8 and 9 hold items. Cells 10 and 11 get no callback; the checks
  // below see index -1 on the third cell and the fourth switched off.
  row->OnGridRefresh([&](UILoopListViewItem*, int index, bool) { refreshed.push_back(index); }, 2, 10, false);
  EXPECT_EQ(refreshed, (std::vector<int>{8, 9}));
  EXPECT_EQ(row->gridItems()[2]->_itemIndex, -1);
  EXPECT_FALSE(row->gridItems()[3]->gameObject()->activeSelf());
  // The cell's name does not follow its item index, which is 9 here.
  EXPECT_EQ(row->gridItems()[1]->gameObject()->name(), "item_2");
}

TEST_F(ItemPoolTest, ChildrenAndShowEvents) {
  UILoopListViewItem* item = pool_.GetItem();
  item->_children.push_back(engine::Ref<engine::GameObject>(item->gameObject()));
  EXPECT_EQ(item->GetChild(0), item->gameObject());
  EXPECT_EQ(item->GetChild(-1), nullptr);
  EXPECT_EQ(item->GetChild(1), nullptr);
  int shows = 0;
  int staged = 0;
  item->_showEvent.AddListener([&]() { ++shows; });
  item->_asyncShowEvent.AddListener([&]() { ++staged; });
  // Before the first refresh NormalShow raises no event; after a refresh only the first of two
  // calls does, so repeated calls cannot replay a show.
  item->NormalShow();
  EXPECT_EQ(shows, 0);
  // The last argument asks for the staged show, which raises _asyncShowEvent instead of _showEvent
  // and still activates the object.
  item->OnItemRefresh(nullptr, 0, true);
  EXPECT_EQ(staged, 1);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  item->NormalShow();
  item->NormalShow();
  EXPECT_EQ(shows, 1);
}

}  // namespace
