// GOUtils from scripts, the families that animate: tween players and moves (with -1 keeping a
// coordinate and 0 a duration), skeletal animations (one answer per PlaySpine, whatever
// becomes of the load), bone followers and card flips, running text and video, each promised
// callback heard once.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/players/tween_player_new.h"
#include "anim/roll_over_animation.h"
#include "anim/tween.h"
#include "engine/core/facades.h"
#include "engine/media/media_assets.h"
#include "engine/skeleton/bone_follower.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/ui_test.h"
#include "facade_script_test.h"
#include "media/media_player.h"
#include "resources/downloads/game_res_downloader.h"
#include "resources/downloads/game_single_async_res.h"
#include "ui/widgets/ui_run_text.h"

namespace {

using facadetest::FacadeScriptTest;

// Gives the animation tests one canvas item, known to scripts as obj, and two script helpers. v(p)
// prints a vector compactly, and answer(name) makes a callback that notes its flag, as in
// "now=true". Tests use answer where the result and the order of callbacks matter, and once with
// heard where only the number of calls does.
class FacadeAnimationTest : public FacadeScriptTest {
 protected:
  FacadeAnimationTest() {
    item_ = MakeItem("Item");
    SetGlobal("obj", item_);
    EXPECT_TRUE(
        Run("function v(p) return string.format('%g,%g,%g', p.x, p.y, p.z) end "
            "function answer(name) return function(ok) note(name .. '=' .. tostring(ok)) end end"));
  }
  engine::GameObject* item_ = nullptr;
};

TEST_F(FacadeAnimationTest, TweenPlayersPlayTheirEntryAndADurationOfZeroKeepsItsOwn) {
  // The reference to the first entry is used after the second is added, so the test relies on Add
  // leaving existing entries in place.
  auto* players = item_->AddComponent<qv::UAnimation::TweenPlayerNew>();
  qv::UAnimation::TweenPlayerInternal& fade = players->Add("Fade");
  fade.set_duration(2);
  qv::UAnimation::TweenPlayerInternal& pop = players->Add("Pop");
  // Each row is a script, an expression and its expected text. No callback is set yet, so the
  // notes stay empty; the last row shows that playing or stopping an unknown entry raises no
  // error.
  RunTable({
      {"GOUtils.PlayTween(obj, '', false, 0)", "notes()", ""},
      {"GOUtils.PlayTween(obj, 'Pop', true, 0.5)", "notes()", ""},
      {"GOUtils.PlayTween(obj, 'Nobody', false, 3) GOUtils.StopTween(obj, 'Nobody')", "notes()", ""},
  });
  ASSERT_NE(fade.tween(), nullptr) << "an empty name plays the first entry";
  EXPECT_EQ(fade.duration(), 2);
  EXPECT_EQ(fade.tween()->duration(), 2);
  ASSERT_NE(pop.tween(), nullptr);
  EXPECT_EQ(pop.duration(), 0.5f);
  EXPECT_LT(pop.tween()->timeScale(), 0) << "backwards";

  ASSERT_TRUE(Run("GOUtils.StopTween(obj, '')"));
  // Accepts either outcome of a stop: the entry has dropped its tween, or it keeps one that no
  // longer runs.
  EXPECT_FALSE(fade.tween() != nullptr && fade.tween()->isRunning());
  ASSERT_TRUE(Run(
      "GOUtils.SetTweenEvent(obj, 'Pop', once('complete'), once('start')) GOUtils.PlayTween(obj, 'Pop', false, 0)"));
  EXPECT_EQ(pop.duration(), 0.5f) << "0 keeps the duration set before";
  // 40 frames of 1/60 s are about 0.67 s, enough for the kept duration of 0.5 s to finish and
  // report.
  Frames(40, 1.0 / 60);
  EXPECT_EQ(Eval("heard('start') .. ',' .. heard('complete')"), "1,1");
}

// The numeric form takes from x, from y, to x, to y, duration and delay, in that order. The tests
// choose frame counts that land inside or beyond those times.
TEST_F(FacadeAnimationTest, TweenMoveToKeepsTheCoordinatesGivenAsMinusOne) {
  engine::Transform* at = item_->transform();
  at->localPosition = {5, 7, 3};
  ASSERT_TRUE(Run("GOUtils.TweenMoveTo(obj, -1, -1, 105, -1, 1, 0, 'Linear', true, once('x only'))"));
  Frames(30, 1.0 / 60);
  // After 30 frames half of the one-second linear move is done: 5 + 0.5 * 100 = 55. A frame covers
  // about 1.7 units, so the tolerance of 2 allows for one frame of difference.
  EXPECT_NEAR(at->localPosition.x, 55, 2) << "from the current x";
  // x is compared with itself, so this line checks only that y and z have not moved.
  EXPECT_VEC3_NEAR(at->localPosition, at->localPosition.x, 7, 3);
  Frames(40, 1.0 / 60);
  EXPECT_VEC3_NEAR(at->localPosition, 105, 7, 3);
  EXPECT_EQ(Eval("heard('x only')"), "1");

  // Removing every tween first drops the delayed move before it starts.
  ASSERT_TRUE(
      Run("GOUtils.TweenMoveTo(obj, 0, 0, 0, 0, 1, 5, 'Linear', true, once('dropped')) "
          "GOUtils.TweenMoveTo(obj, -1, 10, -1, 40, 0.5, 0.25, 'EaseInQuad', true, once('y only'))"));
  // 12 frames are 0.2 s, short of the 0.25 s delay. The check on y accepts both the old 7 and the
  // start value 10, as either may hold during the delay.
  Frames(12, 1.0 / 60);
  EXPECT_EQ(at->localPosition.x, 105);
  EXPECT_LE(at->localPosition.y, 10) << "still in its delay";
  Frames(60, 1.0 / 60);
  EXPECT_VEC3_NEAR(at->localPosition, 105, 40, 3);
  // The dropped move would have ended 6 s after its call (5 s delay, 1 s move). By now 472 frames,
  // almost 7.9 s, have passed, so its silence shows that it was removed and isn't merely late.
  Frames(400, 1.0 / 60);
  EXPECT_EQ(Eval("heard('y only') .. ',' .. heard('dropped')"), "1,0");

  // The target shares the item's parent, so their local positions can be compared directly.
  engine::GameObject* target = engine().CreateGameObject("Target", item_->transform()->parent());
  target->transform()->localPosition = {20, 30, 3};
  SetGlobal("target", target);
  ASSERT_TRUE(Run("GOUtils.TweenMoveTo(obj, nil, target, 0.5, 0, 'Linear', false, once('to target'))"));
  Frames(40, 1.0 / 60);
  EXPECT_VEC3_NEAR(at->localPosition, 20, 30, 3);
  // With neither end given and an empty easing name the move goes nowhere, but its callback must
  // still come.
  ASSERT_TRUE(Run("GOUtils.TweenMoveTo(obj, nil, nil, 0.25, 0, '', false, once('itself'))"));
  Frames(30, 1.0 / 60);
  EXPECT_VEC3_NEAR(at->localPosition, 20, 30, 3);  // from the object to itself
  EXPECT_EQ(Eval("heard('to target') .. ',' .. heard('itself')"), "1,1");
}

// Adds a world skeleton as spine and an object without a helper as plain, the latter for the case
// in which PlaySpine has nothing to play on.
class FacadeSpineTest : public FacadeAnimationTest {
 protected:
  FacadeSpineTest() {
    world_ = MakeWorld();
    SetGlobal("spine", world_->gameObject());
    SetGlobal("plain", engine().CreateGameObject("Plain"));
  }
  qv::SpineRenderHelper* world_ = nullptr;
};

TEST_F(FacadeSpineTest, PlaySpineAnswersOnceWhetherTheSkeletonIsThereLoadsLaterOrIsMissing) {
  LoadPackaged(HeroBundle("spine"));
  world_->spineName = "Spine/hero";
  // Rows share the helper and run in order; each clears calls first, so the notes hold only its
  // own answer. The synchronous rows have their answer as soon as the call returns. The last row
  // loads asynchronously, so its notes are still empty here and are awaited below.
  RunTable({
      {"GOUtils.PlaySpine(plain, 'Spine/hero', false, 'Idle', 2, answer('no helper'), false)", "notes()",
       "no helper=false"},
      {"calls = {} GOUtils.PlaySpine(spine, 'Spine/hero', false, 'Idle', 2, answer('now'), false)",
       "notes() .. ' ' .. spine:GetComponent('SpineRenderHelper'):GetCurrentAnimation()", "now=true Idle"},
      {"calls = {} GOUtils.PlaySpine(spine, '0', false, 'idle', 1, answer('own'), false)",
       "notes() .. ' ' .. spine:GetComponent('SpineRenderHelper'):GetCurrentAnimation()", "own=true idle"},
      {"calls = {} GOUtils.PlaySpine(spine, 'Spine/hero', false, 'Idle', 0, answer('same'), true)", "notes()",
       "same=true"},
      {"calls = {} GOUtils.PlaySpine(spine, '', false, '', 0, answer('nothing to load'), false)", "notes()",
       "nothing to load=true"},
      {"calls = {} GOUtils.PlaySpine(spine, 'Spine/hero', true, 'idle', 2, answer('later'), false)", "notes()", ""},
  });
  ASSERT_TRUE(RunUntil([&] { return Eval("notes()") != ""; }));
  // The wait above ends at the first answer. These extra frames give a second, wrong answer time
  // to show up in the notes.
  Frames(10);
  EXPECT_EQ(Eval("notes()"), "later=true");
  EXPECT_EQ(world_->GetCurrentAnimation(), "idle");

  // An asynchronous load overtaken by another answers false; the other true; each once.
  ASSERT_TRUE(
      Run("calls = {} GOUtils.PlaySpine(spine, 'Spine/hero', true, 'Idle', 2, answer('overtaken'), false) "
          "GOUtils.PlaySpine(spine, 'Spine/hero', false, 'Idle', 2, answer('newer'), false)"));
  Frames(10);
  // The overtaken request is answered first, so a script hears about the lost load before the one
  // that replaced it.
  EXPECT_EQ(Eval("notes()"), "overtaken=false,newer=true");

  ASSERT_TRUE(Run("calls = {} GOUtils.PlaySpine(spine, 'Spine/none', false, 'Idle', 2, answer('missing'), false)"));
  ASSERT_TRUE(RunUntil([&] { return Eval("notes()") != ""; }));
  Frames(10);
  EXPECT_EQ(Eval("notes()"), "missing=false") << "not loaded and not on demand";
}

TEST_F(FacadeSpineTest, ALoadWhoseDownloadIsStoppedOrWhoseObjectGoesAnswersFalseOnce) {
  // The bundle has to be downloaded, and the stalling address keeps that download open, so the
  // test can step in while both requests wait.
  OnDemand(HeroBundle("hero_bundle"), "/stall/");
  engine::GameObject* other = MakeWorld("Other")->gameObject();
  SetGlobal("other", other);
  ASSERT_TRUE(
      Run("GOUtils.PlaySpine(spine, 'Spine/hero', true, 'Idle', 2, answer('stopped'), false) "
          "GOUtils.PlaySpine(other, 'Spine/hero', false, 'Idle', 2, answer('destroyed'), false)"));
  Frames(5);
  EXPECT_EQ(Eval("notes()"), "") << "both downloading";
  ASSERT_TRUE(Run("GOUtils.StopSpine(spine) GOUtils.StopDownloadAsyncRes(spine)"));
  ASSERT_TRUE(RunUntil([&] { return Eval("notes()") != ""; }));
  // Only the stopped object has answered. The other one waits for the same bundle and must not be
  // ended by its neighbour's stop.
  EXPECT_EQ(Eval("notes()"), "stopped=false");
  ASSERT_TRUE(Run("GOUtils.Destroy(other, true)"));
  // The object is already destroyed when the download is cancelled, so its answer has to arrive
  // without it.
  qv::GameResDownloader::GetOrCreateDownloader(qv::GameSingleAsyncRes::SINGLE_ASYNC_DOWNLOADER)
      ->CancelTask("hero_bundle");
  Frames(10);
  EXPECT_EQ(Eval("notes()"), "stopped=false,destroyed=false");
}

TEST_F(FacadeSpineTest, EventsScaleBoneFollowersAndCardFlipsReachTheirComponents) {
  LoadPackaged(HeroBundle("spine"));
  ASSERT_TRUE(world_->SetSkeletonAsset("Spine/hero"));
  engine::GameObject* follower = engine().CreateGameObject("Follower");
  SetGlobal("follower", follower);
  SetGlobal("helper", world_);
  // The two SetSpineEvent calls each pass nil for the other callback, which must not clear what is
  // already set.
  RunTable({
      {"GOUtils.SetSpineEvent(spine, function(n) note('end ' .. n) end, nil) "
       "GOUtils.SetSpineEvent(spine, nil, function(n) note('event ' .. n) end)",
       "notes()", ""},
      {"GOUtils.SetSpineScale(spine, 2, false)", "v(spine.transform.localScale)", "2,2,1"},
      {"GOUtils.FollowRenderSpineBone(follower, helper, 'head', 0.5, true, false, true, false)", "notes()", ""},
  });
  // The helper's handlers are called directly, so the test doesn't depend on the timing of a
  // playing animation.
  world_->OnActionEnd("Idle");
  world_->OnAniEvent("step");
  EXPECT_EQ(Eval("notes()"), "end Idle,event step") << "a missing callback keeps the one set before";
  auto* bones = follower->GetComponent<engine::BoneFollower>();
  ASSERT_NE(bones, nullptr);
  // The script passed true, false, true, false, and the four flags below are read in that same
  // order. Because the values alternate, two swapped neighbours would be noticed.
  EXPECT_EQ(bones->boneName, "head");
  EXPECT_EQ(bones->posScale, 0.5f);
  EXPECT_TRUE(bones->followZPosition);
  EXPECT_FALSE(bones->followBoneRotation);
  EXPECT_TRUE(bones->followSkeletonFlip);
  EXPECT_FALSE(bones->followLocalScale);
  EXPECT_EQ(bones->skeletonRenderer.get(), world_->Animation());
  ASSERT_TRUE(Run("GOUtils.FollowRenderSpineBone(follower, nil, 'head', 1, false, false, false, false)"));
  // A nil helper detaches the existing follower from its skeleton.
  EXPECT_EQ(bones->skeletonRenderer.get(), nullptr);

  engine::GameObject* card = engine().CreateGameObject("Card");
  auto* flip = card->AddComponent<qv::UAnimation::RollOverAnimation>();
  flip->_objFront = engine().CreateGameObject("Front", card->transform());
  flip->_objBack = engine().CreateGameObject("Back", card->transform());
  flip->_rollTime = 0.2f;
  SetGlobal("card", card);
  ASSERT_TRUE(Run("GOUtils.PlayRollOverAnimation(card, false, once('flip'))"));
  Frames(30, 1.0 / 60);
  ASSERT_TRUE(Run("GOUtils.RollToBack(card, once('already back')) GOUtils.RollToFront(card, once('front'))"));
  Frames(30, 1.0 / 60);
  // The first flip, with 0.2 s to roll and 0.5 s to do it in, leaves the card on its back.
  // RollToBack then has nothing to turn and its callback stays silent, hence the 0 in the middle,
  // while RollToFront turns the card and reports.
  EXPECT_EQ(Eval("heard('flip') .. heard('already back') .. heard('front')"), "101");
  EXPECT_TRUE(flip->IsFront());
}

TEST_F(FacadeAnimationTest, TextRunReplacesOnlyTheSettingsPastTheirThresholds) {
  item_->GetComponent<engine::RectTransform>()->set_sizeDelta({200, 40});
  engine::GameObject* label = engine().CreateGameObject("Label", item_->transform());
  label->AddComponent<engine::RectTransform>();
  label->AddComponent<engine::Text>();
  SetGlobal("label", label);
  struct Case {
    const char* call;
    float moveSpeed, preWait, endWait;
  };
  // The cases share one label, so each starts from the settings the previous one left. A speed
  // replaces the old one only above 0: 0 and -3 both keep 40. A wait replaces it from 0 upwards:
  // -1 keeps 0.5, 0 sets 0, and -0.01 then keeps that 0.
  const Case cases[] = {
      {"GOUtils.TextRun(label, 'Hi', 1, 40, 0.5, 0.25, nil)", 40, 0.5f, 0.25f},
      {"GOUtils.TextRun(label, 'Hi', 1, 0, -1, -0.5, nil)", 40, 0.5f, 0.25f},
      {"GOUtils.TextRun(label, 'Hi', 1, -3, 0, 0, nil)", 40, 0, 0},
      {"GOUtils.TextRun(label, 'Hi', 1, 100, -0.01, 2, nil)", 100, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_TRUE(Run(c.call));
    const auto* run = label->GetComponent<qv::UIRunText>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->moveSpeed(), c.moveSpeed);
    EXPECT_EQ(run->preWaitingTime(), c.preWait);
    EXPECT_EQ(run->endWaitingTime(), c.endWait);
  }
  Frames(200, qv::UIRunText::kFixedStep);  // the queue of the calls above runs out

  // Steps until the running text reports its end, for runTimes 0 (once) and 3.
  const auto stepsToEnd = [&](int runTimes) {
    // Both waits are -1, so each run uses those of the last case, 0 and 2. The callback name
    // carries runTimes, which keeps the two counts apart.
    EXPECT_TRUE(Run("GOUtils.TextRun(label, 'Hello', " + std::to_string(runTimes) + ", 5, -1, -1, once('end" +
                    std::to_string(runTimes) + "'))"));
    int steps = 0;
    const std::string heard = "heard('end" + std::to_string(runTimes) + "')";
    // The limit ends the loop if the callback never comes; the check after it then fails instead
    // of the test hanging.
    while (Eval(heard) == "0" && steps < 10000) {
      Frames(1, qv::UIRunText::kFixedStep);
      ++steps;
    }
    // Further steps after the end would expose a callback that is repeated.
    Frames(100, qv::UIRunText::kFixedStep);
    EXPECT_EQ(Eval(heard), "1");
    return steps;
  };
  const int once = stepsToEnd(0);
  const int thrice = stepsToEnd(3);
  EXPECT_GT(once, 1);
  // Both measurements use the same text, speed and waits, so three runs should take three times
  // the steps of one, within 3 steps.
  EXPECT_NEAR(thrice, 3 * once, 3);
}

TEST_F(FacadeAnimationTest, PlayVideoAddsThePlayerAndKeepsItsCallbacksWhenGivenNone) {
  engine::RegisterMediaAssetKinds();
  // Three frames at 10 per second last 0.3 s, so the ten steps of 0.1 s further down play the clip
  // to its end.
  const std::string clip = R"({"frameRate": 10, "frameCount": 3})";
  LoadPackaged(MakeBundle("videos", {{"Assets/Game/video/intro.video", clip}}));
  // This clip is a loose file in the streaming assets folder, not part of a bundle; the last call
  // plays it with 1 as its fourth argument where the bundled clip has 0.
  qvtest::WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / "outro.mp4", clip);
  RunTable({
      {"GOUtils.PlayVideo(obj, 'video/intro.video', false, 0, once('complete'), once('prepared'))", "heard('prepared')",
       "0"},
  });
  auto* media = item_->GetComponent<qv::MediaPlayer>();
  // The item had no player before, so finding one shows that PlayVideo added it.
  ASSERT_NE(media, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Eval("heard('prepared')") == "1"; }, 0.1)) << "loaded over frames";
  Frames(10, 0.1);
  EXPECT_EQ(Eval("heard('prepared') .. ',' .. heard('complete')"), "1,1");
  ASSERT_TRUE(Run("GOUtils.PlayVideo(obj, 'video/intro.video', true, 0, nil, nil)"));
  ASSERT_TRUE(RunUntil([&] { return Eval("heard('prepared')") == "2"; }, 0.1)) << "the callbacks given before stay";
  EXPECT_TRUE(media->player()->isLooping());
  ASSERT_TRUE(Run("GOUtils.PlayVideo(obj, 'outro.mp4', false, 1, nil, once('prepared again'))"));
  Frames(10, 0.1);
  // The new prepared callback replaces the old one: the first count stays at 2 and only the new
  // one rises.
  EXPECT_EQ(Eval("heard('prepared') .. ',' .. heard('prepared again')"), "2,1");
  std::vector<qv::MediaPlayer*> players;
  item_->GetComponents(players);
  // Three calls have been made on the item, and they all share the one player.
  EXPECT_EQ(players.size(), 1u);
}

}  // namespace
