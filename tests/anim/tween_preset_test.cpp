// Preset assets and bunches, the animation player, and the preset components.
#include "anim/presets/tween_animation.h"

#include <gmock/gmock.h>

#include "anim/presets/tween_animation_player.h"
#include "anim/presets/tween_base.h"
#include "engine/assets/resources.h"
#include "engine/ui/images/image.h"
#include "tween_fixture.h"

namespace animtest {
namespace {

using qv::UAnimation::RelativeMode;
using qv::UAnimation::TweenAnimationBunch;
using qv::UAnimation::TweenAnimationPlayer;

// A quarter is a power of two, so adding it up frame by frame stays exact in float and double. A
// duration of 0.5 then ends on frame 2 and one of 1 on frame 4, with no rounding that could push
// an end into the next frame.
constexpr double kQuarter = 0.25;

class TweenPresetTest : public uitest::UITest {
 protected:
  // Sets only the timing. The from, to, delta and mode fields keep their defaults until the test
  // assigns them, which has to happen before Play.
  template <class T>
  T* Asset(float delay, float duration) {
    T* asset = engine::Resources::CreateInstance<T>();
    asset->delay = delay;
    asset->duration = duration;
    return asset;
  }
  // The listener keeps the raw completions pointer, so the counter must live as long as the bunch
  // can still complete. Several bunches may share one counter, which then holds the sum of their
  // completions.
  std::shared_ptr<TweenAnimationBunch> Bunch(std::vector<qv::UAnimation::TweenAnimationBase*> members,
                                             int* completions) {
    auto bunch = std::make_shared<TweenAnimationBunch>();
    for (auto* m : members) bunch->_animations.emplace_back(m);
    bunch->onComplete.AddListener([completions] { ++*completions; });
    return bunch;
  }
};

TEST_F(TweenPresetTest, ABunchCompletesWhenItsLastMemberEnds) {
  engine::Image* image = Make<engine::Image>("Panel", nullptr);
  auto* fade = Asset<qv::UAnimation::TweenFadeAnimation>(0, 1);
  auto* move = Asset<qv::UAnimation::TweenMoveByAnimation>(0.5f, 0.5f);  // ends at 1.0 too, and comes later
  move->delta = {0, 10, 0};
  int completions = 0;
  auto bunch = Bunch({fade, move}, &completions);
  bunch->Play(image->gameObject());
  EXPECT_EQ(Tween::GetAnimtions(image->gameObject()).size(), 2u) << "all members start in the same frame";
  // The frame that ends the move's delay already advances its clock, so the move ends on frame
  // 3, before the fade: the bunch completes with the member it picked, not the one ending last.
  Frames(2, kQuarter);
  EXPECT_EQ(completions, 0);
  // Frame 2 brought the delay from 0.25 to 0 and put the move's clock at 0.25. This frame takes
  // the clock to 0.5, the move's whole duration, while the fade stands at 0.75 of 1.
  Frames(1, kQuarter);
  EXPECT_EQ(completions, 1);
  EXPECT_VEC3_NEAR(image->transform()->localPosition, 0, 10, 0);
  EXPECT_EQ(Tween::GetAnimtions(image->gameObject()).size(), 1u) << "the fade runs on";
  // On frame 4 the fade reaches 1 and is removed. The count must stay at 1, since the end of a
  // member that the bunch did not pick may not complete it a second time.
  Frames(1, kQuarter);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Tween::GetAnimtions(image->gameObject()).empty());
}

TEST_F(TweenPresetTest, BunchesSharingAMemberCompleteOnlyThemselves) {
  auto* shared = Asset<qv::UAnimation::TweenScaleAnimation>(0, 0.5f);
  shared->from = {1, 1, 1};
  shared->to = {2, 2, 2};
  int first = 0, second = 0;
  auto a = Bunch({shared}, &first);
  auto b = Bunch({shared}, &second);
  engine::GameObject* x = engine().CreateGameObject("X");
  engine::GameObject* y = engine().CreateGameObject("Y");
  a->Play(x);
  Frames(1, kQuarter);
  b->Play(y);  // the shared asset's last play is b's: a must still complete itself
  // The tween on X needs one more frame and the one on Y two. The spare frames would show a second
  // completion, so a count of 1 on both sides means that neither bunch lost its own end or
  // received the other's.
  Frames(4, kQuarter);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(TweenPresetTest, MovesStartRelativeOrAbsoluteAndTurnsSnapFirst) {
  engine::GameObject* go = engine().CreateGameObject("Mover");
  go->transform()->localPosition = {10, 100, 0};
  auto* move = Asset<qv::UAnimation::TweenMoveAnimation>(0, 1);
  move->fromMode = RelativeMode::Relative;
  move->from = {0, -50, 0};
  move->toMode = RelativeMode::Absoultely;
  move->to = {0, 0, 0};
  move->tweenMode = qv::UAnimation::TweenMode::Loop;  // not applied to moves
  move->Play(go);
  // Checked before any frame runs, so Play itself writes the start position. The relative from is
  // added to where the object stands: 10 + 0 and 100 - 50.
  EXPECT_VEC3_NEAR(go->transform()->localPosition, 10, 50, 0);
  // A duration of 1 takes four of these frames. A looping tween would still be listed after the
  // fifth, so the empty list proves that the mode was ignored.
  Frames(5, kQuarter);
  EXPECT_TRUE(Tween::GetAnimtions(go).empty()) << "a move stays Once";

  auto* turn = Asset<qv::UAnimation::TweenRotateAnimation>(0, 1);
  turn->to = {0, 0, 90};
  // The starting angle is chosen to tell the two behaviours apart: a turn that began at the
  // object's own 45 would read 67.5 halfway, while one snapped to 0 reads 45.
  go->transform()->set_localEulerAngles({0, 0, 45});
  turn->Play(go);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 0, 1e-3) << "snapped to from";
  Frames(2, kQuarter);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 45, 1e-3);
  Frames(2, kQuarter);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-3);
}

TEST_F(TweenPresetTest, TheAnimationPlayerPlaysBunchesByName) {
  engine::GameObject* go = engine().CreateGameObject("Animated");
  auto* player = go->AddComponent<TweenAnimationPlayer>();
  auto* grow = Asset<qv::UAnimation::TweenScaleAnimation>(0, 0.5f);
  grow->from = {1, 1, 1};
  grow->to = {3, 3, 3};
  auto* shift = Asset<qv::UAnimation::TweenMoveByAnimation>(0, 0.5f);
  shift->delta = {5, 0, 0};
  int grown = 0;
  player->_defaultAnimation = "grow";
  // Two faults are planted here. "orphan" is a fourth key with no bunch beside it, and the second
  // "grow" is paired with a shift bunch, so the scale reached by the default animation below shows
  // that the first "grow" was kept.
  player->_keys = {"grow", "shift", "grow", "orphan"};
  player->_bunches = {Bunch({grow}, &grown), Bunch({shift}, &grown), Bunch({shift}, &grown)};
  // The lookup by name is built here from the two parallel lists, so they must be filled before
  // this call.
  player->OnAfterDeserialize();
  EXPECT_TRUE(log_.Contains("4 keys for 3 bunches"));
  EXPECT_TRUE(log_.Contains("the key \"grow\" is given twice"));

  // AddPlay leaves running tweens alone, whereas Play clears them first. The shift therefore gets
  // a single frame: 0.25 of 0.5 s is half of its delta of 5, the 2.5 expected below.
  player->AddPlay("shift");
  player->Play("");  // the default bunch; the running shift is removed
  Frames(3, kQuarter);
  EXPECT_VEC3_NEAR(go->transform()->localScale, 3, 3, 3);
  // The removed shift still ran the frame it was removed in.
  EXPECT_VEC3_NEAR(go->transform()->localPosition, 2.5f, 0, 0);
  // All three bunches share this counter, so 1 means that grow completed and the removed shift did
  // not.
  EXPECT_EQ(grown, 1);

  player->AddPlay("missing");
  EXPECT_TRUE(log_.Contains("No animation existed : missing"));
  int more = 0;
  EXPECT_TRUE(player->AddOnCompleteEvent("shift", [&] { ++more; }));
  EXPECT_FALSE(player->AddOnCompleteEvent("missing", [&] { ++more; }));
  // A move by delta starts from the current position, so the leftover 2.5 plus the full 5 gives
  // the 7.5 checked below.
  player->AddPlay("shift");
  Frames(3, kQuarter);
  EXPECT_EQ(more, 1);
  EXPECT_VEC3_NEAR(go->transform()->localPosition, 7.5f, 0, 0);

  // The lists are written back from what was accepted on load, so the repeated and the orphan key
  // are gone.
  player->OnBeforeSerialize();
  EXPECT_THAT(player->_keys, testing::ElementsAre("grow", "shift"));
}

TEST_F(TweenPresetTest, PresetComponentsTweenTheirTarget) {
  engine::Image* image = Make<engine::Image>("Icon", nullptr);
  auto* switcher = image->gameObject()->AddComponent<qv::UAnimation::ImageColorSwitcher>();
  EXPECT_EQ(image->color(), (engine::Color{1, 1, 1, 1})) << "the original colour at creation";
  switcher->ToTargetColor();
  Frames(1, kQuarter);
  EXPECT_NEAR(image->color().r, 0.75f, 1e-5) << "halfway to grey after 0.25 of 0.5 s";
  Frames(1, kQuarter);
  EXPECT_NEAR(image->color().r, 0.5f, 1e-5);

  engine::GameObject* other = engine().CreateGameObject("Other");
  auto* move = image->gameObject()->AddComponent<qv::UAnimation::TweenMoveTo>();
  // The component sits on the image but moves another object, so the position is read from the
  // target and not from the component's owner. The end position and duration are left at their
  // defaults, which bring the target to (1, 1, 1) within 0.5 s.
  move->target = other;
  int done = 0;
  move->onComplete = [&] { ++done; };
  move->Play();
  Frames(2, kQuarter);
  EXPECT_VEC3_NEAR(other->transform()->localPosition, 1, 1, 1);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace animtest
