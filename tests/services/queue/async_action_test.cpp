/*
 * Checks an operation that stores a value, runs its subscribers and can hold a coroutine. Complete
 * sets the value, marks the operation completed and runs the callbacks; Wait raises the hold that
 * keepWaiting reports, and Complete, Pulse or Cancel lowers it. The fixture's Record makes
 * callbacks that write their name to trace, so the order and number of runs can be compared.
 */
#include "services/queue/async_action.h"

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using qv::AsyncAction;

class AsyncActionTest : public qvtest::EngineTest {
 protected:
  // Each call gives a callback with an identity of its own, even for the same name. It captures
  // the fixture's this, so it must not run after the test.
  qv::Action Record(std::string name) {
    return [this, name] { trace.push_back(name); };
  }
  std::vector<std::string> trace;
};

TEST_F(AsyncActionTest, CompleteStoresTheValueAndRunsCallbacksInOrderEveryTime) {
  AsyncAction op;
  op.OnCompleted(Record("A"));
  op.OnCompleted(Record("B"));
  op.Complete(std::string("x"));
  EXPECT_EQ(std::any_cast<std::string>(op.value()), "x");
  EXPECT_TRUE(op.completed());
  EXPECT_FALSE(op.keepWaiting());
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));

  op.OnCompleted(Record("C"));
  EXPECT_EQ(trace.back(), "C") << "a late subscriber runs at once";
  // Completing again is allowed: it replaces the value and runs the whole list, including C, which
  // was kept though it had already run.
  op.Complete(7);
  EXPECT_EQ(std::any_cast<int>(op.value()), 7);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
}

TEST_F(AsyncActionTest, OffCompletedRemovesTheLatestSubscriptionOnlyBeforeCompletion) {
  AsyncAction op;
  qv::Action a = Record("A");
  op.OnCompleted(a);
  op.OnCompleted(Record("B"));
  op.OnCompleted(a);
  // Of A, B, A only the last A goes; removing the first would leave B, A.
  op.OffCompleted(a);
  op.OffCompleted(Record("A"));  // an equal-looking but different callback removes nothing
  op.Complete();
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));

  op.OffCompleted(a);
  trace.clear();
  op.Complete();
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"})) << "after completion OffCompleted does nothing";
}

TEST_F(AsyncActionTest, OperationTakingCallbacksGetTheOperationAndCannotBeRemoved) {
  AsyncAction op;
  std::vector<AsyncAction*> seen;
  qv::Callback<void(AsyncAction&)> callback = [&](AsyncAction& a) { seen.push_back(&a); };
  op.OnCompleted(callback);
  op.Complete();
  op.OnCompleted(callback);
  EXPECT_EQ(seen, (std::vector<AsyncAction*>{&op, &op}));
}

TEST_F(AsyncActionTest, AThrowingCallbackStopsTheRunAndReachesTheCaller) {
  AsyncAction op;
  op.OnCompleted(Record("A"));
  op.OnCompleted([] { throw std::runtime_error("callback failed"); });
  op.OnCompleted(Record("C"));
  EXPECT_THROW(op.Complete(), std::runtime_error);
  EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
  // Still completed, because the state is set before the callbacks run.
  EXPECT_TRUE(op.completed());
}

TEST_F(AsyncActionTest, CancelReleasesWaitersWithoutCompleting) {
  AsyncAction op;
  op.OnCompleted(Record("A"));
  op.Wait();
  EXPECT_TRUE(op.keepWaiting());
  op.Cancel();
  EXPECT_TRUE(op.canceled());
  EXPECT_FALSE(op.completed());
  EXPECT_FALSE(op.keepWaiting());
  EXPECT_TRUE(trace.empty());
}

TEST_F(AsyncActionTest, ActionAndNextActionRunOnlyWhatIsSet) {
  auto op = std::make_shared<AsyncAction>();
  op->NextAction();  // no next link
  op->set_nextAction(std::make_shared<AsyncAction>());
  op->NextAction();  // next link without an action
  op->Action();      // no action of its own
  EXPECT_TRUE(trace.empty());
  op->nextAction()->set_action(Record("next"));
  op->set_action(Record("own"));
  op->NextAction();
  op->Action();
  EXPECT_EQ(trace, (std::vector<std::string>{"next", "own"}));
}

class Host : public engine::Behaviour {};

// The shared_ptr is taken by value so that the coroutine's frame keeps the operation alive; trace
// is a reference and must outlive the routine.
engine::Routine AwaitOperation(std::shared_ptr<AsyncAction> op, std::vector<std::string>& trace) {
  co_await op;
  trace.push_back("resumed");
}

TEST_F(AsyncActionTest, ARoutineIsHeldOnlyAfterWaitAndUntilTheFirstTestAfterRelease) {
  struct Case {
    const char* name;
    void (*release)(AsyncAction&);
  };
  const Case cases[] = {
      {"Complete", [](AsyncAction& a) { a.Complete(); }},
      {"Pulse", [](AsyncAction& a) { a.Pulse(); }},
      {"Cancel", [](AsyncAction& a) { a.Cancel(); }},
  };
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  {
    auto fresh = std::make_shared<AsyncAction>();
    host->StartCoroutine(AwaitOperation(fresh, trace));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed"})) << "a fresh operation holds nobody";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    auto op = std::make_shared<AsyncAction>();
    // Without this the routine would not be held, as the fresh operation above shows. The release
    // only lowers the hold; the engine resumes the routine when it next tests it in a frame.
    op->Wait();
    host->StartCoroutine(AwaitOperation(op, trace));
    Frames(3);
    EXPECT_TRUE(trace.empty());
    c.release(*op);
    EXPECT_TRUE(trace.empty()) << "the engine notices at its next per-frame test";
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed"}));
  }
}

}  // namespace
