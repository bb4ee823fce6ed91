/*
 * Tests a cache that orders entries by use and announces removals through an event. Set stores an
 * entry as the most recent and, when the cache is over its capacity, takes out the oldest and
 * reports its value with a retry count. A listener may put the value back from inside the event
 * with a higher count, which makes the next oldest entry the candidate until the count reaches the
 * capacity. Most tests record these events and compare their order, since the order shows how use
 * was tracked.
 */
#include "services/lru/lru_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Cache = qv::LRUCache<std::string, std::string>;
using Removal = std::pair<std::string, int32_t>;

// Records every removal event of a cache.
struct Removals {
  // The lambda holds this, so the recorder has to stay where it is for as long as the cache may
  // still remove entries.
  explicit Removals(Cache& cache) {
    cache.onElementRemove.Add([this](const std::string& v, int32_t retry) { seen.emplace_back(v, retry); });
  }
  std::vector<Removal> seen;
};

// Collected into a set so that the comparisons do not depend on the order of KeySet.
std::set<std::string> Keys(const Cache& cache) {
  auto keys = cache.KeySet();
  return {keys.begin(), keys.end()};
}

TEST(LRUCacheTest, EvictsTheLeastRecentlyUsedEntry) {
  Cache cache(2);
  Removals removals(cache);
  cache.Set("a", "A");
  cache.Set("b", "B");
  cache.Set("c", "C");
  EXPECT_EQ(removals.seen, (std::vector<Removal>{{"A", 0}}));
  EXPECT_EQ(Keys(cache), (std::set<std::string>{"b", "c"}));

  // Reading b makes c the oldest, so the next Set evicts c although b was stored earlier.
  EXPECT_EQ(cache.Get("b"), "B");
  cache.Set("d", "D");
  EXPECT_EQ(removals.seen.back(), (Removal{"C", 0}));
  EXPECT_EQ(Keys(cache), (std::set<std::string>{"b", "d"}));
  EXPECT_EQ(cache.size(), 2);
}

TEST(LRUCacheTest, ReadsAndUpdates) {
  Cache cache(2);
  Removals removals(cache);
  cache.Set("a", "A");
  cache.Set("b", "B");
  // Replacing a value also refreshes its entry, which leaves b as the oldest.
  cache.Set("a", "A2");
  EXPECT_TRUE(removals.seen.empty()) << "replacing a value evicts nothing";
  EXPECT_EQ(cache.size(), 2);
  cache.Set("c", "C");
  EXPECT_EQ(removals.seen, (std::vector<Removal>{{"B", 0}})) << "the replaced entry became the most recent";
  EXPECT_EQ(cache.Get("a"), "A2");

  // A miss returns a default value and stores nothing, as the unchanged size below shows.
  EXPECT_EQ(cache.Get("missing"), "");
  EXPECT_FALSE(cache.ContainsKey("missing"));
  EXPECT_EQ(cache.size(), 2);

  // ContainsKey does not refresh an entry; Get does.
  EXPECT_TRUE(cache.ContainsKey("c"));
  // The earlier Get left a as the most recent, so c goes here even though ContainsKey has just
  // looked it up.
  cache.Set("d", "D");
  EXPECT_EQ(removals.seen.back(), (Removal{"C", 0}));
}

TEST(LRUCacheTest, RemoveNotifiesAndRemoveWithoutNotifyDoesNot) {
  Cache cache(2);
  Removals removals(cache);
  cache.Set("a", "A");
  cache.Set("b", "B");
  EXPECT_TRUE(cache.Remove("a"));
  EXPECT_EQ(removals.seen, (std::vector<Removal>{{"A", 0}}));
  EXPECT_FALSE(cache.Remove("a"));
  // Removing a left one entry, so x fills the second place without an eviction.
  cache.Set("x", "X");
  EXPECT_EQ(removals.seen.size(), 1u) << "two entries fit";
  EXPECT_TRUE(cache.RemoveWithoutNotify("b"));
  EXPECT_FALSE(cache.RemoveWithoutNotify("b"));
  EXPECT_EQ(removals.seen.size(), 1u);
  EXPECT_EQ(Keys(cache), (std::set<std::string>{"x"}));
}

TEST(LRUCacheTest, ClearRemovesLeastRecentFirstAndTheCacheStaysUsable) {
  Cache cache(5);
  Removals removals(cache);
  cache.Clear();
  EXPECT_TRUE(removals.seen.empty());
  cache.Set("a", "A");
  cache.Set("b", "B");
  cache.Set("c", "C");
  // The read moves a behind b and c, which gives the clearing order b, c, a.
  cache.Get("a");
  cache.Clear();
  EXPECT_EQ(removals.seen, (std::vector<Removal>{{"B", 0}, {"C", 0}, {"A", 0}}));
  EXPECT_EQ(cache.size(), 0);
  EXPECT_TRUE(Keys(cache).empty());
  cache.Set("d", "D");
  EXPECT_EQ(cache.Get("d"), "D");
  EXPECT_EQ(cache.size(), 1);
}

TEST(LRUCacheTest, AListenerThatKeepsValuesRotatesUntilTheRetryCountReachesTheCapacity) {
  Cache cache(3);
  std::vector<Removal> offers;
  cache.onElementRemove.Add([&](const std::string& v, int32_t retry) {
    offers.emplace_back(v, retry);
    // Runs inside the removal event, so the entry must already be out of the cache, and the cache
    // must accept a nested Set at this point.
    cache.Set(v, v, retry + 1);  // values double as keys here
  });
  for (std::string k : {"a", "b", "c"}) cache.Set(k, k);
  // The fourth entry exceeds the capacity of 3. a is offered with 0 and put back with 1, then b
  // with 1 and c with 2. c returns with 3, which equals the capacity, so the chain stops before d
  // is offered and four entries remain.
  cache.Set("d", "d");
  EXPECT_EQ(offers, (std::vector<Removal>{{"a", 0}, {"b", 1}, {"c", 2}}));
  EXPECT_EQ(cache.size(), 4) << "the cache stays over its capacity";
  EXPECT_EQ(Keys(cache), (std::set<std::string>{"a", "b", "c", "d"}));

  // Clearing with such a listener ends (each entry present at the start is taken out once),
  // and what the listener kept stays.
  offers.clear();
  cache.Clear();
  // Only a lower bound holds, because putting entries back during the clearing can cause further
  // offers.
  EXPECT_GE(offers.size(), 4u);
  EXPECT_EQ(cache.size(), 4);
}

TEST(LRUCacheTest, AKeptEntryLetsTheNextOneGo) {
  // A shown page is kept with a higher retry count, a hidden one is let go.
  Cache cache(2);
  std::vector<Removal> offers;
  cache.onElementRemove.Add([&](const std::string& v, int32_t retry) {
    offers.emplace_back(v, retry);
    if (v == "shown") cache.Set(v, v, retry + 1);
  });
  cache.Set("hidden", "hidden");
  cache.Set("shown", "shown");
  // Makes shown the oldest, so it is offered first. Putting it back with 1 passes that count on to
  // hidden, which the listener lets go.
  cache.Get("hidden");
  cache.Set("new", "new");
  EXPECT_EQ(offers, (std::vector<Removal>{{"shown", 0}, {"hidden", 1}}));
  EXPECT_EQ(Keys(cache), (std::set<std::string>{"shown", "new"}));
}

TEST(LRUCacheTest, CapacityChangesTakeEffectAtTheNextSet) {
  Cache cache(0);
  Removals removals(cache);
  for (int i = 0; i < 5; ++i) cache.Set(std::to_string(i), std::to_string(i));
  EXPECT_TRUE(removals.seen.empty()) << "capacity 0 never evicts";
  // Lowering the capacity evicts nothing by itself. The next Set adds a sixth entry and takes out
  // one, so the size stays at 5.
  cache.set_capacity(2);
  EXPECT_EQ(cache.capacity(), 2);
  EXPECT_EQ(cache.size(), 5);
  cache.Set("5", "5");
  EXPECT_EQ(removals.seen, (std::vector<Removal>{{"0", 0}})) << "one eviction per Set";
  EXPECT_EQ(cache.size(), 5);
}

TEST(LRUCacheTest, ListenersCanBeRemoved) {
  qv::LRUCache<int, std::shared_ptr<int>> cache(1);
  int fired = 0;
  // Adds up the evicted values and not the number of events, so 10 proves that the first entry was
  // the one evicted.
  int id = cache.onElementRemove.Add([&](const std::shared_ptr<int>& v, int32_t) { fired += *v; });
  cache.Set(1, std::make_shared<int>(10));
  cache.Set(2, std::make_shared<int>(20));
  EXPECT_EQ(fired, 10);
  cache.onElementRemove.Remove(id);
  cache.Set(3, std::make_shared<int>(30));
  // Storing 3 evicted the value 20, which would have made this 30 had the listener still been
  // attached.
  EXPECT_EQ(fired, 10);
  EXPECT_EQ(*cache.Get(3), 30);
  // For a pointer type the default value returned on a miss is null.
  EXPECT_EQ(cache.Get(1), nullptr);
}

TEST(LRUCacheTest, ListenersCanSubscribeFromOtherThreadsWhileTheCacheEvicts) {
  qv::LRUCache<int, int> cache(4);
  std::atomic<bool> stop{false};
  // Adds and removes listeners throughout the run, so the event's list changes while evictions are
  // walking it.
  std::thread subscriber([&] {
    while (!stop) cache.onElementRemove.Remove(cache.onElementRemove.Add([](const int&, int32_t) {}));
  });
  std::atomic<int> evicted{0};
  cache.onElementRemove.Add([&](const int&, int32_t) { ++evicted; });
  for (int i = 0; i < 20000; ++i) cache.Set(i, i);
  stop = true;
  subscriber.join();
  // The first four keys fit and each later one evicts exactly one entry, so the permanent listener
  // must not miss an event while the list changes.
  EXPECT_EQ(evicted, 20000 - 4);
}

TEST(LRUCacheTest, AThrowingListenerLeavesTheEntryGone) {
  Cache cache(1);
  cache.onElementRemove.Add([](const std::string&, int32_t) { throw std::runtime_error("listener"); });
  cache.Set("a", "A");
  // The exception passes out of Set, but by then a is out and b is stored, so the cache stays
  // consistent with one entry.
  EXPECT_THROW(cache.Set("b", "B"), std::runtime_error);
  EXPECT_EQ(Keys(cache), (std::set<std::string>{"b"}));
  EXPECT_EQ(cache.size(), 1);
}

}  // namespace
