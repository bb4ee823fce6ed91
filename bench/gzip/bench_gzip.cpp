// Gzip throughput of GameCompress against the same work done with plain zlib calls, the two
// sides in turns ("ratio": GameCompress over zlib).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "services/compression/game_compress.h"
#include "support/alternating.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text-like data of a few megabytes that compresses about four to one.
const Bytes& Sample() {
  // Built on the first call and kept, so both sides and both benchmarks work on the same bytes.
  // The fixed seed repeats the same text in every run.
  static const Bytes data = [] {
    static const char* const kWords[] = {"gold ", "quest ", "hero ", "the ", "castle ", "mana ", "42 ", "\n"};
    std::mt19937 random(11);
    std::string text;
    // The size is tested before each append, so the text ends at 4 MiB (4,194,304 bytes) or a few
    // bytes past it.
    while (text.size() < (4u << 20)) {
      text += kWords[random() % 8];
      // About one word in five is followed by a random number, which breaks up the repetition of
      // the eight words.
      if (random() % 5 == 0) text += std::to_string(random() % 100000);
    }
    return Bytes(text.begin(), text.end());
  }();
  return data;
}

Bytes ZlibGzip(const Bytes& data) {
  z_stream z{};
  // Window bits of 15 ask for a 32 KiB window, and the added 16 for a gzip header and trailer
  // instead of zlib's.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the settings above, so it is asked for after the init. With that much
  // room a single deflate call with Z_FINISH can complete the stream.
  Bytes out(deflateBound(&z, data.size()));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Cuts the buffer from the worst-case bound down to the bytes written.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The size must be the exact unpacked length: a smaller one cuts the output short, a larger one
// leaves zeros at the end.
Bytes ZlibGunzip(const Bytes& zipped, size_t size) {
  z_stream z{};
  // With the added 16 only gzip input is accepted, matching what ZlibGzip writes.
  inflateInit2(&z, 15 + 16);
  Bytes out(size);
  z.next_in = const_cast<Bytef*>(zipped.data());
  z.avail_in = static_cast<uInt>(zipped.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return out;
}

void BM_Compress(benchmark::State& state) {
  qvbench::Alternate(state,
                     {{"GameCompress",
                       [](int64_t n) {
                         for (int64_t i = 0; i < n; ++i)
                           benchmark::DoNotOptimize(qv::GameCompress::Compress(Sample(), false));
                       }},
                      {"zlib",
                       [](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(ZlibGzip(Sample()));
                       }}},
                     1);
  // Each iteration compresses the sample once per side, hence the 2: about 8 MiB, so the reported
  // rate covers both sides together.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sample().size() * 2));
}

void BM_DeCompress(benchmark::State& state) {
  // Packed once outside the timing; both sides unpack these same bytes.
  const Bytes zipped = qv::GameCompress::Compress(Sample(), false);
  qvbench::Alternate(state,
                     {{"GameCompress",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(qv::GameCompress::DeCompress(zipped));
                       }},
                      {"zlib",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(ZlibGunzip(zipped, Sample().size()));
                       }}},
                     1);
  // Counts unpacked bytes, not the smaller zipped input, so the rate compares with that of
  // BM_Compress.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sample().size() * 2));
}

BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeCompress)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
