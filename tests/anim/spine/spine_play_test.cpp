// Playing through the helpers: the track calls, the world form's idle rule and pause, the UI
// form's pause, bone positions, the current animation, tints, grey and highlight, the relayed
// notifications, and the check report.
#include "anim/spine/spine_helper.h"

#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "spine_fixture.h"

namespace spinetest {
namespace {

using ::testing::ElementsAre;

// Plays the hero skeleton through the world and UI helpers and reads the effect from the animation
// state, time scales, bones, colours, materials and recorded callbacks. The constructor loads the
// hero bundle before each test body, so Loaded can finish within its call and hand back a helper
// with its skeleton in place. The two forms differ in ways the tests pin down: a missing animation
// is logged by the world form and thrown by the UI form, and SetTimeScale changes the state's
// speed in the first and the animation component's in the second.
class SpinePlayTest : public SpineTest {
 protected:
  SpinePlayTest() { LoadPackaged(HeroBundle("spine")); }
  template <class H>
  H* Loaded(H* helper) {
    EXPECT_TRUE(helper->SetSkeletonAsset("Spine/hero"));
    return helper;
  }
};

TEST_F(SpinePlayTest, TheTrackCallsPutOneShotsOnTrackOneAndLoopsOnTrackZero) {
  qv::SpineRenderHelper* world = Loaded(MakeWorld());
  engine::AnimationState* state = world->Animation()->state();
  world->PlayLoop("walk");
  EXPECT_EQ(state->GetCurrent(0)->animation().name, "walk");
  world->Play("wave");
  EXPECT_EQ(state->GetCurrent(0), nullptr) << "track 0 cleared";
  EXPECT_EQ(state->GetCurrent(1)->animation().name, "wave");
  EXPECT_FALSE(state->GetCurrent(1)->loop);
  world->Play("idle");
  // Play appends: wave stays current on track 1 and idle waits behind it. PlayImmediately below
  // replaces the current entry and drops the queue.
  EXPECT_EQ(state->GetCurrent(1)->next()->animation().name, "idle") << "after what track 1 plays";
  world->PlayImmediately("walk");
  EXPECT_EQ(state->GetCurrent(1)->animation().name, "walk");
  EXPECT_EQ(state->GetCurrent(1)->next(), nullptr);
  EXPECT_EQ(world->GetCurrentAnimation(), "walk");
  world->Stop();
  EXPECT_EQ(world->GetCurrentAnimation(), "");
  // An animation the skeleton lacks is logged with the data asset's name.
  world->PlayLoop("run");
  EXPECT_TRUE(log_.Contains("Spine[hero] Exception[Animation not found: run]"));
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  // The UI form passes the failure on.
  qv::SpineUIHelper* ui = Loaded(MakeUI());
  EXPECT_THROW(ui->PlayLoop("run"), std::invalid_argument);
  ui->isSyncPlay = true;
  ui->PlayLoop("idle");
  // No frame has run, so this is the track time PlayLoop itself set.
  EXPECT_LT(ui->Animation()->state()->GetCurrent(0)->trackTime, 0) << "in phase with the real-time clock";
}

TEST_F(SpinePlayTest, TheWorldPauseFreezesOnlyWhenTrackOneIsFreeAndTheIdleRuleHoldsIt) {
  qv::SpineRenderHelper* world = Loaded(MakeWorld());
  engine::SkeletonAnimation* renderer = world->Animation();
  renderer->timeScale = 2;
  world->Play("wave");
  world->Pause();
  EXPECT_EQ(renderer->timeScale, 2) << "a one-shot on track 1 plays on";
  world->Resume();
  world->Stop();
  world->Pause();
  EXPECT_EQ(renderer->timeScale, 0);
  world->PlayLoop("Idle");
  EXPECT_EQ(renderer->timeScale, 0) << "the idle animation stays frozen";
  // Playing walk lifts the freeze but not the pause: the time scale goes from 0 to 2, and back to
  // 0 when Idle plays again, until Resume ends the pause.
  world->PlayLoop("walk");
  EXPECT_EQ(renderer->timeScale, 2) << "any other plays at the saved speed";
  world->PlayLoop("Idle");
  EXPECT_EQ(renderer->timeScale, 0) << "still paused";
  world->Resume();
  EXPECT_EQ(renderer->timeScale, 2);
  world->SetTimeScale(0.5f);
  EXPECT_EQ(renderer->state()->timeScale, 0.5f);
  EXPECT_EQ(renderer->timeScale, 2) << "the state's own time scale";
}

TEST_F(SpinePlayTest, TheUIPauseKeepsTheSavedSpeedWhenPausedTwice) {
  qv::SpineUIHelper* ui = Loaded(MakeUI());
  ui->SetTimeScale(1.5f);
  ui->Pause();
  // The second Pause must not save the 0 set by the first, or Resume would bring back 0 instead of
  // 1.5.
  ui->Pause();
  EXPECT_EQ(ui->Animation()->timeScale, 0);
  ui->Resume();
  EXPECT_EQ(ui->Animation()->timeScale, 1.5f);
  ui->Pause();
  // Setting a speed while paused takes effect at once, and the next Pause saves that 3 in place of
  // the earlier 1.5.
  ui->SetTimeScale(3);
  EXPECT_EQ(ui->Animation()->timeScale, 3);
  ui->Pause();
  ui->Resume();
  EXPECT_EQ(ui->Animation()->timeScale, 3);
}

TEST_F(SpinePlayTest, BonePositionsScaleBySixtyInTheWorldAndBySixThousandInTheUI) {
  qv::SpineRenderHelper* world = Loaded(MakeWorld());
  qv::SpineUIHelper* ui = Loaded(MakeUI());
  for (engine::Skeleton* s : {world->Animation()->skeleton(), ui->Animation()->skeleton()}) {
    s->x = 1;  // the root bone at (1, 2)
    s->y = 2;
  }
  // The new x and y reach the root bone when the frame updates the skeleton, so the positions are
  // read only afterwards.
  Frames(1);
  const engine::Vector3 w = world->GetBonePos("root"), u = ui->GetBonePos("root");
  EXPECT_FLOAT_EQ(w.x, 60);
  EXPECT_FLOAT_EQ(w.y, 120);
  EXPECT_FLOAT_EQ(u.x, 6000);
  EXPECT_FLOAT_EQ(u.y, 12000);
  const engine::Vector3 missing = world->GetBonePos("tail");
  EXPECT_EQ(missing.x + missing.y + missing.z, 0);
  world->SetSpineScale(2, true);
  // The set scale does not multiply onto the 60: x reads 1 x 2 = 2, not 120.
  EXPECT_FLOAT_EQ(world->GetBonePos("root").x, 2);
  EXPECT_EQ(world->transform()->localScale.x, 2);
}

TEST_F(SpinePlayTest, TintsGreyAndHighlightReachTheRuntime) {
  qv::SpineRenderHelper* world = Loaded(MakeWorld());
  world->colorCachePool = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
  world->SetSpineCacheColor(1);
  EXPECT_EQ(world->Animation()->skeleton()->color, (engine::Color{0, 0, 1, 0.5f}));
  // Index 2 is one past the two cached colours, so the call changes nothing and the blue from
  // index 1 stays for the alpha change.
  world->SetSpineCacheColor(2);
  world->SetSpineAlpha(0.25f);
  EXPECT_EQ(world->Animation()->skeleton()->color, (engine::Color{0, 0, 1, 0.25f}));
  world->SetSpineGray(true);
  EXPECT_EQ(world->Animation()->grayScale(), 1);

  qv::SpineUIHelper* ui = Loaded(MakeUI());
  ui->SetSpineColor({0.5f, 0.5f, 0.5f, 1});
  ui->SetSpineGray(true);
  ui->SetSpineHighLight(true);
  ui->SetSpineInteractable(false);
  Frames(1);
  const engine::Material* own = ui->Animation()->pageMaterial(0);
  ASSERT_NE(own, nullptr);
  // The world form's grey is a number on the renderer, read at once; the UI form's is a keyword on
  // the page material, read after a frame.
  EXPECT_TRUE(own->IsKeywordEnabled("UI_GREY"));
  EXPECT_TRUE(own->IsKeywordEnabled("UI_GLOW"));
  EXPECT_FALSE(ui->Animation()->raycastTarget());
  EXPECT_EQ(ui->Animation()->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_THAT(ui->GetAllAnimations(), ElementsAre("idle", "wave", "walk", "Idle"));
  EXPECT_TRUE(ui->HasAnimation("wave"));
  EXPECT_FALSE(ui->HasAnimation("run"));
  ui->Clear();
  EXPECT_FALSE(ui->Animation()->IsValid());
  EXPECT_TRUE(ui->GetAllAnimations().empty());
}

TEST_F(SpinePlayTest, NotificationsReachTheHooksTheCallbacksAndThePlayingFlag) {
  qv::SpineUIHelper* ui = MakeUI();
  std::vector<std::string> heard;
  qv::SpineHelper::SpineEvent completed{"wave", {}};
  completed.eventAction.AddListener([&heard] { heard.push_back("hook:wave completed"); });
  qv::SpineHelper::SpineEvent hit{"hit", {}};
  hit.eventAction.AddListener([&heard] { heard.push_back("hook:hit"); });
  ui->aniCompleteEvents = {completed, {"idle", {}}};
  ui->aniPlayEvents = {hit};
  ui->onSpineEvent = [&heard](const std::string& name) { heard.push_back("event:" + name); };
  ui->onSpineActionEnd = [&heard](const std::string& name) { heard.push_back("end:" + name); };
  // The hooks have to be in place before this load, which is why they are set on the unloaded
  // helper.
  Loaded(ui);
  ui->aniPlayEvents.clear();  // applies from the next load
  EXPECT_FALSE(ui->isPlaying());
  ui->PlayImmediately("wave");
  EXPECT_TRUE(ui->isPlaying());
  Frames(40);
  EXPECT_FALSE(ui->isPlaying());
  // The hook runs before onSpineEvent for the same event. No end:wave appears, because completing
  // the animation does not call onSpineActionEnd; the direct OnActionEnd call below does.
  EXPECT_THAT(heard, ElementsAre("hook:hit", "event:hit", "hook:wave completed"));
  ui->OnActionEnd("wave");
  EXPECT_EQ(heard.back(), "end:wave");
  ui->OnDestroy();
  EXPECT_TRUE(ui->aniCompleteEvents.empty());
}

TEST_F(SpinePlayTest, TheCheckReportNamesTheMissingAnimations) {
  // "hero" from the built-in resources: its data asset, atlas and texture.
  nlohmann::json data = qvtest::HeroDataAsset("heroAtlas");
  const std::vector<uint8_t> png = qvtest::HeroPng();
  // The names form a chain that must match: the data asset refers to heroAtlas, and the atlas to
  // heroTexture.
  engine::Resources::Register("hero", data.dump());
  engine::Resources::Register("heroAtlas", qvtest::HeroAtlas("heroTexture").dump());
  // Building the string from iterators keeps zero bytes of the PNG, at which a C string would be
  // cut short.
  engine::Resources::Register("heroTexture", std::string(png.begin(), png.end()));
  using qv::SpineUIHelper;
  EXPECT_EQ(SpineUIHelper::CheckSpine("hero", std::vector<std::string>{"idle", "run", "jump"}),
            "Spine hero Animation run ,jump Not Found");
  EXPECT_EQ(SpineUIHelper::CheckSpine("hero", std::vector<std::string>{"idle", "wave"}), "");
  EXPECT_EQ(SpineUIHelper::CheckSpine("hero"), "");
  EXPECT_EQ(SpineUIHelper::CheckSpine("Spine/hero", std::vector<std::string>{"Idle", "fly"}),
            "Spine Spine/hero Animation fly Not Found")
      << "from the loaded bundles";
  EXPECT_EQ(SpineUIHelper::CheckSpine("villain", std::vector<std::string>{"idle"}), "Spine [villain] Not Found");
}

}  // namespace
}  // namespace spinetest
