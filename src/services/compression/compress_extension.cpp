/*
 * Wraps the gzip codec so that a decoding fault yields partial output instead of a GzipError. Both
 * DeCompress overloads pass a feeding step to DecodeWhatDecodes, which runs it, finishes the
 * stream and logs a fault. Compress goes straight to the codec with default header fields.
 */
#include "services/compression/compress_extension.h"

#include <string>

#include "services/compression/game_compress.h"
#include "services/compression/gzip_codec.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// Runs `feed` over a fresh inflater and keeps whatever decoded, logging a fault instead of
// raising it.
template <class FeedFn>
std::vector<uint8_t> DecodeWhatDecodes(FeedFn&& feed) {
  // Declared outside the try block so that Take can still be called after a fault.
  GzipInflater inflater(GameCompress::kMaxDeCompressSize);
  try {
    feed(inflater);
    inflater.Finish();
  } catch (const GzipError& e) {
    QVDebug::LogError(e.what(), "Decompress failed");
  }
  return inflater.Take();
}

}  // namespace

std::vector<uint8_t> CompressExtension::Compress(std::span<const uint8_t> input) {
  return GzipCompress(input, GzipHeaderFields{});
}

std::vector<uint8_t> CompressExtension::DeCompress(std::istream& zipStream) {
  return DecodeWhatDecodes([&](GzipInflater& inflater) { inflater.FeedStream(zipStream); });
}

std::vector<uint8_t> CompressExtension::DeCompress(std::span<const uint8_t> zipData) {
  return DecodeWhatDecodes([&](GzipInflater& inflater) { inflater.Feed(zipData); });
}

}  // namespace qv
