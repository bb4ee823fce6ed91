#include "resources/pools/ui_events.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(UIEventsTest, EmptyListRaisesNothingAndDropsUnforcedListeners) {
  UIEvents events;
  EXPECT_EQ(events.eventCount(), 0);
  int calls = 0;
  events.AddEventListener(UIEventType::OnFree, [&] { ++calls; });
  events.InvokeEvent(UIEventType::OnFree);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(events.Contains(UIEventType::OnFree));

  events.AddEventListener(UIEventType::OnFree, [&] { ++calls; }, /*forceAdd=*/true);
  events.InvokeEvent(UIEventType::OnBusy);
  EXPECT_EQ(calls, 0);
  events.InvokeEvent(UIEventType::OnFree);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(events.eventCount(), 1);
}

TEST(UIEventsTest, OnlyTheFirstEntryOfATypeCountsAndListenersRunInOrder) {
  UIEvents events;
  std::string trace;
  UIEventEntry& first = events.EnsureEntry(UIEventType::OnBusy);
  first.AddListener([&] { trace += "a"; });
  first.AddListener([&] { trace += "b"; });
  events.AddEventListener(UIEventType::OnBusy, [&] { trace += "c"; });
  EXPECT_EQ(&events.EnsureEntry(UIEventType::OnBusy), &first);
  EXPECT_EQ(events.eventCount(), 1);

  events.InvokeEvent(UIEventType::OnBusy);
  EXPECT_EQ(trace, "abc");

  events.Clear();
  EXPECT_EQ(events.GetEntry(UIEventType::OnBusy), nullptr);
}

}  // namespace
}  // namespace qv
