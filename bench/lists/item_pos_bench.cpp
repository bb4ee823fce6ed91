// The loop list's position manager at 1,000,000 items against two reference shapes, the sides in
// turns: a plain prefix-sum array (a size change rewrites every later start) and a Fenwick tree
// (a size change and a look-up each walk log n nodes). One unit of work is a random size change
// followed by a look-up by index and one by position, as a list does when an item is measured
// and the next one is placed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "services/random/xoshiro256_plus_random.h"
#include "support/alternating.h"
#include "ui/lists/ui_list_view_item_pos_mgr.h"

namespace {

constexpr int kItems = 1'000'000;
constexpr float kDefault = 20;

class PrefixSums {
 public:
  PrefixSums() : sizes_(kItems, kDefault), starts_(kItems + 1) { Rebuild(0); }
  void SetItemSize(int i, float size) {
    sizes_[i] = size;
    Rebuild(i);
  }
  float GetItemPos(int i) const { return starts_[i]; }
  int IndexAt(float pos) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<int>(it - starts_.begin()) - 1;
  }

 private:
  void Rebuild(int from) {
    for (int i = from; i < kItems; ++i) starts_[i + 1] = starts_[i] + sizes_[i];
  }
  std::vector<float> sizes_;
  std::vector<float> starts_;
};

class Fenwick {
 public:
  Fenwick() : sizes_(kItems, kDefault), tree_(kItems + 1, 0) {
    for (int i = 0; i < kItems; ++i) Add(i, kDefault);
  }
  void SetItemSize(int i, float size) {
    Add(i, size - sizes_[i]);
    sizes_[i] = size;
  }
  // Sum of the sizes before item i.
  float GetItemPos(int i) const {
    float sum = 0;
    for (int k = i; k > 0; k -= k & -k) sum += tree_[k];
    return sum;
  }
  int IndexAt(float pos) const {
    int at = 0;
    for (int step = 1 << 20; step > 0; step >>= 1) {
      if (at + step <= kItems && tree_[at + step] <= pos) {
        at += step;
        pos -= tree_[at];
      }
    }
    return at;
  }

 private:
  void Add(int i, float delta) {
    for (int k = i + 1; k <= kItems; k += k & -k) tree_[k] += delta;
  }
  std::vector<float> sizes_;
  std::vector<float> tree_;
};

struct Work {
  Work() {
    qv::Xoshiro256PlusRandom rnd(3);
    for (int i = 0; i < 1 << 14; ++i) {
      indices.push_back(static_cast<int>(rnd.Next(kItems)));
      sizes.push_back(20.f + static_cast<float>(rnd.Next(60)));
    }
  }
  template <class F>
  void Run(int64_t n, F&& unit) {
    for (int64_t j = 0; j < n; ++j, ++next)
      unit(indices[next & (indices.size() - 1)], sizes[next & (sizes.size() - 1)]);
  }
  std::vector<int> indices;
  std::vector<float> sizes;
  size_t next = 0;
};

void BM_PositionsAtAMillionItems(benchmark::State& state) {
  qv::UIListViewItemPosMgr mgr(kDefault);
  mgr.SetItemMaxCount(kItems);
  PrefixSums plain;
  Fenwick fenwick;
  Work work;
  qvbench::Alternate(state,
                     {{"UIListViewItemPosMgr",
                       [&](int64_t n) {
                         work.Run(n, [&](int i, float size) {
                           mgr.SetItemSize(i, size);
                           int index = 0;
                           float start = 0;
                           mgr.GetItemIndexAndPosAtGivenPos(mgr.GetItemPos((i + 1) % kItems), index, start);
                           benchmark::DoNotOptimize(index);
                         });
                       }},
                      {"prefix_sums",
                       [&](int64_t n) {
                         work.Run(n, [&](int i, float size) {
                           plain.SetItemSize(i, size);
                           benchmark::DoNotOptimize(plain.IndexAt(plain.GetItemPos((i + 1) % kItems)));
                         });
                       }},
                      {"fenwick",
                       [&](int64_t n) {
                         work.Run(n, [&](int i, float size) {
                           fenwick.SetItemSize(i, size);
                           benchmark::DoNotOptimize(fenwick.IndexAt(fenwick.GetItemPos((i + 1) % kItems)));
                         });
                       }}},
                     16);
  state.SetItemsProcessed(state.iterations() * 16 * 3);
}
BENCHMARK(BM_PositionsAtAMillionItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
