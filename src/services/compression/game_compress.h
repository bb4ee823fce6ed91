// Gzip of byte arrays and the "text pack" reader, for the network codec, the script loader and
// the scripts. All static and stateless: any thread may call them.
//
// Errors: Compress and the DeCompress calls throw GzipError (gzip_codec.h) for data that does
// not decode or decodes past the size cap; MultiDeCompress reports failure as none instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/compression/gzip_codec.h"

namespace qv {

class GameCompress {
 public:
  // Largest output a decompression call produces unless the caller passes its own cap.
  static constexpr size_t kMaxDeCompressSize = size_t{64} << 20;
  // The header time written when the modify-time flag is off: 2019-09-05 00:00:00, so equal
  // input gives equal bytes.
  static constexpr uint32_t kFixedModifyTime = 0x5D705000;

  // One gzip member of `orgData` (OS byte 255). With `modifyTimeEnable` the header carries the
  // device's local date and time read as if it were UTC, else kFixedModifyTime.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> orgData, bool modifyTimeEnable = true);
  // Reads `zipStream` to its end and returns everything it decodes to.
  static std::vector<uint8_t> DeCompress(std::istream& zipStream, size_t maxSize = kMaxDeCompressSize);
  static std::vector<uint8_t> DeCompress(std::span<const uint8_t> zipData, size_t maxSize = kMaxDeCompressSize);
  // The decoded bytes as UTF-8 text (bytes are kept as they are).
  static std::string DeCompressToString(std::span<const uint8_t> zipData, size_t maxSize = kMaxDeCompressSize);
  // Reads one text per flag from a run of records (int32 little-endian byte count N, then N
  // bytes, gzipped when the flag is set). A count past the end takes the bytes present; a
  // negative count, data ending inside a count, or gzip that does not decode gives none. The
  // texts together are capped at kMaxDeCompressSize.
  static std::optional<std::vector<std::string>> MultiDeCompress(std::span<const uint8_t> bytes,
                                                                 const std::vector<bool>& isCompressed);
};

}  // namespace qv
