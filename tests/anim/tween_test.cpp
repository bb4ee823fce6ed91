// The tween component's clock: delays, modes, inverse runs, events, the end of a run, the order
// of its end-of-life steps, and callbacks that change the tween during its own step.
#include "anim/tween.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "anim/action_value.h"
#include "anim/tween_ext.h"
#include "tween_fixture.h"

namespace animtest {
namespace {

using qv::UAnimation::EaseFunc;
using qv::UAnimation::TweenMode;
using testing::ElementsAre;

constexpr double kQuarter = 0.25;  // a frame time that float clocks hold exactly

TEST_F(TweenTest, ADelayShowsNothingUntilTheFrameItRunsOutWhichAdvancesByTheWholeFrame) {
  int startFrame = 0, starts = 0;
  MakeTween().Duration(1).Delay(2).OnStart([&] {
    ++starts;
    startFrame = engine().frameCount();
  });
  tween->Go();
  EXPECT_EQ(probe->goes, 1) << "start values are taken at Go";
  EXPECT_TRUE(probe->updates.empty()) << "a delayed tween does not show its start state";
  const int first = engine().frameCount() + 1;
  for (int i = 0; i < 130 && starts == 0; ++i) {
    Frames(1);
    if (starts == 0) {
      ASSERT_TRUE(probe->updates.empty()) << "frame " << engine().frameCount();
    }
  }
  ASSERT_EQ(starts, 1);
  // Two seconds at 60 frames per second, counted down in single precision.
  EXPECT_THAT(startFrame - first + 1, testing::AnyOf(120, 121));
  ASSERT_EQ(probe->updates.size(), 1u);
  EXPECT_EQ(tween->currentTime(), static_cast<float>(engine().deltaTime())) << "the whole frame's time";
  Frames(3);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ADelayThatRunsOutExactlyOrUnderAFrozenClockStartsOnce) {
  int starts = 0;
  MakeTween().Duration(10).Delay(0.5f).OnStart([&] { ++starts; }).Go();
  Frames(2, kQuarter);  // 0.5 - 0.25 - 0.25 is exactly 0
  EXPECT_EQ(starts, 1);
  Frames(2, kQuarter);
  EXPECT_EQ(starts, 1);

  engine().set_timeScale(0);
  int frozenStarts = 0;
  MakeTween("Frozen").Duration(1).OnStart([&] { ++frozenStarts; }).Go();
  Frames(5);
  EXPECT_EQ(frozenStarts, 1) << "a delay of 0 under a time scale of 0 stays over once it was";
  EXPECT_EQ(tween->currentTime(), 0.0f);
}

TEST_F(TweenTest, ModesMapTheClockLoopAndPingPongAtOneAndAQuarter) {
  MakeTween().Duration(1).Mode(TweenMode::Loop).Ease(EaseFunc::GetFunction("EaseOutQuad"));
  tween->set_currentTime(1.25f);
  EXPECT_EQ(probe->last().transTime, EaseFunc::EaseOutQuad(0.25f));
  EXPECT_EQ(probe->last().realTime, 1.25f) << "the raw time is not mapped";

  tween->Mode(TweenMode::PingPong).Ease(nullptr);
  tween->set_currentTime(1.25f);
  EXPECT_EQ(probe->last().transTime, 0.75f);

  struct Case {
    TweenMode mode;
    float t;
    float mapped;
  };
  const Case cases[] = {
      {TweenMode::Once, -0.5f, 0},       {TweenMode::Once, 1.5f, 1},           {TweenMode::Clamp, 0.3f, 0.3f},
      {TweenMode::Loop, 2.0f, 0},        {TweenMode::Loop, -0.25f, 0.75f},     {TweenMode::PingPong, 1.0f, 1},
      {TweenMode::PingPong, 2.5f, 0.5f}, {TweenMode::PingPong, -0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tween::ApplyTweenModeToTime(c.t, c.mode), c.mapped) << static_cast<int>(c.mode) << " at " << c.t;
  }
}

TEST_F(TweenTest, AnInverseRunShowsTheEndRunsBackAtSpeedOneAndCompletesAtZero) {
  int completions = 0;
  MakeTween().Duration(1).TimeScale(3).OnCompleted([&] { ++completions; });
  tween->GoInverse();
  EXPECT_EQ(probe->last().transTime, 1.0f) << "the end state at once";
  EXPECT_EQ(tween->timeScale(), -1.0f);
  Frames(3, kQuarter);
  EXPECT_EQ(tween->currentTime(), 0.25f);
  EXPECT_EQ(completions, 0);
  Frames(1, kQuarter);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(probe->last().transTime, 0.0f);
  EXPECT_FALSE(Alive()) << "gone at the end of the frame it completed in";
}

TEST_F(TweenTest, EventsFireInTimeThenAddedOrderAndOnlyOnce) {
  std::vector<std::string> fired;
  auto note = [&fired](const char* name) { return [&fired, name] { fired.push_back(name); }; };
  MakeTween().Duration(1).Mode(TweenMode::Loop);
  tween->AddEvent(0.5f, note("a")).AddEvent(0.5f, note("b")).AddEvent(0.2f, note("c")).AddEvent(0, note("d"));
  tween->Go();
  Frames(1, kQuarter);
  EXPECT_THAT(fired, ElementsAre("d", "c"));
  Frames(1, kQuarter);
  EXPECT_THAT(fired, ElementsAre("d", "c", "a", "b"));
  // Every event has fired: one added ahead of the clock still fires, one behind it never.
  tween->AddEvent(0.1f, note("late")).AddEvent(0.75f, note("next"));
  Frames(8, kQuarter);  // two more loops: the clock counts on, so nothing fires again
  EXPECT_THAT(fired, ElementsAre("d", "c", "a", "b", "next"));
  EXPECT_EQ(tween->currentTime(), 2.5f);

  // Writing the clock fires nothing; the frames after it fire what they pass.
  tween->AddEvent(2.75f, note("written")).AddEvent(3.6f, note("ahead"));
  tween->set_currentTime(3);
  EXPECT_EQ(fired.size(), 5u);
  Frames(3, kQuarter);
  EXPECT_THAT(fired, ElementsAre("d", "c", "a", "b", "next", "ahead"));
}

TEST_F(TweenTest, EventsAddedWhileEventsFireWaitForALaterFrame) {
  std::vector<std::string> fired;
  MakeTween().Duration(1);
  tween->AddEvent(0.25f, [&] {
    fired.push_back("first");
    tween->AddEvent(0.1f, [&] { fired.push_back("behind"); });  // already passed: never fires
    tween->AddEvent(0.25f, [&] { fired.push_back("same"); });   // in this pass's range: next frame
    tween->AddEvent(0.3f, [&] { fired.push_back("ahead"); });
  });
  tween->AddEvent(0.2f, [&] { fired.push_back("earlier"); });
  tween->Go();
  Frames(1, kQuarter);
  EXPECT_THAT(fired, ElementsAre("earlier", "first"));
  Frames(1, kQuarter);
  EXPECT_THAT(fired, ElementsAre("earlier", "first", "same", "ahead"));
  Frames(2, kQuarter);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TweenTest, APausedTweenHoldsAndResumesWithoutWaitingItsDelayAgain) {
  int starts = 0;
  MakeTween().Duration(1).Delay(0.25f).OnStart([&] { ++starts; }).Go();
  Frames(2, kQuarter);
  const size_t shown = probe->updates.size();
  tween->Pause();
  Frames(3, kQuarter);
  EXPECT_EQ(probe->updates.size(), shown);
  EXPECT_EQ(tween->currentTime(), 0.5f);
  tween->Resume();
  Frames(1, kQuarter);
  EXPECT_EQ(tween->currentTime(), 0.75f);
  EXPECT_EQ(starts, 1);

  // Go on a live tween restarts the clock and takes start values again; the delay is used up.
  tween->Go();
  EXPECT_EQ(probe->goes, 2);
  Frames(1, kQuarter);
  EXPECT_EQ(tween->currentTime(), 0.25f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ATimeScaleOfZeroEndsAOnceRunOnItsFirstFrame) {
  int completions = 0;
  MakeTween().Duration(1).TimeScale(0).OnCompleted([&] { ++completions; }).Go();
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(probe->last().realTime, 0.0f) << "the clock stayed at 0";
  EXPECT_FALSE(Alive());

  // Loop, PingPong and Clamp never end by themselves.
  for (TweenMode mode : {TweenMode::Loop, TweenMode::PingPong, TweenMode::Clamp}) {
    MakeTween().Duration(0.5f).Mode(mode).OnCompleted([&] { ++completions; }).Go();
    Frames(6, kQuarter);
    EXPECT_TRUE(Alive());
  }
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AZeroDurationNeverGivesNaN) {
  struct Case {
    const char* name;
    TweenMode mode;
    float timeScale;
    bool inverse;
    float firstFrame;  // transTime after the first frame
  };
  const Case cases[] = {
      {"forward", TweenMode::Once, 1, false, 1}, {"inverse", TweenMode::Once, 1, true, 0},
      {"frozen", TweenMode::Once, 0, false, 0},  {"clamp", TweenMode::Clamp, 1, false, 1},
      {"loop", TweenMode::Loop, 1, false, 0},    {"ping-pong", TweenMode::PingPong, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> updates;
    MakeTween().Duration(0).TimeScale(c.timeScale).Mode(c.mode).OnUpdate([&](float n) { updates.push_back(n); });
    if (c.inverse) {
      tween->GoInverse();
    } else {
      tween->Go();
    }
    Frames(2);
    ASSERT_GE(probe->updates.size(), 2u);
    EXPECT_EQ(probe->updates[1].transTime, c.firstFrame);
    for (const Probe::Call& call : probe->updates)
      EXPECT_FALSE(std::isnan(call.transTime) || std::isnan(call.realTime));
    for (float n : updates) EXPECT_FALSE(std::isnan(n));
    engine().DestroyImmediate(tweenRef.get());
  }

  // Located at the end of a zero-length forward run: the end state.
  MakeTween().Duration(0).LocateToEndWhenDestroyed(true);
  tween->Destroy();
  Frames(1);
  EXPECT_EQ(probe->last().transTime, 1.0f);
  EXPECT_EQ(probe->last().realTime, 1.0f);
}

TEST_F(TweenTest, NumbersThatAreNotFiniteAreRefusedAndANegativeDelayIsZero) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  MakeTween().Duration(2).TimeScale(0.5f);
  tween->Duration(kNaN).Duration(kInf).TimeScale(kNaN).TimeScale(-kInf).Delay(kNaN).SetCurrentTime(kInf);
  tween->AddEvent(kNaN, [] {}).SetNormalizedTime(kNaN);
  EXPECT_EQ(tween->duration(), 2.0f);
  EXPECT_EQ(tween->timeScale(), 0.5f);
  EXPECT_EQ(tween->currentTime(), 0.0f);
  EXPECT_TRUE(probe->updates.empty());
  EXPECT_EQ(log_.Count("refused"), 8);

  tween->Duration(-3);
  EXPECT_EQ(tween->duration(), 0.0f);

  // A negative delay is no delay: the start callback still fires, on the first frame.
  int starts = 0;
  MakeTween().Duration(1).Delay(-1).OnStart([&] { ++starts; }).Go();
  EXPECT_EQ(probe->updates.size(), 1u) << "the start state, as without a delay";
  Frames(1);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, DisablingWithRemoveSelfFiresDisableThenDestroyThenLocatesToTheEnd) {
  std::vector<std::string> trace;
  MakeTween().Duration(1).RemoveSelfWhenDisabled(true).LocateToEndWhenDestroyed(true);
  tween->OnTweenDisable([&] { trace.push_back("disable"); }).OnTweenDestroy([&] { trace.push_back("destroy"); });
  tween->Go();
  Frames(1, kQuarter);
  probe->trace = &trace;
  object->SetActive(false);
  EXPECT_THAT(trace, ElementsAre("disable"));
  Frames(1);
  EXPECT_THAT(trace, ElementsAre("disable", "destroy", "update 1.000000"));
  EXPECT_FALSE(Alive());

  // Without the flag a disabled tween only pauses.
  MakeTween().Duration(1).Go();
  Frames(1, kQuarter);
  object->SetActive(false);
  Frames(2, kQuarter);
  object->SetActive(true);
  Frames(1, kQuarter);
  EXPECT_TRUE(Alive());
  EXPECT_EQ(tween->currentTime(), 0.5f);
}

TEST_F(TweenTest, MakeWithClearAllReplacesEveryTweenOfTheObject) {
  engine::GameObject* go = engine().CreateGameObject("Busy");
  for (int i = 0; i < 3; ++i) Tween::Make(go)->Duration(5).Go();
  Tween* fresh = Tween::Make(go, true);
  Frames(1);
  EXPECT_THAT(Tween::GetAnimtions(go), ElementsAre(fresh));
  EXPECT_EQ(Tween::GetAnimation(go), fresh);
  EXPECT_EQ(Tween::Make(nullptr), nullptr);
  EXPECT_TRUE(Tween::GetAnimtions(nullptr).empty());
}

TEST_F(TweenTest, ASecondActionOfOneTypeIsRefusedAndTheFirstStays) {
  MakeTween();
  EXPECT_FALSE(tween->RegAction(std::make_shared<Probe>()));
  EXPECT_TRUE(log_.Contains("already registered"));
  EXPECT_EQ(&tween->GetAction<Probe>(), probe);
}

TEST_F(TweenTest, CallbacksMayRetimePauseOrDestroyTheTweenInItsOwnStep) {
  // A deferred destroy in the start callback: the frame still runs to its end.
  std::vector<std::string> trace;
  MakeTween().Duration(0.25f).OnStart([&] { tween->Destroy(); });
  tween->OnUpdate([&](float) { trace.push_back("update"); }).OnCompleted([&] { trace.push_back("complete"); });
  tween->Go();
  Frames(1, kQuarter);
  EXPECT_THAT(trace, ElementsAre("update", "complete"));
  EXPECT_FALSE(Alive());

  // A retime in the start callback applies to the same frame.
  MakeTween().Duration(4).OnStart([&] { tween->TimeScale(2); }).Go();
  Frames(1, kQuarter);
  EXPECT_EQ(tween->currentTime(), 0.5f);

  // Destroyed at once by an event: no later event, no completion, the end-of-life steps once.
  trace.clear();
  MakeTween().Duration(0.25f).LocateToEndWhenDestroyed(true);
  tween->OnTweenDestroy([&] { trace.push_back("destroyed"); }).OnCompleted([&] { trace.push_back("complete"); });
  tween->AddEvent(0.1f, [&] { engine().DestroyImmediate(tween); });
  tween->AddEvent(0.2f, [&] { trace.push_back("second event"); });
  tween->Go();
  Frames(2, kQuarter);
  EXPECT_THAT(trace, ElementsAre("destroyed"));
  EXPECT_EQ(probe->last().transTime, 1.0f) << "located to the end";
  EXPECT_FALSE(Alive());
}

TEST_F(TweenTest, ActionsAddedOrTheTweenDestroyedWhileActionsApplyAreSafe) {
  // The value action's callback adds an action: it takes part from the next application on.
  MakeTween().Duration(1);
  struct Late final : qv::UAnimation::IAction {
    int updates = 0;
    void Update(float, float) override { ++updates; }
  };
  Late* late = nullptr;
  qv::UAnimation::TweenExt::ValueTo(*tween, 0, 1, [&](float) {
    if (late == nullptr) late = &tween->GetAction<Late>();
  });
  tween->Go();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->updates, 0);
  Frames(1, kQuarter);
  EXPECT_EQ(late->updates, 1);

  // The value action's callback destroys the tween at once: the pass stops, nothing is freed
  // under it (the sanitizers watch), the destroy steps run.
  int destroyed = 0;
  MakeTween().Duration(1).OnTweenDestroy([&] { ++destroyed; });
  qv::UAnimation::TweenExt::ValueTo(*tween, 0, 1, [&](float v) {
    if (v > 0) engine().DestroyImmediate(tween);
  });
  tween->Go();
  Frames(2, kQuarter);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(Alive());
}

TEST_F(TweenTest, TheSystemTimeScaleIsIgnoredWhenAsked) {
  engine().set_timeScale(0.5);
  MakeTween().Duration(10).Go();
  Frames(1, kQuarter);
  EXPECT_EQ(tween->currentTime(), 0.125f);
  MakeTween().Duration(10).IgnoreSystemTimeScale(true).Go();
  Frames(1, kQuarter);
  EXPECT_EQ(tween->currentTime(), 0.25f);
}

}  // namespace
}  // namespace animtest
