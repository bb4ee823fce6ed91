// The page cache: the order in which hidden pages leave it, shown pages that are kept, pages
// that never unload, destroyed units that are forgotten.
#include "ui/framework/ui_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "support/engine_test.h"
#include "ui/framework/ui_page.h"

namespace {

using qv::UICache;
using qv::UIPage;

class UICacheTest : public qvtest::EngineTest {
 protected:
  UIPage* Page(const std::string& name, bool shown, qv::UIPageUnLoadType unload = qv::UIPageUnLoadType::Auto) {
    engine::GameObject* go = engine().CreateGameObject(name);
    auto* page = go->AddComponent<UIPage>();
    page->_unloadType = unload;
    go->SetActive(shown);
    return page;
  }
};

TEST_F(UICacheTest, TheLeastRecentlyUsedHiddenPageLeavesFirst) {
  UICache cache(2);
  cache.Set("A", Page("A", false));
  cache.Set("B", Page("B", false));
  cache.Set("A", cache.Get("A"));  // A used again: B is now the least recent
  cache.Set("C", Page("C", false));
  EXPECT_FALSE(cache.ContainsKey("B"));
  EXPECT_EQ(engine().FindByName("B"), nullptr) << "destroyed at once";
  EXPECT_TRUE(cache.ContainsKey("A"));
  EXPECT_TRUE(cache.ContainsKey("C"));
}

TEST_F(UICacheTest, AShownPageIsKeptAndTheOfferPassesOn) {
  UICache cache(2);
  cache.Set("A", Page("A", false));
  cache.Set("B", Page("B", true));
  cache.Set("B", cache.Get("B"));
  cache.Set("A", cache.Get("A"));  // order, most recent first: A, B
  cache.Set("C", Page("C", false));
  EXPECT_TRUE(cache.ContainsKey("B")) << "shown: moved to the front";
  EXPECT_FALSE(cache.ContainsKey("A")) << "hidden: evicted on the second offer";
  EXPECT_TRUE(cache.ContainsKey("C"));
}

TEST_F(UICacheTest, AllShownPagesStayEvenOverCapacity) {
  UICache cache(2);
  cache.Set("A", Page("A", true));
  cache.Set("B", Page("B", true));
  cache.Set("C", Page("C", false));
  EXPECT_TRUE(cache.ContainsKey("A"));
  EXPECT_TRUE(cache.ContainsKey("B"));
  EXPECT_TRUE(cache.ContainsKey("C"));
  cache.Clear();  // ends although the listed pages are shown
  EXPECT_TRUE(cache.KeySet().empty());
}

TEST_F(UICacheTest, NeverUnloadedPagesAndDestroyedUnits) {
  UICache cache(0);
  EXPECT_EQ(cache.capacity(), 1);
  cache.Set("N", Page("N", false, qv::UIPageUnLoadType::Never));
  cache.Set("A", Page("A", false));
  cache.Set("B", Page("B", false));
  EXPECT_TRUE(cache.ContainsKey("N")) << "never offered";
  EXPECT_FALSE(cache.ContainsKey("A"));
  engine().DestroyImmediate(cache.Get("B")->gameObject());
  EXPECT_FALSE(cache.ContainsKey("B"));
  EXPECT_EQ(cache.KeySet(), std::set<std::string>{"N"});
}

}  // namespace
