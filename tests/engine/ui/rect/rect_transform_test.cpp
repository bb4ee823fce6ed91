/*
 * Sets anchors, pivots, sizes and offsets on rectangles and checks the resulting rect, the
 * position in the parent and the corners in local and world space. Setters take effect at once, so
 * results are read without running frames. Size is the anchors' share of the parent plus
 * sizeDelta, which is why a change to the parent reaches stretched children and their descendants.
 * The tests also cover refused values and the replacement of a plain transform by a RectTransform.
 */
#include "engine/ui/rect/rect_transform.h"

#include <cmath>

#include "engine/ui/rect/ui_behaviour.h"
#include "engine/ui/ui_test.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectTransformTest : public uitest::UITest {};

// Counts the dimension changes its object hears of.
class DimensionProbe : public engine::UIBehaviour {
 public:
  // Counting calls, and not just noting one, lets the test tell a single notification from
  // repeated ones.
  int changes = 0;
  void OnRectTransformDimensionsChange() override { ++changes; }
};

struct Placement {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // Relative to the rectangle's own pivot: with the pivot at the top right, a 50 x 50 box starts
  // at (-50, -50).
  float x, y, w, h;  // expected rect
  Vector3 center;    // expected pivot position in the parent's space
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectAndItsPlaceInTheParent) {
  // Parent 200 x 100, pivot at its centre: its rect spans (-100, -50) .. (100, 50).
  const Placement cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, -20, -10, 40, 20, {0, 0, 0}},
      {"corner anchor", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {10, 5}, 0, 0, 40, 20, {-90, -45, 0}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, -100, -50, 200, 100, {0, 0, 0}},
      {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, -90, -45, 180, 90, {0, 0, 0}},
      {"top stretch", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, -100, -30, 200, 30, {0, 50, 0}},
      {"pivot top right", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-5, -5}, -50, -50, 50, 50, {95, 45, 0}},
  };
  // Inset case: anchors 0 to 1 span 200 x 100, and a sizeDelta of (-20, -10) leaves 180 x 90.
  // Corner case: the anchor lies at (-100, -50), so an anchored position of (10, 5) puts the pivot
  // at (-90, -45). Top stretch: the height has no anchor span, so it is the sizeDelta of 30 alone,
  // hanging down from the pivot at y 50.
  RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    // A new child for each case, so no anchor or size is left over from the one before.
    RectTransform* rt = MakeRect(c.name, parent);
    rt->set_anchorMin(c.anchorMin);
    rt->set_anchorMax(c.anchorMax);
    rt->set_pivot(c.pivot);
    rt->set_sizeDelta(c.sizeDelta);
    rt->set_anchoredPosition(c.anchoredPosition);
    EXPECT_RECT_NEAR(rt->rect(), c.x, c.y, c.w, c.h);
    EXPECT_VEC3_NEAR(rt->localPosition, c.center.x, c.center.y, c.center.z);
    EXPECT_VEC2_NEAR(rt->anchoredPosition(), c.anchoredPosition.x, c.anchoredPosition.y);
  }
}

TEST_F(RectTransformTest, WorldCornersFollowScaledAndRotatedParents) {
  RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
  parent->localPosition = {10, 20, 0};
  parent->localScale = {2, 2, 1};
  RectTransform* child = MakeRect("Child", parent, {40, 20});
  child->set_anchoredPosition({5, 0});
  std::array<Vector3, 4> c;
  child->GetWorldCorners(c);
  // Child spans (-15, -10) .. (25, 10) locally; doubled and moved by (10, 20).
  EXPECT_VEC3_NEAR(c[0], -20, 0, 0);   // bottom left
  EXPECT_VEC3_NEAR(c[1], -20, 40, 0);  // top left
  EXPECT_VEC3_NEAR(c[2], 60, 40, 0);   // top right
  EXPECT_VEC3_NEAR(c[3], 60, 0, 0);    // bottom right

  // Corners are computed on request, so the call after the rotation needs no frame in between.
  parent->localRotation = engine::Quaternion::Euler(0, 0, 90);
  child->GetWorldCorners(c);
  // A quarter turn: local (x, y) goes to (-y, x), then the scale and the move.
  EXPECT_VEC3_NEAR(c[0], 10 + 20, 20 - 30, 0);
  // Corner (25, 10) turns to (-10, 25), doubles to (-20, 50) and moves by (10, 20) to (-10, 70).
  EXPECT_VEC3_NEAR(c[2], 10 - 20, 20 + 50, 0);
  std::array<Vector3, 4> local;
  child->GetLocalCorners(local);
  // Local corners are measured from the child's own pivot, so neither its offset of 5 nor the
  // parent's scale and turn appears in them.
  EXPECT_VEC3_NEAR(local[1], -20, 10, 0);
  EXPECT_VEC3_NEAR(child->lossyScale(), 2, 2, 1);
  const Vector3 back = child->InverseTransformPoint(child->TransformPoint({3, 4, 0}));
  EXPECT_VEC3_NEAR(back, 3, 4, 0);
  // The inverse matrix must undo turn, scale and move together: the world corner comes back as
  // half the child's size, (20, 10).
  const Vector3 viaMatrix = child->worldToLocalMatrix().MultiplyPoint3x4(c[2]);
  EXPECT_VEC3_NEAR(viaMatrix, 20, 10, 0);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectKeepingTheirAnchoredPosition) {
  RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
  RectTransform* stretched = MakeRect("Stretched", parent);
  stretched->set_anchorMin({0, 0});
  stretched->set_anchorMax({1, 1});
  stretched->set_sizeDelta({-10, -10});
  RectTransform* corner = MakeRect("Corner", parent, {20, 20});
  corner->set_anchorMin({1, 1});
  corner->set_anchorMax({1, 1});
  corner->set_anchoredPosition({-10, -10});
  RectTransform* grandchild = MakeRect("Grandchild", stretched, {0, 0});
  grandchild->set_anchorMin({0, 0});
  grandchild->set_anchorMax({1, 0.5f});
  // Added after the setup, so the count starts with the change of the parent below.
  auto* probe = grandchild->gameObject()->AddComponent<DimensionProbe>();

  parent->set_sizeDelta({300, 200});
  // The anchors span the whole parent, so 300 x 200 less 10 each way gives 290 x 190.
  EXPECT_RECT_NEAR(stretched->rect(), -145, -95, 290, 190);
  // The anchor is the parent's upper right corner, now at (150, 100), and the offset of -10 each
  // way still applies.
  EXPECT_VEC3_NEAR(corner->localPosition, 140, 90, 0);
  EXPECT_VEC2_NEAR(corner->anchoredPosition(), -10, -10);
  // The change passes down two levels: full width of the 290 x 190 parent, but only the lower half
  // of its height, 95.
  EXPECT_RECT_NEAR(grandchild->rect(), -145, -47.5f, 290, 95);
  // Width and height changed together, yet the probe hears of it once.
  EXPECT_EQ(probe->changes, 1);

  // Moving a rectangle changes no dimensions.
  parent->set_anchoredPosition({7, 7});
  EXPECT_EQ(probe->changes, 1);
}

TEST_F(RectTransformTest, OffsetsSizesAndEdgesMoveTheRightCorners) {
  RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
  RectTransform* rt = MakeRect("Child", parent, {40, 20});
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  // Offsets run from the anchor corners: the lower left becomes (-100 + 10, -50 + 5) = (-90, -45),
  // the upper right (100 - 20, 50 - 15) = (80, 35). That is 170 x 80 around (-5, -5).
  rt->set_offsetMin({10, 5});
  rt->set_offsetMax({-20, -15});
  EXPECT_VEC2_NEAR(rt->offsetMin(), 10, 5);
  EXPECT_VEC2_NEAR(rt->offsetMax(), -20, -15);
  EXPECT_RECT_NEAR(rt->rect(), -85, -40, 170, 80);
  EXPECT_VEC3_NEAR(rt->localPosition, -5, -5, 0);

  // Sets the final width and leaves the anchors stretched, so the parent's 200 has to be offset by
  // a negative sizeDelta of -150.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  EXPECT_NEAR(rt->rect().width, 50, uitest::kEps);
  EXPECT_VEC2_NEAR(rt->anchorMin(), 0, 0);

  // Unlike the call above, this one moves the anchors to the named edge, so the height no longer
  // depends on the parent's.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
  EXPECT_NEAR(rt->anchorMin().y, 1, uitest::kEps);
  EXPECT_NEAR(rt->rect().height, 30, uitest::kEps);
  std::array<Vector3, 4> c;
  rt->GetLocalCorners(c);
  // Its top edge sits 10 below the parent's (y 50): local top is at parent y 40.
  EXPECT_NEAR(rt->localPosition.y + c[1].y, 40, uitest::kEps);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 4, 60);
  // The parent's left edge is at -100, so an inset of 4 puts the child's at -96.
  EXPECT_NEAR(rt->localPosition.x + rt->rect().xMin(), -96, uitest::kEps);
}

TEST_F(RectTransformTest, NonFiniteAndDegenerateValuesNeverReachTheRect) {
  RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
  RectTransform* rt = MakeRect("Child", parent, {40, 20});
  const float nan = std::nanf(""), inf = INFINITY;
  // One bad component refuses the whole vector: the height stays 20 although the 5 was finite. In
  // the same way the anchor's finite 0 is not taken, which would have stretched the height.
  rt->set_sizeDelta({nan, 5});
  rt->set_anchorMin({inf, 0});
  rt->set_pivot({0, nan});
  rt->set_anchoredPosition({nan, nan});
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, inf);
  EXPECT_RECT_NEAR(rt->rect(), -20, -10, 40, 20);
  EXPECT_TRUE(rt->localPosition.finite());
  EXPECT_TRUE(log_.Contains("non-finite"));

  rt->set_sizeDelta({0, 0});
  EXPECT_RECT_NEAR(rt->rect(), 0, 0, 0, 0);
  // With a parent of no size, stretched anchors span nothing, and the rect must come out as zeros
  // and not as NaN.
  parent->set_sizeDelta({0, 0});
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  EXPECT_RECT_NEAR(rt->rect(), 0, 0, 0, 0);
}

TEST_F(RectTransformTest, ARectTransformTakesThePlaceOfThePlainTransform) {
  engine::GameObject* parentGo = engine().CreateGameObject("Parent");
  engine::GameObject* childGo = engine().CreateGameObject("Child", parentGo->transform());
  // Only the lower anchor moves, from the middle to the corner, so the child spans half of its
  // parent in both directions.
  childGo->AddComponent<RectTransform>()->set_anchorMin({0, 0});
  parentGo->transform()->localPosition = {3, 4, 0};
  // Watches the plain transform, and turns false once the new component has replaced it.
  engine::Ref<engine::Transform> old = parentGo->transform();

  auto* rt = parentGo->AddComponent<RectTransform>();
  EXPECT_EQ(parentGo->AddComponent<RectTransform>(), rt);  // once
  EXPECT_FALSE(old);
  EXPECT_EQ(parentGo->transform(), rt);
  // A lookup by the base type must find the replacement, or code that asks for a Transform would
  // miss it.
  EXPECT_EQ(parentGo->GetComponent<engine::Transform>(), rt);
  EXPECT_VEC3_NEAR(rt->localPosition, 3, 4, 0);
  ASSERT_EQ(rt->childCount(), 1);
  // The link has to be renewed on both sides: the new parent lists the child, and the child points
  // to the new parent.
  EXPECT_EQ(rt->GetChild(0)->parent(), rt);
  // The child's stretch now measures against a parent of 100 x 100.
  auto* child = dynamic_cast<RectTransform*>(rt->GetChild(0));
  ASSERT_NE(child, nullptr);
  // Half of the parent's 100 from the anchors plus the child's own 100 gives 150.
  EXPECT_NEAR(child->rect().width, 150, uitest::kEps);
  // Runs a whole frame on the swapped tree, so a leftover use of the old transform has a chance to
  // show.
  Frames(1);
}

}  // namespace
