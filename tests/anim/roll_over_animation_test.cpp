// The card flip: the two halves, their timing, the state and the completion of a flip.
#include "anim/roll_over_animation.h"

#include <gmock/gmock.h>

#include "tween_fixture.h"

namespace animtest {
namespace {

using qv::UAnimation::RollOverAnimation;

// Drives a two-sided card through flips by running frames of a fixed length and reading each
// side's turn about the y axis, where 90 degrees is edge-on and so out of sight. A flip is two
// halves in sequence: the visible side turns to 90, then the other comes from 90 to 0, and only
// then does the callback run. RollToBack does nothing when the card already counts as showing its
// back, whereas Play starts the flip over even then.
class RollOverAnimationTest : public uitest::UITest {
 protected:
  RollOverAnimationTest() {
    engine::GameObject* card = engine().CreateGameObject("Card");
    front = engine().CreateGameObject("Front", card->transform());
    back = engine().CreateGameObject("Back", card->transform());
    flip = card->AddComponent<RollOverAnimation>();
    flip->_objFront = front;
    flip->_objBack = back;
  }
  float Yaw(engine::GameObject* side) const { return side->transform()->localEulerAngles().y; }

  engine::GameObject* front;
  engine::GameObject* back;
  RollOverAnimation* flip;
};

constexpr double kFrame = 0.05;  // 0.3 s is six frames

TEST_F(RollOverAnimationTest, AFlipTurnsTheFrontAwayThenTheBackInAndCallsBack) {
  int done = 0;
  EXPECT_TRUE(flip->IsFront());
  flip->RollToBack([&] { ++done; });
  EXPECT_FALSE(flip->IsFront()) << "from the first frame of the flip";
  EXPECT_EQ(Yaw(back), 90.0f);
  // Each half takes 0.3 s, so three frames of 0.05 s are the middle of the first one: 0.15 / 0.3 *
  // 90 = 45 degrees.
  Frames(3, kFrame);
  EXPECT_NEAR(Yaw(front), 45, 1e-3);
  EXPECT_NEAR(Yaw(back), 90, 1e-3) << "the back waits edge-on";
  Frames(3, kFrame);
  EXPECT_NEAR(Yaw(front), 90, 1e-3) << "edge-on after 0.3 s";
  Frames(3, kFrame);
  EXPECT_NEAR(Yaw(back), 45, 1e-3);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(flip->isRolling());
  Frames(3, kFrame);
  EXPECT_NEAR(Yaw(back), 0, 1e-3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(flip->isRolling());

  // Already on the back: nothing, and no callback.
  flip->RollToBack([&] { ++done; });
  Frames(15, kFrame);
  EXPECT_EQ(done, 1);
  flip->RollToFront([&] { ++done; });
  Frames(12, kFrame);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(flip->IsFront());
  EXPECT_NEAR(Yaw(front), 0, 1e-3);
  EXPECT_NEAR(Yaw(back), 90, 1e-3);
}

TEST_F(RollOverAnimationTest, ANewFlipStartsOverAndTheFirstNeverCompletes) {
  int first = 0, second = 0;
  flip->Play(false, [&] { ++first; });
  Frames(5, kFrame);
  flip->Play(false, [&] { ++second; });
  EXPECT_EQ(Yaw(front), 0.0f) << "starts over from step 3";
  Frames(30, kFrame);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // The first half of the first flip finished while the second flip's was running: still
  // only the second flip's completion.
  flip->Play(true, [&] { ++first; });
  // Seven frames are 0.35 s: the first half ended after six, so the new flip interrupts the second
  // half.
  Frames(7, kFrame);
  flip->Play(true, [&] { ++second; });
  Frames(30, kFrame);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

TEST_F(RollOverAnimationTest, ACardWithoutItsBackIgnoresFlips) {
  engine().DestroyImmediate(back);
  int done = 0;
  flip->Play(false, [&] { ++done; });
  flip->RollToBack();
  Frames(20, kFrame);
  EXPECT_TRUE(flip->IsFront());
  EXPECT_EQ(done, 0);
  // No tween may have been made on the front, or it would turn away with nothing to take its
  // place.
  EXPECT_TRUE(qv::UAnimation::Tween::GetAnimtions(front).empty());
}

}  // namespace
}  // namespace animtest
