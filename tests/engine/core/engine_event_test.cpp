/*
 * Tests events whose calls come from two sources: persistent calls, read from a scene document or
 * added by code, and listeners registered at run time. Firer owns the events and Receiver records
 * what reaches it, both registered by name so that a document can refer to them. Most tests load a
 * small scene with one of each, invoke an event and compare the receiver's trace. The rest covers
 * calls that are refused on loading, calls that fail while running, and listeners that destroy
 * objects in the middle of an invocation.
 */
#include "engine/core/engine_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "support/engine_test.h"

namespace {

using engine::EngineEvent;
using engine::PersistentListenerMode;

// Raises the events that designers wire.
class Firer : public engine::Behaviour {
 public:
  // Returns a reference, so the document loader and the tests work on the same event; a copy would
  // lose the calls that were loaded.
  EngineEvent<>& onFire() { return on_fire_; }
  EngineEvent<float>& onValue() { return on_value_; }
  EngineEvent<engine::Vector2>& onMove() { return on_move_; }

 private:
  EngineEvent<> on_fire_;
  EngineEvent<float> on_value_;
  EngineEvent<engine::Vector2> on_move_;
};

// Records what the calls did.
class Receiver : public engine::Behaviour {
 public:
  std::vector<std::string> trace;
  void Hello() { trace.push_back("hello"); }
  void Add(int n) { trace.push_back("add " + std::to_string(n)); }
  void Scale(float f) { trace.push_back("scale " + std::to_string(f)); }
  void Say(const std::string& s) { trace.push_back("say " + s); }
  void Flag(bool b) { trace.push_back(b ? "on" : "off"); }
  // The trace entry has to come first, because the next statement destroys the object this
  // component belongs to.
  void Vanish() {
    trace.push_back("vanish");
    engine::DestroyImmediate(gameObject());
  }
};

class EngineEventTest : public qvtest::EngineTest {
 protected:
  // The names given here are the ones documents use for fields, components and methods. A method
  // left out cannot be called from a document, even if the class has it.
  EngineEventTest() {
    engine::TypeRegistry::Register<Firer>("Firer")
        .Event("onFire", &Firer::onFire)
        .Event("onValue", &Firer::onValue)
        .Event("onMove", &Firer::onMove);
    engine::TypeRegistry::Register<Receiver>("Receiver")
        .Method("Hello", &Receiver::Hello)
        .Method("Add", &Receiver::Add)
        .Method("Scale", &Receiver::Scale)
        .Method("Say", &Receiver::Say)
        .Method("Flag", &Receiver::Flag)
        .Method("Vanish", &Receiver::Vanish);
  }

  // Loads a scene of a firer (its fields as given) and a receiver with the id "r".
  Firer* Load(const std::string& fields) {
    // The fields text is spliced into the document as it stands, so it must be a complete JSON
    // object; "{}" gives a firer without calls.
    engine().LoadSceneFromJson("S",
                               R"({"objects": [
        {"name": "Button", "components": [{"type": "Firer", "fields": )" +
                                   fields + R"(}]},
        {"name": "Target", "id": "r", "components": [{"type": "Receiver"}]}]})",
                               engine::LoadSceneMode::Single);
    receiver_ = engine().FindObjectOfType<Receiver>();
    return engine().FindObjectOfType<Firer>();
  }
  // Once the receiver is destroyed its reference tests false, and the trace is then reported as
  // empty.
  std::vector<std::string> Trace() { return receiver_ ? receiver_->trace : std::vector<std::string>{}; }

  // A tracked reference rather than a raw pointer, so a test can ask whether the receiver still
  // exists after a call destroyed it.
  engine::Ref<Receiver> receiver_;
};

TEST_F(EngineEventTest, DocumentCallsRunInOrderThroughTheRegisteredMethodsThenTheRuntimeListeners) {
  // Most calls leave out "mode" and are matched by the kind of their argument: none, a number, a
  // string or a boolean. Scale names the float mode for its whole number 2. The text "{not json}"
  // shows that a string argument is passed on literally and not parsed again.
  Firer* firer = Load(R"({
      "onFire": [
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Hello"},
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Add", "argument": 42},
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Scale", "mode": "float", "argument": 2},
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Say", "argument": "{not json}"},
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Flag", "argument": true}],
      "onValue": [
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Scale", "mode": "event"},
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Add", "argument": 7}]})");
  ASSERT_NE(firer, nullptr);
  EXPECT_EQ(firer->onFire().GetPersistentEventCount(), 5);
  EXPECT_EQ(firer->onFire().GetPersistentMethodName(1), "Add");
  EXPECT_EQ(firer->onFire().GetPersistentTarget(0), receiver_.get());
  // An index past the last call gives null instead of failing.
  EXPECT_EQ(firer->onFire().GetPersistentTarget(9), nullptr);

  std::vector<std::string> runtime;
  firer->onFire().AddListener([&] { runtime.push_back("code"); });
  firer->onFire().Invoke();
  // std::to_string prints floats with six decimals, hence "scale 2.000000".
  EXPECT_THAT(Trace(), ::testing::ElementsAre("hello", "add 42", "scale 2.000000", "say {not json}", "on"));
  EXPECT_THAT(runtime, ::testing::ElementsAre("code"));

  receiver_->trace.clear();
  float seen = 0;
  firer->onValue().AddListener([&](float v) { seen = v; });
  firer->onValue().Invoke(0.25f);
  // The call in event mode receives the invoked value 0.25, while Add gets its stored argument 7
  // whatever was invoked.
  EXPECT_THAT(Trace(), ::testing::ElementsAre("scale 0.250000", "add 7"));
  EXPECT_EQ(seen, 0.25f);

  // Removing all listeners leaves the designer's calls.
  firer->onValue().RemoveAllListeners();
  EXPECT_EQ(firer->onValue().runtimeListenerCount(), 0);
  EXPECT_EQ(firer->onValue().GetPersistentEventCount(), 2);
}

// Designer data comes from bundles: every call that cannot be made is reported and left out;
// the calls beside it still run.
TEST_F(EngineEventTest, CallsThatCannotBeMadeAreReportedAndLeftOut) {
  // Pairs the JSON of a bad call with a fragment of the message it must produce.
  struct Case {
    const char* call;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"target": {"ref": "nobody"}, "component": "Receiver", "method": "Hello"})", "no object \"nobody\""},
      {R"({"target": {"ref": "r"}, "component": "Nothing", "method": "Hello"})", "no registered type \"Nothing\""},
      {R"({"target": {"ref": "r"}, "component": "Firer", "method": "Hello"})", "\"Target\" has no Firer"},
      {R"({"target": {"ref": "r"}, "component": "Receiver", "method": "Destroy"})", "no such registered method"},
      {R"({"target": {"ref": "r"}, "component": "Receiver", "method": "Add", "mode": "int", "argument": 1.5})",
       "does not fit the mode \"int\""},
      {R"({"target": {"ref": "r"}, "component": "Receiver", "method": "Add", "mode": "event"})",
       "no argument such a method can take"},
      {R"({"target": "r", "component": "Receiver", "method": "Hello"})", "\"target\" must be"},
      {R"({"target": {"ref": "r"}, "component": "Receiver", "method": "Hello", "mode": "object"})", "\"mode\" must be"},
      {R"(7)", "a call must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    log_.Clear();
    // A valid Hello call follows the bad one in the same list, so a count of 1 and a trace of
    // "hello" show that only the bad call was dropped.
    Firer* firer = Load(std::string(R"({"onFire": [)") + c.call +
                        R"(, {"target": {"ref": "r"}, "component": "Receiver", "method": "Hello"}]})");
    ASSERT_NE(firer, nullptr);
    EXPECT_TRUE(log_.Contains(c.logged));
    // The message also has to name the object, component and field, so that the designer can find
    // the faulty call.
    EXPECT_TRUE(log_.Contains("\"Button\".Firer.onFire"));
    EXPECT_EQ(firer->onFire().GetPersistentEventCount(), 1);
    firer->onFire().Invoke();
    EXPECT_THAT(Trace(), ::testing::ElementsAre("hello"));
  }
  // A vector event has no argument a registered method can take, and a field that is no list
  // of calls is refused whole.
  log_.Clear();
  Firer* firer =
      Load(R"({"onMove": [{"target": {"ref": "r"}, "component": "Receiver", "method": "Say", "mode": "event"}],
                          "onValue": {"calls": []}})");
  EXPECT_EQ(firer->onMove().GetPersistentEventCount(), 0);
  EXPECT_TRUE(log_.Contains("Firer.onValue: expected an array of persistent calls"));
}

TEST_F(EngineEventTest, RuntimeListenersAreRemovedByTheirKey) {
  // An event also works on its own, without a component or a scene around it.
  EngineEvent<int> event;
  std::string trace;
  int owner = 0, other = 0;
  // The key is just an address that identifies the listener's owner. Two listeners share &owner
  // and are removed together by one call.
  event.AddListener([&](int v) { trace += "a" + std::to_string(v); }, &owner);
  event.AddListener([&](int v) { trace += "b" + std::to_string(v); }, &other);
  event.AddListener([&](int v) { trace += "c" + std::to_string(v); }, &owner);
  event.AddListener([&](int v) { trace += "d" + std::to_string(v); });
  event.Invoke(1);
  event.RemoveListener(&owner);
  event.RemoveListener(nullptr);  // unnamed listeners stay
  event.Invoke(2);
  // The first invocation reaches a, b, c and d with 1; after the removal only b and d are left to
  // receive 2.
  EXPECT_EQ(trace, "a1b1c1d1b2d2");
  EXPECT_EQ(event.runtimeListenerCount(), 2);
}

// Listeners may change the event they run from, destroy the object that owns it or its targets:
// the invocation goes on over what was there when it started, and nothing dangles.
TEST_F(EngineEventTest, AnInvocationSurvivesListenersThatDestroyTheEventAndItsTargets) {
  Firer* firer = Load(R"({"onFire": [
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Vanish"},
        {"target": {"ref": "r"}, "component": "Receiver", "method": "Hello"}]})");
  ASSERT_NE(firer, nullptr);
  std::string trace;
  // The raw firer pointer dangles once its object is destroyed, so this reference is what the test
  // asks after the invocation.
  engine::Ref<Firer> alive(firer);
  // The event is emptied before its owner is destroyed, since firer may not be used afterwards.
  // The second listener must still run, although by then it was removed and the event itself is
  // gone.
  firer->onFire().AddListener([&] {
    trace += "a";
    firer->onFire().RemoveAllListeners();
    engine::DestroyImmediate(firer->gameObject());
  });
  firer->onFire().AddListener([&] { trace += "b"; });
  firer->onFire().Invoke();
  // The receiver vanished in the first call, so the second (on a destroyed target) is skipped.
  EXPECT_FALSE(receiver_);
  EXPECT_EQ(trace, "ab");
  EXPECT_FALSE(alive);
}

TEST_F(EngineEventTest, AFailingCallIsLoggedAndTheNextOneRuns) {
  Firer* firer = Load("{}");
  // Say takes a string, so the event's float is converted on the way and 1.5 arrives as "1.5".
  ASSERT_TRUE(firer->onValue().AddPersistentCall(receiver_.get(), "Say", PersistentListenerMode::EventDefined));
  // Registered with the wrong shape for the registry: the call fails when it runs.
  ASSERT_TRUE(firer->onValue().AddPersistentCall(receiver_.get(), "Hello", PersistentListenerMode::EventDefined));
  ASSERT_TRUE(firer->onValue().AddPersistentCall(receiver_.get(), "Flag", PersistentListenerMode::Bool, "false"));
  // Arguments are given as text and checked when the call is added: "false" is a boolean, "maybe"
  // is not. A null target is turned down at the same point.
  EXPECT_FALSE(firer->onValue().AddPersistentCall(receiver_.get(), "Flag", PersistentListenerMode::Bool, "maybe"));
  EXPECT_FALSE(firer->onValue().AddPersistentCall(nullptr, "Flag", PersistentListenerMode::Void));
  firer->onValue().Invoke(1.5f);
  // Hello, between these two, fails for taking no argument, yet Flag still runs.
  EXPECT_THAT(Trace(), ::testing::ElementsAre("say 1.5", "off"));
  EXPECT_TRUE(log_.Contains("Receiver.Hello on \"Target\" failed: wrong number of arguments"));
}

}  // namespace
