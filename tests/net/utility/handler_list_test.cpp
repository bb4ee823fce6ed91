/*
 * Exercises a list of callable handlers through adding, removing, replacing, clearing and raising,
 * including a change made from inside a raise.
 */
#include "net/handler_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using qv::Assets::Network::HandlerList;

TEST(HandlerList, AddRemoveReplaceInOrder) {
  HandlerList<std::function<void(int)>> list;
  std::vector<int> calls;
  const int a = list.Add([&](int v) { calls.push_back(v); });
  const int b = list.Add([&](int v) { calls.push_back(v * 10); });
  EXPECT_EQ(list.Add(nullptr), 0) << "empty handlers are not added";
  list.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 10}));
  list.Remove(a);
  list.Invoke(2);
  EXPECT_EQ(calls.back(), 20);
  // The new id has to differ from b, so an id kept from before the replacement cannot name the new
  // handler.
  EXPECT_NE(list.Replace([&](int v) { calls.push_back(-v); }), b);
  calls.clear();
  list.Invoke(3);
  EXPECT_EQ(calls, (std::vector<int>{-3}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST(HandlerList, AHandlerMayChangeTheListWhileItIsRaised) {
  HandlerList<std::function<void()>> list;
  int second = 0;
  // If Invoke walked the live list, this Clear would cut the raise short before the second handler
  // ran.
  list.Add([&] { list.Clear(); });
  list.Add([&] { ++second; });
  list.Invoke();
  EXPECT_EQ(second, 1) << "the raise works on a snapshot";
  EXPECT_TRUE(list.Empty());
}

}  // namespace
