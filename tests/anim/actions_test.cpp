// The actions and their fluent adders: start values taken at Go, the coordinate matrix,
// followers, clamped and overshooting ranges, and what each adder changes at once.
#include "anim/tween_ext.h"

#include <gmock/gmock.h>

#include "anim/action_graphic.h"
#include "anim/action_position.h"
#include "anim/action_rect.h"
#include "anim/action_transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/images/image.h"
#include "tween_fixture.h"

namespace animtest {
namespace {

using qv::UAnimation::EaseFunc;
using qv::UAnimation::TweenExt;
using Vec3 = engine::Vector3;

// Checks tween actions by configuring them through the TweenExt adders, calling Go and then
// setting the normalised time by hand, so that no frames have to run. The adders return the tween,
// which allows chaining and nesting; GetAction reaches the action behind an adder for settings the
// adder does not take. Start values that are not given explicitly are read at Go, so the object
// has to be placed before that call. Tests that need a certain component build their own object
// and tween.
class ActionsTest : public TweenTest {
 protected:
  // The tween's state at a normalised time, as the clock would show it.
  void At(float n) { tween->set_normalizedTime(n); }
};

TEST_F(ActionsTest, MoveToStartsWhereTheObjectIsAtGoAndCanEaseOneAxisOnly) {
  MakeTween().Duration(1).Ease(EaseFunc::GetFunction("EaseOutQuad"));
  object->transform()->localPosition = {0, 50, 0};
  TweenExt::MoveTo(*tween, Vec3{100, 0, 0});
  object->transform()->localPosition = {0, 60, 0};  // read at Go, not when configured
  tween->Go();
  At(1);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 100, 0, 0);
  At(0);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 0, 60, 0);

  // EaseOutQuad gives 0.75 at half time, so the eased x is 100 * 0.75 = 75, while y follows the
  // clock's 0.5 from 60 to 30.
  tween->GetAction<qv::UAnimation::MoveTo>().EaseOnly(1);
  At(0.5f);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 75, 30, 0);  // x eased, y linear with the clock

  struct Case {
    float value;
    int stored;  // 1: y linear, 2: x linear, 0: neither
  };
  // The number is cut to a whole one, so 2.9 acts as 2 and -0.5 as 0; the values here other than 1
  // and 2 leave both axes eased, at x 75 and y 15. The -1 right after 2.9 also shows that a new
  // call replaces the earlier choice.
  for (const Case& c : {Case{2.9f, 2}, Case{-1, 0}, Case{3, 0}, Case{-0.5f, 0}, Case{1, 1}}) {
    tween->GetAction<qv::UAnimation::MoveTo>().EaseOnly(c.value);
    At(0.5f);
    const Vec3 p = object->transform()->localPosition;
    EXPECT_EQ(p.x == 50.0f, c.stored == 2) << c.value;
    EXPECT_EQ(p.y == 30.0f, c.stored == 1) << c.value;
  }
}

TEST_F(ActionsTest, MoveToAnObjectEndsOnItThroughAScaledParent) {
  engine::GameObject* parent = engine().CreateGameObject("Parent");
  parent->transform()->localScale = {2, 2, 2};
  parent->transform()->localPosition = {10, 0, 0};
  engine::GameObject* mark = engine().CreateGameObject("Mark");
  mark->transform()->localPosition = {40, 30, 0};
  MakeTween().Duration(1);
  object->transform()->SetParent(parent->transform(), false);
  // The mark's world position (40, 30) becomes a local one under the parent: (40 - 10) / 2 = 15
  // and 30 / 2 = 15.
  TweenExt::MoveTo(*tween, nullptr, mark).Go();
  At(1);
  EXPECT_VEC3_NEAR(object->transform()->position(), 40, 30, 0);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 15, 15, 0);
}

TEST_F(ActionsTest, WithTheWorldMatrixExplicitPositionsAreWorldCoordinates) {
  engine::GameObject* parent = engine().CreateGameObject("Parent");
  parent->transform()->localPosition = {100, 0, 0};
  parent->transform()->localRotation = engine::Quaternion::Euler(0, 0, 90);
  MakeTween().Duration(1);
  object->transform()->SetParent(parent->transform(), false);
  // The parent has to be set first, because the call changes nothing on an object without one, as
  // the lone object below shows.
  tween->SetMatrixWorld();
  EXPECT_TRUE(tween->enableMatrix());
  // Under a parent at x 100 turned by 90 degrees, the world start (0, 0) is local (0, 100) and the
  // world end (100, 50) is local (50, 0), so a mix-up of the two spaces cannot pass.
  TweenExt::MoveTo(*tween, Vec3{0, 0, 0}, Vec3{100, 50, 0}).Go();
  At(0);
  EXPECT_VEC3_NEAR(object->transform()->position(), 0, 0, 0);
  At(1);
  EXPECT_VEC3_NEAR(object->transform()->position(), 100, 50, 0);

  // A move by a delta maps the delta as a direction: rotated, not translated.
  MakeTween().Duration(1);
  object->transform()->SetParent(parent->transform(), false);
  object->transform()->localPosition = {5, 5, 0};
  tween->SetMatrixWorld();
  // The parent's quarter turn makes the world's up its local +x, so (0, 10) becomes (10, 0) and x
  // goes from 5 to 15. Mapped as a point, the delta would pick up the parent's offset of 100 as
  // well.
  TweenExt::Move(*tween, Vec3{0, 10, 0}).Go();
  At(1);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 15, 5, 0);

  tween->SetMatrixLocal();
  EXPECT_FALSE(tween->enableMatrix());
  engine::GameObject* lone = engine().CreateGameObject("Lone");
  Tween* noParent = Tween::Make(lone);
  noParent->SetMatrixWorld();
  EXPECT_FALSE(noParent->enableMatrix()) << "nothing changes without a parent";
}

TEST_F(ActionsTest, MoveRotateAndCircle) {
  MakeTween().Duration(1);
  object->transform()->localPosition = {5, 5, 0};
  TweenExt::Move(*tween, Vec3{0, 10, 0}).Go();
  At(1);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 5, 15, 0);

  MakeTween().Duration(1);
  object->transform()->set_localEulerAngles({0, 0, 350});
  TweenExt::RotateTo(*tween, Vec3{0, 0, 10}).Go();
  // The angles are interpolated as plain numbers: 350 + (10 - 350) * 0.5 = 180, where the short
  // way round would pass through 0.
  At(0.5f);
  EXPECT_NEAR(object->transform()->localEulerAngles().z, 180, 1e-3) << "numeric: 340 degrees backwards";

  MakeTween().Duration(1).Go();
  tween->GetAction<qv::UAnimation::Circle>();
  At(0.25f);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 0, 100, 0);
}

TEST_F(ActionsTest, ScaleReachesTheFollowersToo) {
  engine::GameObject* a = engine().CreateGameObject("A");
  engine::GameObject* b = engine().CreateGameObject("B");
  engine::GameObject* target = engine().CreateGameObject("Target");
  Tween* scaled = Tween::Make(target, std::vector<engine::Ref<engine::GameObject>>{a, b});
  TweenExt::ScaleTo(*scaled, Vec3{2, 2, 2}).Duration(1).Go();
  scaled->set_normalizedTime(1);
  EXPECT_VEC3_NEAR(target->transform()->localScale, 2, 2, 2);
  EXPECT_VEC3_NEAR(a->transform()->localScale, 2, 2, 2);
  EXPECT_VEC3_NEAR(b->transform()->localScale, 2, 2, 2);
  TweenExt::ScaleTo(*scaled, Vec3{0, 0, 0}, Vec3{4, 4, 4}).Go();
  scaled->set_normalizedTime(0.5f);
  EXPECT_VEC3_NEAR(b->transform()->localScale, 2, 2, 2);
}

TEST_F(ActionsTest, FillIsClampedToItsRangeWhileGroupAlphaOvershoots) {
  engine::Image* image = Make<engine::Image>("Bar", nullptr);
  object = image->gameObject();
  tween = Tween::Make(object);
  tween->Duration(1).Ease(EaseFunc::GetFunction("EaseOutBack"));
  TweenExt::ImageFill(*tween, 0, 1);
  EXPECT_EQ(image->fillAmount(), 0.0f) << "set at once";
  TweenExt::GroupFadeTo(*tween, 0, 1);
  engine::CanvasGroup* group = object->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "added";
  EXPECT_EQ(group->alpha(), 0.0f) << "set at once";
  tween->Go();
  float maxFill = 0, maxRaw = 0;
  // Twenty additions of 0.05f need not land exactly on 1, so the last sample may be missed. The
  // check does not depend on it: EaseOutBack passes 1 well before the end, and the clamp then
  // holds the fill at 1.
  for (float n = 0; n <= 1; n += 0.05f) {
    tween->set_normalizedTime(n);
    maxFill = std::max(maxFill, image->fillAmount());
    maxRaw = std::max(maxRaw, tween->EaseValue(n));
  }
  EXPECT_EQ(maxFill, 1.0f);
  EXPECT_GT(maxRaw, 1.0f) << "the ease overshoots; a canvas group clamps its own alpha";
}

TEST_F(ActionsTest, RectSizeWithARestrictionChangesOneAxis) {
  engine::RectTransform* rect = MakeRect("Panel", nullptr, {100, 40});
  tween = Tween::Make(rect->gameObject());
  TweenExt::RectSize(*tween, {300, 80}).Duration(1);
  // The restriction names the axis that is held: from (100, 40) towards (300, 80) the width
  // arrives and the height stays 40.
  tween->GetAction<qv::UAnimation::RectTransformSize>().SetResctriction(
      qv::UAnimation::RectTransformSize::Restriction::Height);
  tween->Go();
  tween->set_normalizedTime(1);
  EXPECT_VEC2_NEAR(rect->sizeDelta(), 300, 40);

  TweenExt::AnchorTo(*tween, {30, -20}).Go();
  tween->set_normalizedTime(1);
  EXPECT_VEC2_NEAR(rect->anchoredPosition(), 30, -20);

  // Without a rectangle transform the rectangle actions do nothing.
  MakeTween().Duration(1);
  // No value is checked afterwards; the step passes if nothing fails on an object with no
  // rectangle.
  TweenExt::RectSize(TweenExt::AnchorTo(*tween, {1, 1}), {5, 5}).Go();
  At(1);
}

TEST_F(ActionsTest, ColoursAndAlphas) {
  engine::Image* image = Make<engine::Image>("Icon", nullptr);
  image->set_color({1, 1, 1, 1});
  tween = Tween::Make(image->gameObject());
  TweenExt::AlphaTo(*tween, 0.2f, 0.8f).Duration(1);
  EXPECT_EQ(image->color().a, 1.0f) << "nothing before Go";
  tween->Go();
  EXPECT_FLOAT_EQ(image->color().a, 0.2f);
  tween->set_normalizedTime(0.5f);
  EXPECT_FLOAT_EQ(image->color().a, 0.5f);

  TweenExt::GraphicColorTo(*tween, {0, 0, 1, 1}).Go();  // from the colour at Go
  tween->set_normalizedTime(0.5f);
  EXPECT_FLOAT_EQ(image->color().r, 0.5f);
  EXPECT_FLOAT_EQ(image->color().b, 1.0f);

  // The canvas group's alpha through the value action, which ValueTo then takes over.
  TweenExt::GroupAlphaTo(*tween, 0.5f, 1);
  engine::CanvasGroup* group = image->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha(), 0.5f);
  tween->Go();
  tween->set_normalizedTime(1);
  EXPECT_EQ(group->alpha(), 1.0f);
  float seen = -1;
  // No Go follows, yet the new range and callback count from the next update. Had the group's
  // setter survived, its alpha would then be 0.75, halfway from 0.5 to 1.
  TweenExt::ValueTo(*tween, 0, 10, [&](float v) { seen = v; });
  tween->set_normalizedTime(0.5f);
  EXPECT_EQ(seen, 5.0f);
  EXPECT_EQ(group->alpha(), 1.0f) << "one value action: the later call replaced the group's";

  // Fading an object without a graphic logs on every application.
  MakeTween("Bare").Duration(1);
  TweenExt::AlphaTo(*tween, 0, 1).Go();
  At(0.5f);
  EXPECT_EQ(log_.Count("graphic is null:Bare"), 3) << "Go, its start state and one frame";
}

TEST_F(ActionsTest, AddersOfOneTypeConfigureOneAction) {
  MakeTween().Duration(1);
  TweenExt::MoveTo(*tween, Vec3{1, 1, 1}, Vec3{2, 2, 2});
  // This adder sets only the end, so the explicit start (1, 1, 1) from the call before stays and
  // (2, 2, 2) is replaced.
  TweenExt::MoveTo(*tween, Vec3{9, 9, 9}).Go();
  At(0);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 1, 1, 1);
  At(1);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 9, 9, 9);

  // A path of the eased time, around an anchor.
  TweenExt::PathTo(*tween, [](float t) { return Vec3{t * 10, 0, 0}; });
  // The anchor is added to the path's point: (5, 0, 0) + (0, 5, 0). The move configured above
  // would give (5, 5, 5) at half time, so the z of 0 shows that the path's position is the one
  // that stays.
  tween->GetAction<qv::UAnimation::PathTo>().SetAnchor({0, 5, 0});
  At(0.5f);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 5, 5, 0);
}

}  // namespace
}  // namespace animtest
