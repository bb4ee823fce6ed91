/*
 * Drives coroutines on a host component frame by frame and checks when they run, wait and end.
 * StartCoroutine runs the body inside the call up to its first suspension; later Frames calls
 * resume it when its wait is due. The bodies write into a shared trace, so its contents after each
 * step show the order of events. Stopping, deactivating or destroying the host ends the schedule,
 * and starting a stopped routine again continues it from where it was.
 */
#include "engine/core/routine.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Routine;

class Host : public engine::Behaviour {};

class RoutineTest : public qvtest::EngineTest {
 protected:
  RoutineTest() {
    go = GameObject::Create("host");
    host = go->AddComponent<Host>();
  }
  GameObject* go;
  Host* host;
  std::vector<std::string> trace;
};

// The trace is held by reference across suspensions, so the vector must outlive the routine; wait
// and steps are copied into the coroutine. With steps = 1 it writes "step0", waits once, then
// writes "end".
Routine Steps(std::vector<std::string>& trace, engine::Wait wait, int steps) {
  for (int i = 0; i < steps; ++i) {
    trace.push_back("step" + std::to_string(i));
    co_await wait;
  }
  trace.push_back("end");
}

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionInsideTheCall) {
  Routine r = host->StartCoroutine(Steps(trace, engine::NextFrame{}, 2));
  EXPECT_EQ(trace, (std::vector<std::string>{"step0"}));
  EXPECT_TRUE(r.running());
  Frames(1);
  EXPECT_EQ(trace.back(), "step1");
  Frames(1);
  EXPECT_EQ(trace.back(), "end");
  EXPECT_TRUE(r.done());
}

struct WaitCase {
  const char* name;
  engine::Wait wait;
  double timeScale;
  int framesUntilResume;  // at 0.1 s per frame; -1: never within 50 frames
};

TEST_F(RoutineTest, WaitsResumeWhenDue) {
  // At 0.1 s a frame, 0.35 s is not reached after 3 frames (0.3) but is after 4 (0.4). At half
  // speed a frame adds 0.05 scaled seconds, so it takes 7. At scale 0 scaled time stands still and
  // the wait never ends, while real time still needs 4.
  const WaitCase cases[] = {
      {"next frame", engine::NextFrame{}, 1, 1},
      {"0.35 scaled seconds", engine::WaitForSeconds{0.35}, 1, 4},
      {"scaled seconds at half speed", engine::WaitForSeconds{0.35}, 0.5, 7},
      {"scaled seconds frozen", engine::WaitForSeconds{0.35}, 0, -1},
      {"real seconds ignore the time scale", engine::WaitForSecondsRealtime{0.35}, 0, 4},
      {"end of frame", engine::WaitForEndOfFrame{}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scale stays set on the engine, so each case sets its own before starting.
    engine().set_timeScale(c.timeScale);
    trace.clear();
    // The start already writes "step0", which is why trace.back() below never reads an empty
    // vector.
    host->StartCoroutine(Steps(trace, c.wait, 1));
    int frames = 0;
    // End-of-frame waits resume within the very next Tick.
    while (trace.back() != "end" && frames < 50) {
      Frames(1, 0.1);
      ++frames;
    }
    if (c.framesUntilResume < 0) {
      EXPECT_EQ(trace.back(), "step0");
    } else {
      // A 0 means within the coming Tick, and the loop counts that Tick as 1.
      EXPECT_EQ(frames, c.framesUntilResume == 0 ? 1 : c.framesUntilResume);
    }
    // The frozen case leaves its routine waiting. Without this it could resume under a later
    // case's time scale and write into that case's trace.
    host->StopAllCoroutines();
  }
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  struct Late : engine::Behaviour {
    std::vector<std::string>* trace;
    void LateUpdate() override { trace->push_back("late"); }
  };
  go->AddComponent<Late>()->trace = &trace;
  Frames(1);
  trace.clear();
  struct Start : engine::Behaviour {
    std::vector<std::string>* trace;
    Routine R() {
      co_await engine::WaitForEndOfFrame{};
      trace->push_back("eof");
    }
    void Update() override {
      if (!started) StartCoroutine(R());
      // Without this flag each Update would start another routine and the second frame would end
      // with "eof" too.
      started = true;
    }
    bool started = false;
  };
  go->AddComponent<Start>()->trace = &trace;
  Frames(2);
  // In the first frame Update starts the routine, LateUpdate writes "late" and then the wait ends.
  // The second frame has only its LateUpdate.
  EXPECT_EQ(trace, (std::vector<std::string>{"late", "eof", "late"}));
}

Routine Child(std::vector<std::string>& trace) {
  trace.push_back("child");
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  trace.push_back("child done");
}

Routine Parent(std::vector<std::string>& trace, Routine child) {
  co_await child;
  trace.push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
  // Child(trace) only creates the routine; its body first runs when Parent awaits it, still inside
  // this StartCoroutine call.
  host->StartCoroutine(Parent(trace, Child(trace)));
  EXPECT_EQ(trace, (std::vector<std::string>{"child"})) << "an unstarted routine starts nested";
  // The child waits two frames, so three are enough for it to finish and for the parent to go on.
  Frames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"child", "child done", "parent after child"}));
}

// A wait that is polled: the routine stays suspended while keepWaiting returns true. It is held by
// shared_ptr so the test can clear the flag while the routine still waits on it.
struct Flag : engine::YieldInstruction {
  bool wait = true;
  bool keepWaiting() const override { return wait; }
};

Routine Polled(std::vector<std::string>& trace, std::shared_ptr<Flag> flag) {
  co_await flag;
  trace.push_back("released");
}

TEST_F(RoutineTest, PolledInstructionAndAsyncOperation) {
  auto flag = std::make_shared<Flag>();
  host->StartCoroutine(Polled(trace, flag));
  Frames(3);
  EXPECT_TRUE(trace.empty());
  flag->wait = false;
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"released"}));

  auto op = std::make_shared<engine::AsyncOperation>();
  trace.clear();
  // The lambda takes parameters instead of captures because parameters are kept in the coroutine,
  // while captures live in the lambda object, which is gone once this statement ends.
  host->StartCoroutine([](std::vector<std::string>& t, std::shared_ptr<engine::AsyncOperation> o) -> Routine {
    co_await o;
    t.push_back("op done");
  }(trace, op));
  Frames(2);
  EXPECT_TRUE(trace.empty());
  op->Finish();
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"op done"}));
}

TEST_F(RoutineTest, StopsWithDeactivationOrDestructionOfItsHost) {
  Routine r = host->StartCoroutine(Steps(trace, engine::NextFrame{}, 100));
  Frames(2);
  go->SetActive(false);
  EXPECT_FALSE(r.running());
  go->SetActive(true);
  Frames(3);
  // One step ran inside the start and two in the two frames; the three frames after reactivation
  // add none.
  EXPECT_EQ(trace.size(), 3u) << "a stopped routine does not come back by itself";

  trace.clear();
  host->StartCoroutine(Steps(trace, engine::NextFrame{}, 100));
  engine().DestroyImmediate(go);
  Frames(3);
  // Just the step from the start. The component died with its object, so go and host must not be
  // used after this.
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineTest, StoppedRoutineRestartsWhereItStoppedAndNeverRunsTwicePerFrame) {
  Routine r = host->StartCoroutine(Steps(trace, engine::WaitForSeconds{100}, 3));
  go->SetActive(false);
  go->SetActive(true);
  host->StartCoroutine(r);
  // Starting a stopped routine again does not resume its 100 second wait but goes straight past it
  // to the next step.
  EXPECT_EQ(trace, (std::vector<std::string>{"step0", "step1"})) << "the interrupted wait is over";
  host->StartCoroutine(r);  // already running: nothing happens
  EXPECT_EQ(trace.size(), 2u);
  Frames(1);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(RoutineTest, StopByHandleAndExceptionsEndTheRoutine) {
  Routine r = host->StartCoroutine(Steps(trace, engine::NextFrame{}, 100));
  host->StopCoroutine(r);
  Frames(2);
  EXPECT_EQ(trace.size(), 1u);

  // The throw comes after a suspension, so it happens inside a frame. It must end the routine and
  // reach the log without escaping from Frames.
  Routine bad = host->StartCoroutine([]() -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine blew up");
  }());
  Frames(1);
  EXPECT_TRUE(bad.done());
  EXPECT_TRUE(log_.Contains("routine blew up"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
  go->SetActive(false);
  Routine r = host->StartCoroutine(Steps(trace, engine::NextFrame{}, 1));
  // Not even the part before the first suspension runs, unlike a start on an active object.
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(r.running());
  EXPECT_TRUE(log_.Contains("inactive"));
}

TEST_F(RoutineTest, RoutineThatDropsTheLastReferenceToItselfIsSafe) {
  struct Owner : engine::Behaviour {
    Routine self;
    Routine R() {
      co_await engine::NextFrame{};
      self = Routine();  // the scheduler still holds it while it runs
      co_await engine::NextFrame{};
    }
  };
  auto* o = go->AddComponent<Owner>();
  // The body reaches its first wait before the handle is stored in self. The next frame clears
  // self from inside the body, which then has to suspend once more.
  o->self = o->StartCoroutine(o->R());
  Frames(3);
  EXPECT_FALSE(o->self.valid());
}

}  // namespace

namespace {

TEST_F(RoutineTest, ARoutineThatStopsItselfDuringItsFirstRunIsNotScheduled) {
  struct Self : engine::Behaviour {
    Routine handle;
    int runs = 0;
    Routine R() {
      for (;;) {
        ++runs;
        // This runs while StartCoroutine is still on the stack, before the routine has suspended
        // for the first time. The co_await that follows must not put it back in the schedule, or
        // runs would grow past 1 in the frames below.
        StopAllCoroutines();
        co_await engine::NextFrame{};
      }
    }
  };
  auto* s = go->AddComponent<Self>();
  s->handle = s->StartCoroutine(s->R());
  Frames(3);
  EXPECT_EQ(s->runs, 1);
  EXPECT_FALSE(s->handle.running());
}

}  // namespace
