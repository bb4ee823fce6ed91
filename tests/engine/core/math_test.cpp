// Euler angles back from rotations, and keyed curves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/animation_curve.h"
#include "engine/core/math.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Two rotations are the same when they turn the axes alike (within single precision, which is
// coarse at the +-90 degree pitch where yaw and roll turn about one axis).
void ExpectSameRotation(Quaternion a, Quaternion b) {
  // A rotation is linear, so two that agree on the three unit axes agree on any vector. Comparing
  // quaternion components instead would fail on q and -q, which turn alike.
  for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
    const Vector3 p = a * axis, q = b * axis;
    EXPECT_NEAR(p.x, q.x, 1e-3);
    EXPECT_NEAR(p.y, q.y, 1e-3);
    EXPECT_NEAR(p.z, q.z, 1e-3);
  }
}

TEST(MathTest, EulerAnglesComeBackInZeroTo360AndMakeTheSameRotation) {
  // The inputs go beyond what may come back: -30 and -90 are negative and must return inside [0,
  // 360), where 330 and 270 name the same turns. At a pitch of 90 or -90 many yaw and roll pairs
  // give one rotation, so the loop compares rotations and not angles.
  const Vector3 cases[] = {{0, 0, 0},      {0, 90, 0},  {30, 0, 0},   {0, 0, 350},  {-30, 45, 10},
                           {10, 200, 300}, {90, 30, 0}, {-90, 0, 40}, {359, 1, 180}};
  for (Vector3 e : cases) {
    const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
    const Vector3 back = q.eulerAngles();
    for (float angle : {back.x, back.y, back.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
    ExpectSameRotation(Quaternion::Euler(back.x, back.y, back.z), q);
  }
  const Vector3 yaw = Quaternion::Euler(0, 90, 0).eulerAngles();
  EXPECT_NEAR(yaw.y, 90, 1e-3);
  EXPECT_NEAR(Quaternion::Euler(0, 0, -10).eulerAngles().z, 350, 1e-3);
}

TEST(MathTest, CurvesInterpolateBetweenKeysAndHoldOutside) {
  // Each key is time, value and two tangents. The key at time 1 is listed before the one at time
  // 0, so holding 1 on the left and 3 on the right also needs the keys ordered by time.
  const engine::AnimationCurve curve({{1, 3, 0, 0}, {0, 1, 0, 0}});
  EXPECT_EQ(curve.Evaluate(-5), 1.0f);
  EXPECT_EQ(curve.Evaluate(9), 3.0f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 2.0f, 1e-6) << "flat tangents: smooth step through the middle";
  // With flat tangents a quarter of the way is 3/16 - 2/64 = 0.15625 of the rise from 1 to 3,
  // about 1.31, while a straight line would give 1.5.
  EXPECT_LT(curve.Evaluate(0.25f), 1.5f);
  const engine::AnimationCurve sloped({{0, 0, 1, 1}, {1, 1, 1, 1}});
  EXPECT_NEAR(sloped.Evaluate(0.3f), 0.3f, 1e-6) << "tangents of 1 make a line";
  EXPECT_EQ(engine::AnimationCurve().Evaluate(0.5f), 0.0f);

  engine::AnimationCurve added;
  EXPECT_EQ(added.AddKey(1, 1), 0);
  // AddKey returns the index the key lands on. Time 0 sorts before time 1, so this is 0 again and
  // the earlier key moves to 1.
  EXPECT_EQ(added.AddKey(0, 0), 0);
  EXPECT_EQ(added.AddKey(0, 5), -1) << "one key per time";
  EXPECT_EQ(added.length(), 2);
}

}  // namespace
