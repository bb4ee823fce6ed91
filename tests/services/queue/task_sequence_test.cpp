/*
 * Plays UITaskQueue and UTimerQueue through the same scenarios and checks which item fires in
 * which engine frame. Build creates a sequence and hooks Marker actions to its items and its
 * completion; these write a name and a frame number into trace, which the tests compare with an
 * expected timeline. Frames advance through Run, a quarter second each, so a 0.9 s item holds for
 * four of them. The engine lives on between the kinds of a loop, so frames are counted from the
 * number at its start and trace is cleared first.
 */
#include "services/queue/task_sequence.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "services/queue/u_timer_queue.h"
#include "services/queue/ui_task_queue.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::SequenceItem;
using qv::TaskSequence;
using qv::UITask;
using qv::UITaskQueue;
using qv::UTimerQueue;
using Trace = std::vector<std::string>;

// Durations end between frames, so that rounding of the frame times cannot move them.
constexpr double kFrame = 0.25;

// The two kinds of sequence behind one face, so that their shared behaviour is tested once.
struct Kind {
  const char* name;
  TaskSequence* (*make)(GameObject& root);
  // The returned reference must stay valid after the call: a UITask lives on its game object, and
  // a TaskItem is kept alive by the list.
  SequenceItem& (*addItem)(TaskSequence& sequence, float duration);
  qv::EventList& (*completeEvent)(TaskSequence& sequence);
};

const Kind kKinds[] = {
    {"UITaskQueue", [](GameObject& root) -> TaskSequence* { return root.AddComponent<UITaskQueue>(); },
     [](TaskSequence& s, float duration) -> SequenceItem& {
       UITask* task = GameObject::Create("item", s.transform())->AddComponent<UITask>();
       task->set_duration(duration);
       // The downcast holds only for a sequence made by the same entry's make, so never mix
       // functions of two entries.
       static_cast<UITaskQueue&>(s).uiTaskList().emplace_back(task);
       return *task;
     },
     [](TaskSequence& s) -> qv::EventList& { return static_cast<UITaskQueue&>(s).completeEvent(); }},
    {"UTimerQueue", [](GameObject& root) -> TaskSequence* { return root.AddComponent<UTimerQueue>(); },
     [](TaskSequence& s, float duration) -> SequenceItem& {
       auto item = std::make_shared<UTimerQueue::TaskItem>();
       item->set_duration(duration);
       // The list stores its own shared_ptr, which keeps the item alive once the local one is
       // gone.
       static_cast<UTimerQueue&>(s).taskList().push_back(item);
       return *item;
     },
     [](TaskSequence& s) -> qv::EventList& { return static_cast<UTimerQueue&>(s).allCompleteEvent(); }},
};

class TaskSequenceTest : public qvtest::EngineTest {
 protected:
  void Run(int frames) { Frames(frames, kFrame); }
  // An entry reads like "item0@12", so one comparison checks order and timing together.
  void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(engine().frameCount())); }
  // The action keeps its own copy of the name but a plain pointer to the fixture, so it must not
  // run after the test has ended.
  qv::Action Marker(std::string what) {
    return [this, what] { Mark(what); };
  }

  // A sequence of `kind` with items of these durations, each marking its event and callback.
  TaskSequence& Build(const Kind& kind, const std::vector<float>& durations) {
    TaskSequence& sequence = *kind.make(*GameObject::Create(kind.name));
    for (size_t i = 0; i < durations.size(); ++i) {
      SequenceItem& item = kind.addItem(sequence, durations[i]);
      // Event and callback are marked separately, which lets the traces prove that the event fires
      // before the callback.
      item.taskEvent().AddListener(Marker("item" + std::to_string(i)));
      item.SetTaskCallBack(Marker("cb" + std::to_string(i)));
      items.push_back(&item);
    }
    kind.completeEvent(sequence).AddListener(Marker("complete"));
    sequence.SetCompleteCallBack(Marker("completeCb"));
    return sequence;
  }

  // Pointers into the latest sequences, in order of creation; Build appends, so a test that
  // indexes from 0 after an earlier Build has to clear this first.
  std::vector<SequenceItem*> items;
  Trace trace;
};

// Timeline: item 0 holds 0.9 s, which ends at frame 4 (1.0 s); the skipped item takes that frame
// without firing; item 2 fires at frame 5 and holds 1.9 s, eight frames, so completion comes at
// 13.
TEST_F(TaskSequenceTest, ItemsHoldTheSequenceForTheirDurationAndSkippedOnesForAFrame) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    trace.clear();
    items.clear();
    const int f = engine().frameCount();
    TaskSequence& sequence = Build(kind, {0.9f, 0, 1.9f});
    items[1]->set_skipTask(true);
    sequence.Begin();
    // The inner parentheses make "@" plus the number a std::string first; adding two character
    // pointers would not compile.
    auto at = [f](const char* what, int frame) { return what + ("@" + std::to_string(f + frame)); };
    EXPECT_EQ(trace, (Trace{at("item0", 0), at("cb0", 0)})) << "the first item runs inside Begin";
    Run(13);
    EXPECT_EQ(trace, (Trace{at("item0", 0), at("cb0", 0), at("item2", 5), at("cb2", 5), at("complete", 13),
                            at("completeCb", 13)}));
    EXPECT_TRUE(sequence.taskQueue()->IsRunning());
    Run(1);
    EXPECT_FALSE(sequence.taskQueue()->IsRunning()) << "the queue goes idle a frame after the completion";
  }
}

TEST_F(TaskSequenceTest, AnItemCancelledFromItsEventLetsTheNextOneRunInTheSameFrame) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    trace.clear();
    items.clear();
    const int f = engine().frameCount();
    TaskSequence& sequence = Build(kind, {0.9f, 0.9f});
    SequenceItem* first = items[0];
    // This listener is added after the marker from Build, so item0 is already traced when the
    // cancel happens. The callback still fires, as cb0 in the expected trace shows, and only the
    // hold is dropped.
    first->taskEvent().AddListener([first] { first->Cancel(); });
    sequence.Begin();
    Run(4);
    auto at = [f](const char* what, int frame) { return what + ("@" + std::to_string(f + frame)); };
    EXPECT_EQ(trace, (Trace{at("item0", 0), at("cb0", 0), at("item1", 0), at("cb1", 0), at("complete", 4),
                            at("completeCb", 4)}));
  }
}

TEST_F(TaskSequenceTest, AnEmptyListCancelsWhatRunsAndPlaysNothing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    trace.clear();
    TaskSequence& sequence = Build(kind, {});
    // These two go straight into the underlying queue: the first holds it for 0.9 s, the second
    // waits behind and would leave a mark.
    sequence.taskQueue()->ExecTask([] { return 0.9f; }, 0);
    sequence.taskQueue()->ExecTask([this] { return Mark("queued"), -1.f; }, 0);
    sequence.Begin();
    // Six frames are 1.5 s, long enough for the 0.9 s hold to end and "queued" to appear if Begin
    // had not cancelled both.
    Run(6);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(sequence.taskQueue()->IsRunning());
  }
}

TEST_F(TaskSequenceTest, BeginWhilePlayingRestartsOnceTheRunningItemsHoldIsOver) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    trace.clear();
    items.clear();
    const int f = engine().frameCount();
    TaskSequence& sequence = Build(kind, {0.9f, 0.9f});
    sequence.Begin();
    Run(1);
    // The second Begin comes at frame 1, while item 0 still holds until frame 4. The restart waits
    // for that frame, and the first round's item 1 and completion never show up.
    sequence.Begin();
    Run(12);
    auto at = [f](const char* what, int frame) { return what + ("@" + std::to_string(f + frame)); };
    EXPECT_EQ(trace, (Trace{at("item0", 0), at("cb0", 0), at("item0", 4), at("cb0", 4), at("item1", 8), at("cb1", 8),
                            at("complete", 12), at("completeCb", 12)}));
  }
}

TEST_F(TaskSequenceTest, WaitFromAnItemHoldsUntilPulseAndCancelAllEndsWithoutCompletion) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    trace.clear();
    items.clear();
    TaskSequence& held = Build(kind, {0.9f, 0.9f});
    items[0]->taskEvent().AddListener([&held] { held.Wait(); });
    held.Begin();
    // Eight frames are twice the item's own hold, so only Wait can be what keeps the second item
    // back.
    Run(8);
    EXPECT_EQ(trace.size(), 2u);
    held.Pulse();
    Run(1);
    EXPECT_EQ(trace.size(), 4u) << "the next item runs at the next resumption";
    // The held sequence still has its second item playing, so it is destroyed before trace is used
    // again; otherwise its completion could land among the next marks.
    engine().DestroyImmediate(held.gameObject());

    trace.clear();
    items.clear();
    TaskSequence& cancelled = Build(kind, {0.9f, 0.9f});
    cancelled.Begin();
    cancelled.CancelAll();
    // Undisturbed, the sequence would complete at frame 8, so ten frames are enough to expose a
    // completion that should not come.
    Run(10);
    EXPECT_EQ(trace.size(), 2u) << "only the running item fired, and no completion";
  }
}

TEST_F(TaskSequenceTest, AUITaskWhoseRelatedObjectIsInactiveIsSkipped) {
  items.clear();
  TaskSequence& sequence = Build(kKinds[0], {0.9f, 0});
  GameObject* related = GameObject::Create("related");
  related->SetActive(false);
  // The cast relies on kKinds[0] being the UITaskQueue entry, whose items are UITask components.
  static_cast<UITask*>(items[0])->set_relativeObject(related);
  const int f = engine().frameCount();
  sequence.Begin();
  Run(1);
  EXPECT_EQ(trace, (Trace{"item1@" + std::to_string(f + 1), "cb1@" + std::to_string(f + 1)}));
}

TEST_F(TaskSequenceTest, AUITaskQueueFindsItsItemsOnlyWhenItsListIsEmpty) {
  GameObject* root = GameObject::Create("root");
  GameObject* first = GameObject::Create("first", root->transform());
  GameObject* nested = GameObject::Create("nested", first->transform());
  GameObject* second = GameObject::Create("second", root->transform());
  std::vector<UITask*> expected;
  // Expected order is depth first with parents before children: root, first, nested, second. The
  // queue's own object counts as well.
  for (GameObject* go : {root, first, nested, second}) expected.push_back(go->AddComponent<UITask>());
  // Deactivating first also makes nested inactive in the hierarchy, so the search has to include
  // inactive objects to find four.
  first->SetActive(false);
  auto* found = root->AddComponent<UITaskQueue>();
  ASSERT_EQ(found->uiTaskList().size(), 4u);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(found->uiTaskList()[i].get(), expected[i]) << i;

  GameObject* configured = GameObject::Create("configured");
  GameObject* item = GameObject::Create("item", configured->transform());
  item->AddComponent<UITask>();
  // The object is inactive while the queue is added, which leaves time to fill the list before
  // activation could trigger the search.
  configured->SetActive(false);
  auto* kept = configured->AddComponent<UITaskQueue>();
  // The entry comes from the other hierarchy, so a search that replaced or extended the list would
  // be noticed.
  kept->uiTaskList().emplace_back(expected[3]);
  configured->SetActive(true);
  ASSERT_EQ(kept->uiTaskList().size(), 1u) << "a list filled in the editor is kept";
  EXPECT_EQ(kept->uiTaskList()[0].get(), expected[3]);
}

TEST_F(TaskSequenceTest, AUTimerQueueLogsItsItemsAndItsEnd) {
  items.clear();
  TaskSequence& sequence = Build(kKinds[1], {1.5f, 0.25f});
  items[1]->set_skipTask(true);
  sequence.Begin();
  // 1.5 s is six frames and the skipped item takes one more, so eight frames reach the completion
  // with one to spare.
  Run(8);
  EXPECT_EQ(log_.Count("ExecTask done. Lasting[1.5]"), 1);
  EXPECT_EQ(log_.Count("ExecTask done."), 1) << "a skipped item logs nothing";
  EXPECT_EQ(log_.Count("OnTaskQueueComplete"), 1);
}

}  // namespace
