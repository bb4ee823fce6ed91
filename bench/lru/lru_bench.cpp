// LRUCache against a plain map + list cache of the usual shape, both at 100,000 entries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/lru/lru_cache.h"
#include "services/random/xoshiro256_plus_random.h"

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

template <class Cache, class K>
void Mixed(benchmark::State& state, Cache& cache) {
  Fill<Cache, K>(cache);
  const std::vector<K> keys = MixedKeys<K>();
  size_t i = 0;
  for (auto _ : state) {
    const K& key = keys[i++ & (keys.size() - 1)];
    int64_t v = cache.Get(key);
    if (v == 0) cache.Set(key, 1);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}

template <class Cache, class K>
void Hits(benchmark::State& state, Cache& cache) {
  Fill<Cache, K>(cache);
  qv::Xoshiro256PlusRandom rnd(2);
  std::vector<K> keys;
  for (int i = 0; i < 1 << 16; ++i) keys.push_back(MakeKey<K>(rnd.Next(kEntries)));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cache.Get(keys[i++ & (keys.size() - 1)]));
  state.SetItemsProcessed(state.iterations());
}

template <class Cache, class K>
void EvictingPuts(benchmark::State& state, Cache& cache) {
  Fill<Cache, K>(cache);
  // Cycling through four capacities' worth of new keys: a key comes round again only after
  // three capacities of others, so every put adds an entry and evicts one.
  std::vector<K> keys;
  for (int i = 0; i < 4 * kEntries; ++i) keys.push_back(MakeKey<K>(kEntries + i));
  size_t i = 0;
  for (auto _ : state) {
    cache.Set(keys[i], static_cast<int64_t>(i));
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

template <class K>
void BM_LRUCache_Mixed(benchmark::State& state) {
  qv::LRUCache<K, int64_t> cache(kEntries);
  Mixed<decltype(cache), K>(state, cache);
}
template <class K>
void BM_Plain_Mixed(benchmark::State& state) {
  PlainLru<K, int64_t> cache(kEntries);
  Mixed<decltype(cache), K>(state, cache);
}
template <class K>
void BM_LRUCache_Hits(benchmark::State& state) {
  qv::LRUCache<K, int64_t> cache(kEntries);
  Hits<decltype(cache), K>(state, cache);
}
template <class K>
void BM_Plain_Hits(benchmark::State& state) {
  PlainLru<K, int64_t> cache(kEntries);
  Hits<decltype(cache), K>(state, cache);
}
template <class K>
void BM_LRUCache_EvictingPuts(benchmark::State& state) {
  qv::LRUCache<K, int64_t> cache(kEntries);
  EvictingPuts<decltype(cache), K>(state, cache);
}
template <class K>
void BM_LRUCache_EvictingPutsWithListener(benchmark::State& state) {
  qv::LRUCache<K, int64_t> cache(kEntries);
  int64_t evicted = 0;
  cache.onElementRemove.Add([&](const int64_t&, int32_t) { ++evicted; });
  EvictingPuts<decltype(cache), K>(state, cache);
  benchmark::DoNotOptimize(evicted);
}
template <class K>
void BM_Plain_EvictingPuts(benchmark::State& state) {
  PlainLru<K, int64_t> cache(kEntries);
  EvictingPuts<decltype(cache), K>(state, cache);
}

BENCHMARK(BM_LRUCache_Mixed<int64_t>);
BENCHMARK(BM_Plain_Mixed<int64_t>);
BENCHMARK(BM_LRUCache_Hits<int64_t>);
BENCHMARK(BM_Plain_Hits<int64_t>);
BENCHMARK(BM_LRUCache_EvictingPuts<int64_t>);
BENCHMARK(BM_LRUCache_EvictingPutsWithListener<int64_t>);
BENCHMARK(BM_Plain_EvictingPuts<int64_t>);
BENCHMARK(BM_LRUCache_Mixed<std::string>);
BENCHMARK(BM_Plain_Mixed<std::string>);
BENCHMARK(BM_LRUCache_EvictingPuts<std::string>);
BENCHMARK(BM_Plain_EvictingPuts<std::string>);

}  // namespace

BENCHMARK_MAIN();
