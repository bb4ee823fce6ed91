/*
 * Checks that removal with an expected value leaves a different value alone, and that an entry
 * contested by several threads goes to exactly one of them.
 */
#include "net/concurrent_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using qv::Assets::Network::ConcurrentMap;

TEST(ConcurrentMap, RemovalOfAnExpectedValueOnly) {
  ConcurrentMap<int, std::shared_ptr<int>> map;
  auto first = std::make_shared<int>(1);
  auto second = std::make_shared<int>(2);
  EXPECT_TRUE(map.TryAdd(7, first));
  EXPECT_FALSE(map.TryAdd(7, second)) << "the key is taken";
  map.Set(7, second);
  EXPECT_FALSE(map.TryRemove(7, first)) << "it holds another value now";
  EXPECT_EQ(map.TryGet(7).value_or(nullptr), second);
  EXPECT_TRUE(map.TryRemove(7, second));
  EXPECT_FALSE(map.TryGet(7));
  EXPECT_FALSE(map.TryRemove(7));
}

TEST(ConcurrentMap, EachEntryIsRemovedByOneThread) {
  ConcurrentMap<int, int> map;
  for (int i = 0; i < 10'000; ++i) map.Set(i, i);
  std::vector<std::vector<int>> taken(4);
  std::vector<std::thread> threads;
  for (auto& mine : taken)
    threads.emplace_back([&] {
      // Every thread tries all keys and notes its wins in its own vector, so the notes need no
      // lock.
      for (int i = 0; i < 10'000; ++i)
        if (map.TryRemove(i)) mine.push_back(i);
    });
  for (auto& t : threads) t.join();
  size_t total = 0;
  for (const auto& mine : taken) total += mine.size();
  // A lost removal would make the sum smaller, a double one larger.
  EXPECT_EQ(total, 10'000u);
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_TRUE(map.Values().empty());
}

}  // namespace
