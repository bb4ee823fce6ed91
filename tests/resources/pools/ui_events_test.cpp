/*
 * Covers UIEvents, the list of typed event entries that a pooled object carries, first on its own
 * and then inside a PoolGameObject loaded from a scene. Listeners are added to the entry of a
 * type, and raising the type runs them in order. The tests settle what happens without an entry,
 * with duplicate entries and when a listener alters the list that is calling it.
 */
#include "resources/pools/ui_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "resources/pools/pool_game_object.h"
#include "resources/pools/register_types.h"
#include "support/engine_test.h"

namespace qv {
namespace {

TEST(UIEventsTest, EmptyListRaisesNothingAndDropsUnforcedListeners) {
  UIEvents events;
  EXPECT_EQ(events.eventCount(), 0);
  int calls = 0;
  // Without forceAdd, a listener is kept only if its type already has an entry. The list is empty,
  // so this one is dropped without creating an entry.
  events.AddEventListener(UIEventType::OnFree, [&] { ++calls; });
  events.InvokeEvent(UIEventType::OnFree);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(events.Contains(UIEventType::OnFree));

  events.AddEventListener(
      UIEventType::OnFree, [&] { ++calls; }, /*forceAdd=*/true);
  events.InvokeEvent(UIEventType::OnBusy);
  EXPECT_EQ(calls, 0);
  events.InvokeEvent(UIEventType::OnFree);
  EXPECT_EQ(calls, 1);
  // eventCount() counts entries, not listeners or calls.
  EXPECT_EQ(events.eventCount(), 1);
}

TEST(UIEventsTest, OnlyTheFirstEntryOfATypeCountsAndListenersRunInOrder) {
  UIEvents events;
  std::string trace;
  UIEventEntry& first = events.EnsureEntry(UIEventType::OnBusy);
  first.AddListener([&] { trace += "a"; });
  first.AddListener([&] { trace += "b"; });
  // Needs no forceAdd, since EnsureEntry already made the entry; it joins behind a and b.
  events.AddEventListener(UIEventType::OnBusy, [&] { trace += "c"; });
  EXPECT_EQ(&events.EnsureEntry(UIEventType::OnBusy), &first);
  EXPECT_EQ(events.eventCount(), 1);

  events.InvokeEvent(UIEventType::OnBusy);
  EXPECT_EQ(trace, "abc");

  events.Clear();
  EXPECT_EQ(events.GetEntry(UIEventType::OnBusy), nullptr);
}

// Listeners that change the list they are called from: each invocation runs exactly the
// listeners present when it started, whatever they do to the list.
TEST(UIEventsTest, ListenersThatChangeTheirOwnListRunOverWhatWasThereWhenTheEventFired) {
  // One way of changing the list, applied by the first listener while the event is being raised.
  struct Case {
    const char* name;
    std::function<void(UIEvents&)> change;
  };
  const Case cases[] = {
      {"adds listeners",
       [](UIEvents& events) {
         // Enough additions that a list stored in one block would have to grow, and move its
         // elements, during the call.
         for (int i = 0; i < 64; ++i) events.AddEventListener(UIEventType::OnFree, [] {});
       }},
      {"removes every listener",
       [](UIEvents& events) { events.GetEntry(UIEventType::OnFree)->evt().RemoveAllListeners(); }},
      {"clears the whole event list", [](UIEvents& events) { events.Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIEvents events;
    std::string trace;
    // A capture on the heap, read after the change, shows a listener that was moved or freed.
    const std::string tag(64, 'x');
    events.AddEventListener(
        UIEventType::OnFree,
        [&, tag] {
          c.change(events);
          trace += tag.substr(0, 1);
        },
        /*forceAdd=*/true);
    // Stands behind the listener that makes the change, so it shows whether the rest of the run
    // survives. In all three cases the trace must be "xb", even when the list has been emptied by
    // then.
    events.AddEventListener(UIEventType::OnFree, [&] { trace += "b"; });

    events.InvokeEvent(UIEventType::OnFree);
    EXPECT_EQ(trace, "xb");
  }
}

// A template's designer events reach the pooled object: each entry's persistent calls run when
// the pool raises its type.
class Counter : public engine::Behaviour {
 public:
  // Collects the arguments of the persistent calls, so the trace shows which entries ran and in
  // what order.
  std::string trace;
  void Mark(const std::string& what) { trace += what; }
};

class PoolEventsTest : public qvtest::EngineTest {};

TEST_F(PoolEventsTest, APooledTemplateCarriesItsDesignerEvents) {
  RegisterPoolTypes();
  // The scene's persistent calls look up both the component and its method by name, so both must
  // be registered before loading.
  engine::TypeRegistry::Register<Counter>("Counter").Method("Mark", &Counter::Mark);
  // Item has one entry of type 11 and two of type 10; Bad has type 12, which is not a UI event
  // type and must be reported in the log.
  engine().LoadSceneFromJson("S", R"({"objects": [
      {"name": "Item", "id": "item", "components": [
        {"type": "Counter"},
        {"type": "PoolGameObject", "fields": {"_uiEvents": [
          {"_eventType": 11, "_evt": [{"target": {"ref": "item"}, "component": "Counter", "method": "Mark", "argument": "busy"}]},
          {"_eventType": 10, "_evt": [{"target": {"ref": "item"}, "component": "Counter", "method": "Mark", "argument": "free"}]},
          {"_eventType": 10, "_evt": [{"target": {"ref": "item"}, "component": "Counter", "method": "Mark", "argument": "second"}]}]}}]},
      {"name": "Bad", "components": [{"type": "PoolGameObject", "fields": {"_uiEvents": [{"_eventType": 12}]}}]}]})",
                             engine::LoadSceneMode::Single);
  auto* pooled = engine().FindByName("Item")->GetComponent<PoolGameObject>();
  auto* counter = engine().FindByName("Item")->GetComponent<Counter>();
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(pooled->uiEvents().eventCount(), 3);
  pooled->FireBusyEvent();
  pooled->FireFreeEvent();
  // Type 11 runs on busy and type 10 on free. Both type 10 entries are kept, giving a count of 3,
  // but only the first runs, so "second" never shows up.
  EXPECT_EQ(counter->trace, "busyfree");
  EXPECT_TRUE(log_.Contains("PoolGameObject._uiEvents: \"_eventType\" must be a UI event type"));
}

}  // namespace
}  // namespace qv
