// Animation states: tracks, queued and mixed entries, the synchronised start, the current-track
// query, and the notifications listeners hear (also when they change the state themselves).
#include "engine/skeleton/animation_state.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "skeleton_test.h"

namespace skeletontest {
namespace {

using ::testing::ElementsAre;

class AnimationStateTest : public SkeletonTest {
 protected:
  // The hero with one more animation, "pose", that has no keys and so no duration.
  std::shared_ptr<engine::AnimationState> MakeState(float defaultMix = 0) {
    nlohmann::json skeleton = qvtest::HeroSkeleton();
    skeleton["animations"].push_back({{"name", "pose"}});
    data_ = MakeHero(skeleton, defaultMix)->GetSkeletonData();
    skeleton_ = std::make_unique<engine::Skeleton>(data_);
    auto state = std::make_shared<engine::AnimationState>(data_, defaultMix);
    state->AddStartListener([this](engine::TrackEntry& e) { heard.push_back("start:" + e.animation().name); });
    state->AddCompleteListener([this](engine::TrackEntry& e) { heard.push_back("complete:" + e.animation().name); });
    state->AddEndListener([this](engine::TrackEntry& e) { heard.push_back("end:" + e.animation().name); });
    state->AddEventListener([this](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
      heard.push_back("event:" + ev.name + "(" + std::to_string(ev.intValue) + "," + ev.stringValue + ")");
    });
    return state;
  }
  // One frame of `seconds`: update, then pose.
  void Step(engine::AnimationState& state, float seconds) {
    state.Update(seconds);
    skeleton_->SetToSetupPose();
    state.Apply(*skeleton_);
  }
  float ArmAngle() { return skeleton_->FindBone("armR")->rotation; }

  std::shared_ptr<const engine::SkeletonData> data_;
  std::unique_ptr<engine::Skeleton> skeleton_;
  std::vector<std::string> heard;
};

TEST_F(AnimationStateTest, ASynchronisedStartRunsInPhaseWithTheRealTimeClock) {
  auto state = MakeState();
  engine().manualClock()->Advance(7.5 - engine().realtimeSinceStartup());
  engine::TrackEntry& idle = state->SetAnimation(0, "idle", true, true);  // 2 s long
  EXPECT_FLOAT_EQ(idle.trackTime, -0.5f);
  engine().manualClock()->Advance(0.25);
  Step(*state, 0.25f);
  EXPECT_FLOAT_EQ(ArmAngle(), -170) << "waiting at the first frame";
  engine().manualClock()->Advance(0.25);  // real time 8 s
  state->Update(0.25f);
  EXPECT_FLOAT_EQ(idle.trackTime, 0);
  EXPECT_FLOAT_EQ(state->SetAnimation(1, "idle", true, false).trackTime, 0) << "an ordinary start";
  EXPECT_FLOAT_EQ(state->SetAnimation(2, "pose", false, true).trackTime, 0) << "no duration: no phase";
  // A queued synchronised entry takes its phase when it takes over.
  state->SetAnimation(3, "wave", false);
  engine::TrackEntry& queued = state->AddAnimation(3, "idle", true, 0, true);
  engine().manualClock()->Advance(0.75);  // 8.75 s: the wave is over
  state->Update(0.75f);
  EXPECT_EQ(state->GetCurrent(3), &queued);
  EXPECT_FLOAT_EQ(queued.trackTime, -1.25f + 0.25f) << "fmod(8.75, 2) - 2, plus the 0.25 s past the wave's end";
}

TEST_F(AnimationStateTest, TheCurrentTrackIsTheFirstEntryThatStillPlays) {
  auto state = MakeState(0.5f);
  EXPECT_EQ(state->GetCurrentTrack(), nullptr) << "no tracks";
  // A one-shot plays until it was applied at its end.
  engine::TrackEntry& wave = state->SetAnimation(0, "wave", false);
  Step(*state, 0.3f);
  EXPECT_EQ(state->GetCurrentTrack(), &wave);
  Step(*state, 0.3f);
  EXPECT_EQ(state->GetCurrentTrack(), nullptr) << "applied past its end";
  // A looping entry on a higher track counts when the lower one is done.
  engine::TrackEntry& idle = state->SetAnimation(1, "idle", true);
  Step(*state, 5);
  EXPECT_EQ(state->GetCurrentTrack(), &idle);
  state->ClearTrack(1);
  // With a successor, until the last apply reaches the successor's delay.
  engine::TrackEntry& again = state->SetAnimation(0, "wave", false);
  engine::TrackEntry& walk = state->AddAnimation(0, "walk", true, 0);
  EXPECT_FLOAT_EQ(walk.delay, 0.5f - 0.5f) << "the wave's end less the mix";
  walk.delay = 0.4f;
  Step(*state, 0.3f);
  EXPECT_EQ(state->GetCurrentTrack(), &again);
  again.lastApplied = 0.45f;  // applied beyond the delay, the successor not yet taken over
  EXPECT_EQ(state->GetCurrentTrack(), nullptr);
  Step(*state, 0.2f);
  EXPECT_EQ(state->GetCurrent(0), &walk);
  EXPECT_EQ(state->GetCurrentTrack(), &walk);
  // An entry that has ended counts while it still mixes from another.
  engine::TrackEntry& pose = state->SetAnimation(0, "pose", false);
  Step(*state, 0.1f);
  ASSERT_NE(pose.mixingFrom(), nullptr);
  EXPECT_EQ(state->GetCurrentTrack(), &pose);
  Step(*state, 0.5f);
  EXPECT_EQ(pose.mixingFrom(), nullptr);
  EXPECT_EQ(state->GetCurrentTrack(), nullptr);
}

TEST_F(AnimationStateTest, ListenersHearStartsCompletionsOfEveryLoopEventsAndEnds) {
  auto state = MakeState();
  state->SetAnimation(0, "idle", true);
  for (int i = 0; i < 10; ++i) Step(*state, 0.5f);  // 5 s: loops end at 2 and 4, "step" at 1, 3, 5
  EXPECT_THAT(heard, ElementsAre("start:idle", "event:step(0,)", "complete:idle", "event:step(0,)", "complete:idle",
                                 "event:step(0,)"));
  heard.clear();
  state->SetAnimation(0, "wave", false);
  Step(*state, 0.3f);
  Step(*state, 0.3f);
  Step(*state, 0.3f);
  state->ClearTracks();
  EXPECT_THAT(heard, ElementsAre("end:idle", "start:wave", "event:hit(7,ouch)", "complete:wave", "end:wave"))
      << "one completion for a one-shot, its event once";
  EXPECT_NEAR(ArmAngle(), -170 + 120, 1e-3) << "a one-shot holds its last pose";
}

TEST_F(AnimationStateTest, AListenerMayChangeTheStateItHearsFrom) {
  auto state = MakeState();
  state->AddCompleteListener([&](engine::TrackEntry& e) {
    if (e.animation().name == "wave") {
      state->SetAnimation(0, "idle", true);
      state->ClearTrack(1);
    }
  });
  state->SetAnimation(1, "walk", true);
  state->SetAnimation(0, "wave", false);
  heard.clear();
  Step(*state, 0.3f);
  Step(*state, 0.3f);
  EXPECT_THAT(heard, ElementsAre("event:hit(7,ouch)", "complete:wave", "end:wave", "start:idle", "end:walk"));
  EXPECT_EQ(state->GetCurrent(0)->animation().name, "idle");
  EXPECT_EQ(state->GetCurrent(1), nullptr);
  // Letting the state go from a listener leaves nothing dangling.
  std::shared_ptr<engine::AnimationState> owner = state;
  state->AddStartListener([&owner](engine::TrackEntry&) { owner.reset(); });
  state.reset();
  owner->SetAnimation(2, "walk", true);
  EXPECT_EQ(owner, nullptr);
}

TEST_F(AnimationStateTest, EntriesMixFromThePoseBeforeThemAndQueueBehindIt) {
  auto state = MakeState(0.2f);
  state->SetAnimation(0, "idle", true);
  Step(*state, 1);  // arm at +40
  state->SetAnimation(0, "wave", false);
  Step(*state, 0.1f);  // idle at +36 (1.1 s), wave at +24 (0.1 s), half mixed
  EXPECT_NEAR(ArmAngle(), -170 + (36 + 24) / 2.f, 1e-2);
  heard.clear();
  Step(*state, 0.1f);
  EXPECT_EQ(state->GetCurrent(0)->mixingFrom(), nullptr);
  EXPECT_THAT(heard, ElementsAre("end:idle"));
  EXPECT_NEAR(ArmAngle(), -170 + 0.2f / 0.5f * 120, 1e-2);

  // On an empty track an added entry starts at once and waits its delay.
  engine::TrackEntry& late = state->AddAnimation(1, "walk", true, 0.5f);
  EXPECT_EQ(state->GetCurrent(1), &late);
  EXPECT_FLOAT_EQ(late.trackTime, -0.5f);
}

TEST_F(AnimationStateTest, UnknownAnimationsAndTracksAreRefusedAndChangeNothing) {
  auto state = MakeState();
  state->SetAnimation(0, "idle", true);
  heard.clear();
  try {
    state->SetAnimation(0, "run", true);
    FAIL() << "no such animation";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Animation not found: run");
  }
  EXPECT_THROW(state->AddAnimation(0, "run", false, 0), std::invalid_argument);
  EXPECT_THROW(state->SetAnimation(-1, "idle", true), std::out_of_range);
  EXPECT_THROW(state->SetAnimation(engine::AnimationState::kMaxTracks, "idle", true), std::out_of_range);
  EXPECT_EQ(state->GetCurrent(0)->animation().name, "idle");
  EXPECT_TRUE(heard.empty());
  state->ClearTrack(40);  // nothing there
  state->ClearTrack(-3);
}

}  // namespace
}  // namespace skeletontest
