// Feeds arbitrary text packs to MultiDeCompress. The first byte gives the number of records
// (1 to 8) and the second their gzip flags, one bit each; the rest is the pack.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/compression/game_compress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int records = (data[0] & 7) + 1;
  std::vector<bool> isCompressed;
  for (int i = 0; i < records; ++i) isCompressed.push_back((data[1] >> i) & 1);
  qv::GameCompress::MultiDeCompress(std::span(data + 2, size - 2), isCompressed);
  return 0;
}
