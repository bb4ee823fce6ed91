/*
 * Runs timer tasks on a manual real-time clock and checks the exact moment at which the task,
 * repeat and completion callbacks fire. The fixture puts the clock on a whole second, a test
 * starts tasks by name, and Run then steps the frames in which the timer works. Each Marker
 * callback writes its label and the elapsed seconds to the shared trace, so one comparison covers
 * both order and time.
 */
#include "services/timer/u_timer.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/reflection.h"
#include "engine/media/audio_clip.h"
#include "media/audio_manager.h"
#include "media/media_hooks.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::UTimer;
using Trace = std::vector<std::string>;

// Quarter-second frames from a whole second of real time keep every time exact, so that the
// boundaries the timer compares against are hit exactly.
constexpr double kFrame = 0.25;

class UTimerTest : public qvtest::EngineTest {
 protected:
  UTimerTest() {
    MoveToNextWholeSecond();
    timer = GameObject::Create("timer")->AddComponent<UTimer>();
  }

  // Jumps the real-time clock (without a frame) to the next whole second, which becomes the
  // origin of Elapsed().
  void MoveToNextWholeSecond() {
    engine::ManualClock& clock = *engine().manualClock();
    // Goes to a later second even when the clock is on a whole one already, so 7.0 becomes 8.0.
    origin_ = std::floor(clock.RealSeconds()) + 1;
    clock.Advance(origin_ - clock.RealSeconds());
  }

  void Run(int frames, double seconds = kFrame) { Frames(frames, seconds); }
  // Seconds since the origin, as text ("1.25").
  std::string Elapsed() const {
    // Six decimals come out first: "1.250000" is cut to "1.25", and "6.000000" to "6." and then
    // "6".
    std::string text = std::to_string(engine::Time::realtimeSinceStartup() - origin_);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }
  qv::Action Marker(std::string what) {
    // The time is read when the callback runs, not when the marker is made.
    return [this, what] { trace.push_back(what + "@" + Elapsed()); };
  }

  double origin_ = 0;
  UTimer* timer;
  Trace trace;
};

TEST_F(UTimerTest, TasksFireOnTheRealTimeClockWithStrictComparisons) {
  struct Case {
    const char* name;
    float delay, interval;
    int count;
    int frames;
    Trace expected;
  };
  // A task fires in the first frame strictly after its due time: with a delay of 1, the frame at
  // 1.0 is too early and the one at 1.25 fires. Intervals count from the due time, not from the
  // firing: a delay of 0.5 and an interval of 2 give due times 0.5, 2.5, 4.5 and 6.5, each seen a
  // quarter second later.
  const Case cases[] = {
      {"once after the delay, then a repeat and the completion", 1, 0, 0, 8, {"task@1.25", "repeat@1.5", "done@1.5"}},
      {"a count of 1 without interval acts as 0", 1, 0, 1, 8, {"task@1.25", "repeat@1.5", "done@1.5"}},
      {"counted repeats complete with the last one",
       0.5f,
       2,
       3,
       40,
       {"task@0.75", "repeat@2.75", "repeat@4.75", "repeat@6.75", "done@6.75"}},
      {"an interval without a count repeats without end",
       0,
       1,
       0,
       14,
       {"task@0.25", "repeat@1.25", "repeat@2.25", "repeat@3.25"}},
      {"negative times act as 0", -1, -1, 2, 8, {"task@0.25", "repeat@0.5", "repeat@0.75", "done@0.75"}},
      {"a negative count without interval completes before the delay", 1, 0, -1, 8, {"done@0.25"}},
  };
  engine().set_timeScale(0);  // game time does not matter
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    // Gives each row a new origin, so that its expected times start from zero.
    MoveToNextWholeSecond();
    timer->RunTask(c.name, c.delay, c.interval, c.count, Marker("task"), Marker("repeat"), Marker("done"));
    Run(c.frames);
    EXPECT_EQ(trace, c.expected);
    // Needed above all for the row that repeats without end, which would otherwise write into the
    // next row's trace.
    timer->StopTask(c.name);
  }
}

TEST_F(UTimerTest, ABacklogOfRepeatsCatchesUpOnePerFrame) {
  timer->RunTask("t", 0, 1, 0, Marker("task"), Marker("repeat"), Marker("done"));
  Run(1);
  // One single frame of five seconds, after which the repeats due at 1, 2, 3, 4 and 5 are all
  // waiting.
  Run(1, 5);
  EXPECT_EQ(trace, (Trace{"task@0.25", "repeat@5.25"})) << "five intervals in one frame fire one repeat";
  // The waiting repeats fire up to 6.25, one in each frame; the last, at 6.5, is the regular one
  // due at 6.
  Run(6);
  EXPECT_EQ(trace,
            (Trace{"task@0.25", "repeat@5.25", "repeat@5.5", "repeat@5.75", "repeat@6", "repeat@6.25", "repeat@6.5"}));
}

TEST_F(UTimerTest, StoppedTasksFireNothing) {
  timer->RunTask("a", 1, 0, 0, Marker("a"), Marker("a repeat"), Marker("a done"));
  timer->RunTask("b", 1, 0, 0, Marker("b"), Marker("b repeat"), Marker("b done"));
  Run(1);
  timer->StopTask("a");
  // A name that no task has is ignored.
  timer->StopTask("unknown");
  Run(8);
  EXPECT_EQ(trace, (Trace{"b@1.25", "b repeat@1.5", "b done@1.5"}));
  trace.clear();
  // Both start again by name alone and are stopped before a frame runs, so two seconds pass
  // without a mark.
  timer->RunTask("a");
  timer->RunTask("b");
  timer->StopAllTask();
  Run(8);
  EXPECT_TRUE(trace.empty());
}

TEST_F(UTimerTest, RestartingReplacesOnlyTheRunTimeListeners) {
  struct Recorder : engine::Behaviour {
    void Record(const std::string& what) { trace->push_back(what); }
    Trace* trace;
  };
  engine::TypeRegistry::Register<Recorder>("TimerTestRecorder").Method("Record", &Recorder::Record);
  auto* recorder = timer->gameObject()->AddComponent<Recorder>();
  recorder->trace = &trace;

  UTimer::TaskPtr task = timer->RunTask("t", 0, 0, 0, Marker("old"), nullptr, nullptr);
  // Stands for a call wired in the editor, which the restart below must keep.
  task->taskEvent.AddPersistentCall({recorder, "Record", {"editor"}});
  // This callback also outlives the restart; only "old", given to the earlier RunTask, is
  // replaced. The wired call runs first, then the new listener, then this one.
  timer->SetTaskEvent("t", Marker("callback"), nullptr, nullptr);
  EXPECT_EQ(timer->RunTask("t", 0.5f, 0, 0, Marker("new"), nullptr, nullptr), task) << "the same task restarts";
  Run(3);
  EXPECT_EQ(trace, (Trace{"editor", "new@0.75", "callback@0.75"}));
}

TEST_F(UTimerTest, UnnamedTasksGetNamesFromTheirPlace) {
  // Put straight into the list, as tasks set up in the editor would be, so no name has been given
  // yet.
  for (int i = 0; i < 3; ++i) timer->timerTasks.push_back(std::make_shared<UTimer::UTimerTask>());
  timer->timerTasks[0]->taskName = "first";
  timer->timerTasks[2]->taskName = "third";
  // Begin fills in only the missing name, from the place counted from one: index 1 becomes
  // "Task_2". The unnamed task started next is the fourth.
  timer->Begin();
  EXPECT_EQ(timer->timerTasks[1]->taskName, "Task_2");
  EXPECT_EQ(timer->RunTask("", 1, 0, 0, nullptr, nullptr, nullptr)->taskName, "Task_4");
  EXPECT_EQ(timer->GetTimerTask("Task_4"), timer->timerTasks[3]);
  EXPECT_EQ(timer->GetTimerTask("missing"), nullptr);
}

TEST_F(UTimerTest, AutoBeginStartsTheEditorTasksWhenTheComponentStarts) {
  GameObject* go = GameObject::Create("auto");
  // Kept inactive while it is set up, so that the component starts only once the flag and the task
  // are in place.
  go->SetActive(false);
  auto* auto_timer = go->AddComponent<UTimer>();
  auto_timer->set_autoBegin(true);
  auto task = std::make_shared<UTimer::UTimerTask>();
  task->delayTime = 0.1f;
  task->taskEvent.AddListener(Marker("editor task"));
  auto_timer->timerTasks.push_back(task);
  go->SetActive(true);
  Run(2);
  EXPECT_EQ(trace, (Trace{"editor task@0.5"})) << "started in the first frame, at 0.25";
}

TEST_F(UTimerTest, PlaySoundIsATargetForWiredEvents) {
  qv::InstallMediaHooks();
  // The wired call looks the method up by name, as in any other event, so it must be registered
  // first.
  engine::TypeRegistry::Register<UTimer>("UTimer").Method("PlaySound", &UTimer::PlaySound);
  engine::AudioClip* click = engine::BuiltinAudioClips::Add("audio/main/ui/click", 1);
  // The returned task lets the completion be wired before the first frame; the task fires in frame
  // one and completes in frame two.
  timer->RunTask("t", 0, 0, 0, nullptr, nullptr, nullptr)
      ->completeEvent.AddPersistentCall({timer, "PlaySound", {"click"}});
  Run(2);
  qv::AudioManager* audio = qv::AudioManager::INSTANCE();
  // The sound is observed at its end point, the audio source that the manager keeps on its first
  // player object.
  auto* channel = audio->transform()->Find("SoundPlayer_0")->gameObject()->GetComponent<engine::AudioSource>();
  EXPECT_EQ(channel->clip(), click);
  EXPECT_TRUE(channel->isPlaying());
}

}  // namespace
