/*
 * Checks in which order an event runs its calls and what it does with those it cannot make. Wired
 * calls name a target, a method and arguments as text; listeners are plain functions. Both write
 * to one trace, which the tests compare.
 */
#include "services/queue/event_list.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "support/engine_test.h"

namespace {

using Trace = std::vector<std::string>;

struct Target : engine::Behaviour {
  // The repeat count makes the number parsed from text visible in the trace.
  void Say(const std::string& what, int times) {
    for (int i = 0; i < times; ++i) trace->push_back(what);
  }
  Trace* trace = nullptr;
};

class EventListTest : public qvtest::EngineTest {
 protected:
  EventListTest() {
    // Wired calls find their method by this registered name, so it has to be there before the
    // first Invoke.
    engine::TypeRegistry::Register<Target>("EventListTestTarget").Method("Say", &Target::Say);
    target = engine::GameObject::Create("target")->AddComponent<Target>();
    target->trace = &trace;
  }
  Target* target;
  Trace trace;
};

TEST_F(EventListTest, WiredCallsRunBeforeRunTimeListenersAndSurviveTheirRemoval) {
  qv::EventList event;
  event.AddListener([&] { trace.push_back("code"); });
  event.AddPersistentCall({target, "Say", {"wired", "2"}});
  // An empty listener leaves no mark and does not disturb the others.
  event.AddListener(nullptr);
  event.Invoke();
  EXPECT_EQ(trace, (Trace{"wired", "wired", "code"}));

  trace.clear();
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_EQ(trace, (Trace{"wired", "wired"}));
  EXPECT_EQ(event.GetPersistentEventCount(), 1);
}

TEST_F(EventListTest, WiredCallsThatCannotBeMadeAreSkipped) {
  struct Case {
    const char* name;
    qv::EventList::PersistentCall call;
    const char* logged;  // null: skipped silently
  };
  engine::GameObject* gone = engine::GameObject::Create("gone");
  Target* destroyed = gone->AddComponent<Target>();
  const Case cases[] = {
      {"unknown method", {target, "Shout", {}}, "\"Shout\" not found"},
      {"bad argument text", {target, "Say", {"x", "many"}}, "bad arguments"},
      {"wrong argument count", {target, "Say", {"x"}}, "bad arguments"},
      {"destroyed target", {destroyed, "Say", {"x", "1"}}, nullptr},
  };
  // Destroyed only after the table holds its pointer, so the call has to notice by itself that its
  // target is gone.
  engine().DestroyImmediate(gone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    qv::EventList event;
    event.AddPersistentCall(c.call);
    // Shows that a skipped call does not end the Invoke.
    event.AddListener([&] { trace.push_back("after"); });
    event.Invoke();
    EXPECT_EQ(trace, (Trace{"after"}));
    if (c.logged != nullptr) {
      EXPECT_TRUE(log_.Contains(c.logged));
    }
    trace.clear();
  }
}

TEST_F(EventListTest, AListenerThatChangesTheListenersAffectsOnlyLaterOnes) {
  qv::EventList event;
  // Leaves one entry at position 0 while the walk moves on to position 1, so "added" first runs in
  // the next Invoke.
  event.AddListener([&] {
    trace.push_back("first");
    event.RemoveAllListeners();
    event.AddListener([&] { trace.push_back("added"); });
  });
  event.AddListener([&] { trace.push_back("removed"); });
  event.Invoke();
  EXPECT_EQ(trace, (Trace{"first"})) << "the list shrank below the walk's position";
  event.Invoke();
  EXPECT_EQ(trace, (Trace{"first", "added"}));
}

}  // namespace
