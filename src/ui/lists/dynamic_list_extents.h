// The extents of a dynamic list's items along its axis, one per data index, with their running
// sums kept in a Fenwick tree: a size change costs O(log n), and the index at a distance along
// the list is found in O(log n), so a refresh pass costs the same for ten items or a million.
// The spacing is not stored: every query takes it and counts it after each item, the last one
// included. With a negative spacing or size the running sums are not monotonic and a binary
// search would not find what the walk from the end finds, so those queries walk (O(n)).
// Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace qv {

class DynamicListExtents {
 public:
  // Replaces every size (O(n)).
  void Assign(const std::vector<float>& sizes);
  // Changes one size (O(log n)).
  void Set(int index, float size);
  float size(int index) const { return sizes_[static_cast<size_t>(index)]; }
  int count() const { return static_cast<int>(sizes_.size()); }

  // Sum of (size + spacing) over the items before `index` (0 .. count).
  double SumBefore(int index, float spacing) const;
  // Sum of (size + spacing) over all items.
  double Total(float spacing) const { return SumBefore(count(), spacing); }

  // Walking from the front: the first index whose running sum through it exceeds `extent`, with
  // the sum of the items before it in `front`; count - 1 and the total when none does.
  int FirstPast(double extent, float spacing, double& front) const;
  // Walking from the back: the first index whose running sum of it and the items behind it
  // exceeds `extent`, with the sum of the items behind it in `back`; 0 and the total when none
  // does.
  int LastPast(double extent, float spacing, double& back) const;

 private:
  bool Monotonic(float spacing) const { return spacing >= 0 && negativeSizes_ == 0; }
  // Largest k (0 .. count) whose sum of the first k items is below (or, `orEqual`, at most)
  // `limit`; the sum itself in `sum`.
  int CountWithin(double limit, float spacing, bool orEqual, double& sum) const;

  std::vector<float> sizes_;
  std::vector<double> tree_;  // Fenwick tree over sizes_, 1-based
  int highBit_ = 0;           // the largest power of two not above count
  int negativeSizes_ = 0;
};

}  // namespace qv
