// The dynamic list's running sums against the walks they stand in for: from the front, the
// first index whose sum through it exceeds an extent; from the back, likewise from the end.
#include "ui/lists/dynamic_list_extents.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using qv::DynamicListExtents;

struct Walk {
  int index;
  double extent;
};

Walk WalkFront(const std::vector<float>& sizes, float spacing, double extent) {
  double sum = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (sum + sizes[i] + spacing > extent) return {static_cast<int>(i), sum};
    sum += sizes[i] + spacing;
  }
  return {static_cast<int>(sizes.size()) - 1, sum};
}

Walk WalkBack(const std::vector<float>& sizes, float spacing, double extent) {
  double sum = 0;
  for (int i = static_cast<int>(sizes.size()) - 1; i >= 0; --i) {
    if (sum + sizes[static_cast<size_t>(i)] + spacing > extent) return {i, sum};
    sum += sizes[static_cast<size_t>(i)] + spacing;
  }
  return {0, sum};
}

void ExpectWalks(const DynamicListExtents& extents, const std::vector<float>& sizes, float spacing, double extent) {
  double front = -1;
  double back = -1;
  const int first = extents.FirstPast(extent, spacing, front);
  const int last = extents.LastPast(extent, spacing, back);
  const Walk f = WalkFront(sizes, spacing, extent);
  const Walk b = WalkBack(sizes, spacing, extent);
  EXPECT_EQ(first, f.index) << "front, extent " << extent << ", spacing " << spacing;
  EXPECT_NEAR(front, f.extent, 1e-6);
  EXPECT_EQ(last, b.index) << "back, extent " << extent << ", spacing " << spacing;
  EXPECT_NEAR(back, b.extent, 1e-6);
}

TEST(DynamicListExtentsTest, TheExampleListOfThreeItems) {
  DynamicListExtents extents;
  extents.Assign({100, 50, 50});
  EXPECT_DOUBLE_EQ(extents.Total(10), 230);
  double front = 0;
  double back = 0;
  EXPECT_EQ(extents.FirstPast(0, 10, front), 0);
  EXPECT_EQ(front, 0);
  // From the end 60 is not above 110, 120 is: the last index is 1 with 60 behind it.
  EXPECT_EQ(extents.LastPast(110, 10, back), 1);
  EXPECT_EQ(back, 60);
  // Exactly at a boundary the item ending there is not past it.
  EXPECT_EQ(extents.FirstPast(110, 10, front), 1);
  EXPECT_EQ(front, 110);
  // Past everything: the last index and the total; before everything: index 0 and the total.
  EXPECT_EQ(extents.FirstPast(500, 10, front), 2);
  EXPECT_EQ(front, 230);
  EXPECT_EQ(extents.LastPast(230, 10, back), 0);
  EXPECT_EQ(back, 230);
}

TEST(DynamicListExtentsTest, SearchesFindWhatTheWalksFindAsSizesChange) {
  std::mt19937 rng(7);
  // Quarter steps: every sum is exact, so boundary cases compare exactly.
  std::uniform_int_distribution<int> quarters(0, 320);
  auto size = [&quarters](std::mt19937& r) { return static_cast<float>(quarters(r)) / 4; };
  for (const int count : {1, 2, 3, 17, 64, 100, 257}) {
    std::vector<float> sizes(static_cast<size_t>(count));
    for (float& s : sizes) s = size(rng) < 20 ? 10 : size(rng);  // repeated sizes and exact ties
    DynamicListExtents extents;
    extents.Assign(sizes);
    for (int round = 0; round < 30; ++round) {
      const int changed = static_cast<int>(rng() % static_cast<unsigned>(count));
      sizes[static_cast<size_t>(changed)] = size(rng);
      extents.Set(changed, sizes[static_cast<size_t>(changed)]);
      for (const float spacing : {0.0f, 10.0f, -3.0f}) {
        const double total = extents.Total(spacing);
        EXPECT_NEAR(total, WalkBack(sizes, spacing, 1e18).extent, 1e-3);
        for (const double extent : {-5.0, 0.0, total * 0.37, total * 0.5, total, total + 1.0})
          ExpectWalks(extents, sizes, spacing, extent);
        // Exactly at item boundaries, where "exceeds" and "reaches" part.
        double boundary = 0;
        for (int i = 0; i < count; i += 1 + count / 5) {
          ExpectWalks(extents, sizes, spacing, boundary);
          boundary += sizes[static_cast<size_t>(i)] + spacing;
        }
      }
    }
  }
}

TEST(DynamicListExtentsTest, NegativeSizesFallBackToTheWalk) {
  const std::vector<float> sizes = {30, -50, 40, 20};
  DynamicListExtents extents;
  extents.Assign(sizes);
  for (const double extent : {-30.0, -10.0, 0.0, 15.0, 35.0, 60.0}) ExpectWalks(extents, sizes, 5, extent);
}

}  // namespace
