// LRUCache against a plain map + list cache of the usual shape, both at 100,000 entries, the
// sides in turns ("ratio": LRUCache over the plain cache).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/lru/lru_cache.h"
#include "services/random/xoshiro256_plus_random.h"
#include "support/alternating.h"

namespace {

constexpr int kEntries = 100'000;

// The textbook cache: a list in order of use and a map from key to list position.
template <class K, class V>
class PlainLru {
 public:
  explicit PlainLru(size_t capacity) : capacity_(capacity) {}
  V Get(const K& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return V{};
    list_.splice(list_.begin(), list_, it->second);
    return it->second->second;
  }
  void Set(const K& key, V value) {
    auto it = map_.find(key);
    if (it != map_.end()) {
      it->second->second = std::move(value);
      list_.splice(list_.begin(), list_, it->second);
      return;
    }
    list_.emplace_front(key, std::move(value));
    map_.emplace(key, list_.begin());
    if (map_.size() > capacity_) {
      map_.erase(list_.back().first);
      list_.pop_back();
    }
  }

 private:
  size_t capacity_;
  std::list<std::pair<K, V>> list_;
  std::unordered_map<K, typename std::list<std::pair<K, V>>::iterator> map_;
};

template <class K>
K MakeKey(int64_t i) {
  if constexpr (std::is_same_v<K, std::string>)
    return "ui/pages/page_" + std::to_string(i);
  else
    return i;
}

// Keys drawn from twice the capacity: half the reads hit, every miss is a put that evicts.
template <class K>
std::vector<K> MixedKeys() {
  qv::Xoshiro256PlusRandom rnd(1);
  std::vector<K> keys;
  for (int i = 0; i < 1 << 16; ++i) keys.push_back(MakeKey<K>(rnd.Next(2 * kEntries)));
  return keys;
}

template <class Cache, class K>
void Fill(Cache& cache) {
  for (int i = 0; i < kEntries; ++i) cache.Set(MakeKey<K>(i), i);
}

// The three workloads over one cache, each continuing where its last batch stopped.
template <class Cache, class K>
struct Workloads {
  Workloads() : cache(kEntries) {
    Fill<Cache, K>(cache);
    qv::Xoshiro256PlusRandom rnd(2);
    for (int i = 0; i < 1 << 16; ++i) hitKeys.push_back(MakeKey<K>(rnd.Next(kEntries)));
    // Cycling through four capacities' worth of new keys: a key comes round again only after
    // three capacities of others, so every put adds an entry and evicts one.
    for (int i = 0; i < 4 * kEntries; ++i) newKeys.push_back(MakeKey<K>(kEntries + i));
  }
  void Mixed(int64_t n) {
    for (int64_t j = 0; j < n; ++j) {
      const K& key = mixedKeys[next++ & (mixedKeys.size() - 1)];
      const int64_t v = cache.Get(key);
      if (v == 0) cache.Set(key, 1);
      benchmark::DoNotOptimize(v);
    }
  }
  void Hits(int64_t n) {
    for (int64_t j = 0; j < n; ++j) benchmark::DoNotOptimize(cache.Get(hitKeys[next++ & (hitKeys.size() - 1)]));
  }
  void EvictingPuts(int64_t n) {
    for (int64_t j = 0; j < n; ++j) {
      cache.Set(newKeys[put], static_cast<int64_t>(put));
      if (++put == newKeys.size()) put = 0;
    }
  }

  Cache cache;
  std::vector<K> mixedKeys = MixedKeys<K>();
  std::vector<K> hitKeys;
  std::vector<K> newKeys;
  size_t next = 0;
  size_t put = 0;
};

template <class K>
using Ours = Workloads<qv::LRUCache<K, int64_t>, K>;
template <class K>
using Plain = Workloads<PlainLru<K, int64_t>, K>;

constexpr int64_t kBatch = 1000;

template <class K>
void BM_Mixed(benchmark::State& state) {
  Ours<K> ours;
  Plain<K> plain;
  qvbench::Alternate(
      state, {{"LRUCache", [&](int64_t n) { ours.Mixed(n); }}, {"plain", [&](int64_t n) { plain.Mixed(n); }}}, kBatch);
  state.SetItemsProcessed(state.iterations() * kBatch * 2);
}

template <class K>
void BM_Hits(benchmark::State& state) {
  Ours<K> ours;
  Plain<K> plain;
  qvbench::Alternate(
      state, {{"LRUCache", [&](int64_t n) { ours.Hits(n); }}, {"plain", [&](int64_t n) { plain.Hits(n); }}}, kBatch);
  state.SetItemsProcessed(state.iterations() * kBatch * 2);
}

// The cache alone, with an eviction listener, and the plain cache.
template <class K>
void BM_EvictingPuts(benchmark::State& state) {
  Ours<K> ours;
  Ours<K> listened;
  int64_t evicted = 0;
  listened.cache.onElementRemove.Add([&](const int64_t&, int32_t) { ++evicted; });
  Plain<K> plain;
  qvbench::Alternate(state,
                     {{"LRUCache", [&](int64_t n) { ours.EvictingPuts(n); }},
                      {"plain", [&](int64_t n) { plain.EvictingPuts(n); }},
                      {"LRUCache_listened", [&](int64_t n) { listened.EvictingPuts(n); }}},
                     kBatch);
  benchmark::DoNotOptimize(evicted);
  state.SetItemsProcessed(state.iterations() * kBatch * 3);
}

BENCHMARK(BM_Mixed<int64_t>);
BENCHMARK(BM_Hits<int64_t>);
BENCHMARK(BM_EvictingPuts<int64_t>);
BENCHMARK(BM_Mixed<std::string>);
BENCHMARK(BM_EvictingPuts<std::string>);

}  // namespace

BENCHMARK_MAIN();
