// SpineFadeTo: the alpha of the object's world-form skeleton over a run, its start alpha set at
// Go, and nothing done (silently) where the object has no skeleton to fade.
#include "anim/action_spine.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/skeleton_renderer.h"
#include "engine/skeleton/skeleton_setup.h"
#include "support/hero_skeleton.h"
#include "tween_fixture.h"

namespace animtest {
namespace {

using qv::UAnimation::EaseFunc;
using qv::UAnimation::SpineFadeTo;

class SpineFadeToTest : public TweenTest {
 protected:
  SpineFadeToTest() { engine::SetUpSkeletons(); }

  // The hero's skeleton animation on the tween's object; without `load` it has no skeleton.
  engine::SkeletonAnimation* AddHero(bool load = true) {
    auto* animation = object->AddComponent<engine::SkeletonAnimation>();
    if (!load) return animation;
    std::string error;
    engine::SkeletonDataAsset* hero = qvtest::AdoptHero(error);
    EXPECT_NE(hero, nullptr) << error;
    animation->set_skeletonDataAsset(hero);
    animation->Initialize(true);
    return animation;
  }
};

TEST_F(SpineFadeToTest, TheSkeletonsAlphaFollowsTheRunFromItsStartAtGo) {
  MakeTween().Duration(1).Ease(EaseFunc::GetFunction("EaseLinear"));
  engine::SkeletonAnimation* hero = AddHero();
  SpineFadeTo& fade = tween->GetAction<SpineFadeTo>();
  fade.From(1);
  fade.To(0.2f);
  hero->skeleton()->color.a = 0.5f;
  EXPECT_FLOAT_EQ(hero->skeleton()->color.a, 0.5f);  // configuring changes nothing yet
  tween->Go();
  EXPECT_FLOAT_EQ(hero->skeleton()->color.a, 1);
  tween->set_normalizedTime(0.5f);
  EXPECT_FLOAT_EQ(hero->skeleton()->color.a, 0.6f);
  tween->set_normalizedTime(1);
  EXPECT_FLOAT_EQ(hero->skeleton()->color.a, 0.2f);
  EXPECT_FLOAT_EQ(hero->skeleton()->color.r, 1);  // only the alpha moves

  fade.SetAlphaTo(0.3f);
  EXPECT_FLOAT_EQ(hero->skeleton()->color.a, 0.3f);
}

TEST_F(SpineFadeToTest, AnObjectWithoutASkeletonIsLeftAloneSilently) {
  for (const bool withUnloadedAnimation : {false, true}) {
    MakeTween().Duration(1);
    if (withUnloadedAnimation) AddHero(false);
    SpineFadeTo& fade = tween->GetAction<SpineFadeTo>();
    fade.From(0);
    fade.To(1);
    log_.Clear();
    tween->Go();
    tween->set_normalizedTime(0.5f);
    EXPECT_TRUE(log_.lines().empty()) << withUnloadedAnimation;
  }
}

}  // namespace
}  // namespace animtest
