// The forbidden-word filter next to an Aho-Corasick matcher of the same words, on the same data:
// 10,000 and 50,000 random words, 20- and 200-character texts. Check (any word), find (the
// filter's answer) and replace (k hits masked); both sides alternate in one benchmark and the
// ratio is filter / Aho-Corasick (target: within 2). The filter's memory is a counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/alternating.h"
#include "ui/text/forbid_filter.h"

namespace {

// Aho-Corasick over UTF-16 units: goto edges in one hash map, failure links, and per state the
// length of the shortest word ending there (0 for none), found along the failure chain once.
class AhoCorasick {
 public:
  explicit AhoCorasick(const std::vector<std::u16string>& words) : nodes_(1) {
    for (const auto& w : words) {
      uint32_t s = 0;
      for (char16_t c : w) {
        auto [it, added] = edges_.try_emplace(Key(s, c), static_cast<uint32_t>(nodes_.size()));
        if (added) nodes_.push_back({});
        s = it->second;
      }
      if (nodes_[s].out == 0 || w.size() < nodes_[s].out) nodes_[s].out = static_cast<uint32_t>(w.size());
    }
    // Breadth first: a node's failure is the longest proper suffix that is a node.
    std::vector<std::vector<std::pair<char16_t, uint32_t>>> children(nodes_.size());
    for (const auto& [k, child] : edges_) children[k >> 16].push_back({static_cast<char16_t>(k & 0xFFFF), child});
    std::vector<uint32_t> queue;
    for (const auto& [c, child] : children[0]) queue.push_back(child);
    for (size_t q = 0; q < queue.size(); ++q) {
      const uint32_t s = queue[q];
      for (const auto& [c, child] : children[s]) {
        uint32_t f = nodes_[s].fail;
        while (f != 0 && Next(f, c) == kNone) f = nodes_[f].fail;
        const uint32_t g = Next(f, c);
        nodes_[child].fail = g != kNone && g != child ? g : 0;
        if (nodes_[child].out == 0) nodes_[child].out = nodes_[nodes_[child].fail].out;
        queue.push_back(child);
      }
    }
  }
  bool Contains(std::u16string_view t) const {
    uint32_t s = 0;
    for (char16_t c : t) {
      s = Step(s, c);
      if (nodes_[s].out != 0) return true;
    }
    return false;
  }
  // The first word to end in the text (the span of the shortest word ending there).
  std::u16string_view First(std::u16string_view t) const {
    uint32_t s = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      s = Step(s, t[i]);
      if (nodes_[s].out != 0) return t.substr(i + 1 - nodes_[s].out, nodes_[s].out);
    }
    return {};
  }
  // Every match masked in one scan.
  std::u16string Mask(std::u16string_view t, char16_t mask) const {
    std::u16string out(t);
    uint32_t s = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      s = Step(s, t[i]);
      for (uint32_t n = nodes_[s].out, k = 0; k < n; ++k) out[i - k] = mask;
    }
    return out;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Node {
    uint32_t fail = 0;
    uint32_t out = 0;
  };
  static uint64_t Key(uint32_t s, char16_t c) { return (static_cast<uint64_t>(s) << 16) | c; }
  uint32_t Next(uint32_t s, char16_t c) const {
    const auto it = edges_.find(Key(s, c));
    return it == edges_.end() ? kNone : it->second;
  }
  uint32_t Step(uint32_t s, char16_t c) const {
    for (;;) {
      if (const uint32_t n = Next(s, c); n != kNone) return n;
      if (s == 0) return 0;
      s = nodes_[s].fail;
    }
  }
  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, uint32_t> edges_;
};

struct Data {
  std::vector<std::u16string> words;
  std::vector<std::u16string> texts;  // with `hits` words planted in each
};

Data MakeData(int wordCount, size_t textLength, int hits) {
  std::mt19937 rng(153);
  auto letter = [&] { return static_cast<char16_t>(u'a' + rng() % 26); };
  Data d;
  for (int i = 0; i < wordCount; ++i) {
    std::u16string w;
    for (size_t n = 4 + rng() % 5; n > 0; --n) w += letter();
    d.words.push_back(w);
  }
  for (int t = 0; t < 64; ++t) {
    std::u16string text;
    while (text.size() < textLength) text += rng() % 6 == 0 ? u' ' : letter();
    for (int h = 0; h < hits; ++h) {
      const std::u16string& w = d.words[rng() % d.words.size()];
      if (w.size() < textLength) text.replace(rng() % (textLength - w.size()), w.size(), w);
    }
    d.texts.push_back(text);
  }
  return d;
}

enum class Op { Check, Find, Replace };

void Compare(benchmark::State& state, Op op) {
  const int words = static_cast<int>(state.range(0));
  const size_t length = static_cast<size_t>(state.range(1));
  const int hits = op == Op::Check ? 0 : static_cast<int>(state.range(2));
  const Data d = MakeData(words, length, hits);
  qv::ForbidFilter filter;
  for (const auto& w : d.words) filter.AddWord(w);
  const AhoCorasick ac(d.words);
  long sink = 0;
  auto filterSide = [&](int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      const std::u16string& t = d.texts[static_cast<size_t>(i) % d.texts.size()];
      if (op == Op::Check) sink += filter.CheckForbidWord16(t, 0);
      if (op == Op::Find) sink += static_cast<long>(filter.GetForbidWord16(t, 0, u"").size());
      if (op == Op::Replace) sink += static_cast<long>(filter.ReplaceForbidWord16(t, u"*", true).size());
    }
  };
  auto acSide = [&](int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      const std::u16string& t = d.texts[static_cast<size_t>(i) % d.texts.size()];
      if (op == Op::Check) sink += ac.Contains(t);
      if (op == Op::Find) sink += static_cast<long>(ac.First(t).size());
      if (op == Op::Replace) sink += static_cast<long>(ac.Mask(t, u'*').size());
    }
  };
  qvbench::Alternate(state, {{"filter", filterSide}, {"aho_corasick", acSide}}, 256);
  benchmark::DoNotOptimize(sink);
  state.counters["filter_bytes"] = static_cast<double>(filter.MemoryBytes());
}

void BM_Check(benchmark::State& state) { Compare(state, Op::Check); }
void BM_Find(benchmark::State& state) { Compare(state, Op::Find); }
void BM_Replace(benchmark::State& state) { Compare(state, Op::Replace); }

BENCHMARK(BM_Check)->Args({10000, 20})->Args({10000, 200})->Args({50000, 20})->Args({50000, 200});
BENCHMARK(BM_Find)->Args({10000, 20, 1})->Args({10000, 200, 3})->Args({50000, 20, 1})->Args({50000, 200, 3});
BENCHMARK(BM_Replace)->Args({10000, 20, 1})->Args({10000, 200, 3})->Args({50000, 20, 1})->Args({50000, 200, 3});

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& r) {
    for (const char* args : {"10000/20", "10000/200", "50000/20", "50000/200"})
      r.Summarise(std::string("BM_Check/") + args, std::string("check ") + args + ": filter / Aho-Corasick %.2f");
    for (const char* args : {"10000/20/1", "10000/200/3", "50000/20/1", "50000/200/3"}) {
      r.Summarise(std::string("BM_Find/") + args, std::string("find ") + args + ": filter / Aho-Corasick %.2f");
      r.Summarise(std::string("BM_Replace/") + args, std::string("replace ") + args + ": filter / Aho-Corasick %.2f");
    }
  });
}
