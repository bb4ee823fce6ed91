/*
 * Compresses and decompresses gzip data, and unpacks packs of several texts. The single-buffer
 * calls let a GzipError reach the caller, whereas MultiDeCompress logs it and returns no result,
 * dropping texts already read. A pack is a run of records, each a 4-byte little-endian count
 * followed by that many bytes, and isCompressed tells record by record whether they are gzip or
 * plain text.
 */
#include "services/compression/game_compress.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "services/logging/qv_debug.h"

namespace qv {

namespace {

constexpr uint8_t kUnknownOs = 255;
constexpr size_t kCountSize = 4;

int32_t ReadInt32Le(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// The device's local date and time taken as if it were UTC, in seconds since 1970.
uint32_t LocalClockSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Adding the zone offset shifts the clock: at UTC+1 tm_gmtoff is 3600, so second 1000 becomes
  // 4600.
  return static_cast<uint32_t>(now + local.tm_gmtoff);
}

std::string AsText(std::vector<uint8_t>&& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

std::vector<uint8_t> GameCompress::Compress(std::span<const uint8_t> orgData, bool modifyTimeEnable) {
  const GzipHeaderFields header{modifyTimeEnable ? LocalClockSeconds() : kFixedModifyTime, kUnknownOs};
  return GzipCompress(orgData, header);
}

std::vector<uint8_t> GameCompress::DeCompress(std::istream& zipStream, size_t maxSize) {
  GzipInflater inflater(maxSize);
  inflater.FeedStream(zipStream);
  inflater.Finish();
  return inflater.Take();
}

std::vector<uint8_t> GameCompress::DeCompress(std::span<const uint8_t> zipData, size_t maxSize) {
  return GzipDecompress(zipData, maxSize);
}

std::string GameCompress::DeCompressToString(std::span<const uint8_t> zipData, size_t maxSize) {
  return AsText(GzipDecompress(zipData, maxSize));
}

std::optional<std::vector<std::string>> GameCompress::MultiDeCompress(std::span<const uint8_t> bytes,
                                                                      const std::vector<bool>& isCompressed) {
  std::vector<std::string> texts;
  // Bounded by the input too, since each record needs at least its count: 1000 flags over 20 bytes
  // reserve 5.
  texts.reserve(std::min(isCompressed.size(), bytes.size() / kCountSize));
  size_t budget = kMaxDeCompressSize;
  try {
    for (bool compressed : isCompressed) {
      if (bytes.size() < kCountSize) throw GzipError("the text pack ends inside a count");
      const int32_t count = ReadInt32Le(bytes.data());
      if (count < 0) throw GzipError("the text pack has a negative count");
      bytes = bytes.subspan(kCountSize);
      // Clamped to the input: a count of 10 with 6 bytes left takes those 6, and a further record
      // would then fail for lack of a count.
      const auto record = bytes.first(std::min(bytes.size(), static_cast<size_t>(count)));
      bytes = bytes.subspan(record.size());
      std::string text =
          compressed ? AsText(GzipDecompress(record, budget)) : std::string(record.begin(), record.end());
      if (text.size() > budget) throw GzipError("the text pack decodes to too much text");
      // One budget covers the whole pack, so many small records cannot together exceed
      // kMaxDeCompressSize.
      budget -= text.size();
      texts.push_back(std::move(text));
    }
  } catch (const GzipError& e) {
    QVDebug::LogError(std::string("MultiDeCompress failed: ") + e.what());
    return std::nullopt;
  }
  return texts;
}

}  // namespace qv
