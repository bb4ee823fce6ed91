#include "ui/lists/dynamic_list_extents.h"

#include <algorithm>

namespace qv {

void DynamicListExtents::Assign(const std::vector<float>& sizes) {
  sizes_ = sizes;
  const size_t n = sizes_.size();
  tree_.assign(n + 1, 0.0);
  negativeSizes_ = 0;
  // Linear build: each node passes its sum on to its parent.
  for (size_t i = 1; i <= n; ++i) {
    const float s = sizes_[i - 1];
    if (s < 0) ++negativeSizes_;
    tree_[i] += s;
    const size_t parent = i + (i & (~i + 1));
    if (parent <= n) tree_[parent] += tree_[i];
  }
  highBit_ = 0;
  for (int bit = 1; static_cast<size_t>(bit) <= n; bit <<= 1) highBit_ = bit;
}

void DynamicListExtents::Set(int index, float size) {
  float& slot = sizes_[static_cast<size_t>(index)];
  if (slot == size) return;
  negativeSizes_ += (size < 0 ? 1 : 0) - (slot < 0 ? 1 : 0);
  const double delta = static_cast<double>(size) - slot;
  slot = size;
  const size_t n = sizes_.size();
  for (size_t i = static_cast<size_t>(index) + 1; i <= n; i += i & (~i + 1)) tree_[i] += delta;
}

double DynamicListExtents::SumBefore(int index, float spacing) const {
  double sum = static_cast<double>(spacing) * index;
  for (size_t i = static_cast<size_t>(index); i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

int DynamicListExtents::CountWithin(double limit, float spacing, bool orEqual, double& sum) const {
  const int n = count();
  int pos = 0;
  double acc = 0;
  for (int step = highBit_; step > 0; step >>= 1) {
    const int next = pos + step;
    if (next > n) continue;
    const double v = acc + tree_[static_cast<size_t>(next)] + static_cast<double>(spacing) * step;
    if (orEqual ? v <= limit : v < limit) {
      pos = next;
      acc = v;
    }
  }
  sum = acc;
  return pos;
}

int DynamicListExtents::FirstPast(double extent, float spacing, double& front) const {
  const int n = count();
  if (!Monotonic(spacing)) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      const double term = static_cast<double>(sizes_[static_cast<size_t>(i)]) + spacing;
      if (sum + term > extent) {
        front = sum;
        return i;
      }
      sum += term;
    }
    front = sum;
    return n - 1;
  }
  // The items whose sums stay within the extent lie wholly before it; the next one crosses it.
  const int within = CountWithin(extent, spacing, true, front);
  return within < n ? within : n - 1;
}

int DynamicListExtents::LastPast(double extent, float spacing, double& back) const {
  const int n = count();
  const double total = Total(spacing);
  if (!Monotonic(spacing)) {
    double sum = 0;
    for (int i = n - 1; i >= 0; --i) {
      const double term = static_cast<double>(sizes_[static_cast<size_t>(i)]) + spacing;
      if (sum + term > extent) {
        back = sum;
        return i;
      }
      sum += term;
    }
    back = sum;
    return 0;
  }
  // Index i qualifies when the items from i to the end exceed the extent, that is when the items
  // before i sum to less than total - extent; the last such i is the one the walk meets first.
  const double limit = total - extent;
  if (n == 0 || limit <= 0) {
    back = total;
    return 0;
  }
  double before = 0;
  const int last = std::min(CountWithin(limit, spacing, false, before), n - 1);
  back = total - SumBefore(last + 1, spacing);
  return last;
}

}  // namespace qv
