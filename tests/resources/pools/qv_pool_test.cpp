/*
 * Tests the generic QVPool with plain items, apart from templates and bundles. The pool makes,
 * frees, hands out and destroys items through four listeners, which the fixture uses to count
 * creations and write a trace such as "b0f0" for item 0 handed out and then released. Tests
 * compare that trace with the counts and with the pointers returned.
 */
#include "resources/pools/qv_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "support/engine_test.h"

namespace qv {
namespace {

class QVPoolTest : public qvtest::EngineTest {
 protected:
  QVPoolTest() {
    pool_
        .SetNewItemListener([this] {
          ++created_;
          return engine::GameObject::Create("item")->AddComponent<QVPoolItem>();
        })
        .SetFreeItemListener([this](QVPoolItem* item) { trace_ += "f" + std::to_string(item->poolItemId); })
        .SetBusyItemListener([this](QVPoolItem* item) { trace_ += "b" + std::to_string(item->poolItemId); })
        .SetDestroyItemListener([this](QVPoolItem* item) { destroyed_.push_back(item->poolItemId); });
  }

  QVPool<QVPoolItem> pool_;
  int created_ = 0;
  std::string trace_;
  std::vector<int> destroyed_;
};

TEST_F(QVPoolTest, ReleasedItemsAreReusedLastInFirstOut) {
  QVPoolItem* a = pool_.Request();
  QVPoolItem* b = pool_.Request();
  EXPECT_EQ(a->poolItemId, 0);
  EXPECT_EQ(b->poolItemId, 1);
  EXPECT_EQ(pool_.busyCount(), 2);

  pool_.Release(a);
  pool_.Release(a);  // already free: no second event
  // Items are numbered from 0 as they are made. Even a newly made item raises the busy event,
  // hence b0 and b1 before the single f0.
  EXPECT_EQ(trace_, "b0b1f0");
  EXPECT_EQ(pool_.busyCount(), 1);

  EXPECT_EQ(pool_.Request(), a);
  EXPECT_EQ(created_, 2);
}

TEST_F(QVPoolTest, ReleaseAllGivesItemsBackInRequestOrder) {
  std::vector<QVPoolItem*> first = {pool_.Request(), pool_.Request(), pool_.Request()};
  // Free items come back last in, first out, so for requests to give the original order again, the
  // first one requested must end on top of the stack.
  pool_.ReleaseAll();
  EXPECT_EQ(pool_.busyCount(), 0);
  EXPECT_EQ(pool_.freeCount(), 3);
  std::vector<QVPoolItem*> second = {pool_.Request(), pool_.Request(), pool_.Request()};
  EXPECT_EQ(second, first);
  EXPECT_EQ(created_, 3);
}

TEST_F(QVPoolTest, DestroyedItemsAreSkipped) {
  QVPoolItem* a = pool_.Request();
  QVPoolItem* b = pool_.Request();
  engine().DestroyImmediate(a->gameObject());
  pool_.ReleaseAll();
  EXPECT_EQ(pool_.busyCount(), 1);  // the destroyed item stays filed as busy
  // Only b was released, as a's object is gone, so the stack has just b to offer.
  EXPECT_EQ(pool_.Request(), b);

  pool_.Release(b);
  engine().DestroyImmediate(b->gameObject());
  QVPoolItem* fresh = pool_.Request();  // the dead free item is dropped, a new one made
  // Numbers are not reused: items 0 and 1 are dead, and the new one is still 2.
  EXPECT_EQ(fresh->poolItemId, 2);
}

TEST_F(QVPoolTest, AddFreeItemAndDestroy) {
  pool_.AddFreeItem(2);
  EXPECT_EQ(trace_, "f0f1");
  QVPoolItem* busy = pool_.Request();  // the top of the stack: item 1
  EXPECT_EQ(busy->poolItemId, 1);
  pool_.Request();  // from the stack: item 0
  pool_.Request();  // new: item 2
  pool_.Release(busy);

  pool_.Destroy();
  // Item 1 is free and items 0 and 2 are busy here, so Destroy reaches both kinds.
  EXPECT_EQ(destroyed_, (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(pool_.busyCount(), 0);
  EXPECT_EQ(pool_.Request(), nullptr);  // listeners are gone with the items
}

}  // namespace
}  // namespace qv
