// A second pair of gzip routines in the plain zlib header form (time 0). Decompression never
// throws: it logs the fault and returns what decoded before it. Any thread may call them.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <vector>

namespace qv {

class CompressExtension {
 public:
  static std::vector<uint8_t> Compress(std::span<const uint8_t> input);
  // On a fault: the error line "[Decompress failed] ..." and the bytes decoded before it.
  static std::vector<uint8_t> DeCompress(std::istream& zipStream);
  static std::vector<uint8_t> DeCompress(std::span<const uint8_t> zipData);
};

}  // namespace qv
