/*
 * Walks the chunks of a RIFF file to learn a sound's format and its sample count without reading
 * the samples. The format chunk must come before the data chunk, because its block size turns data
 * bytes into samples. The walk succeeds at the first data chunk and ignores what follows.
 */
#include "engine/media/wav_header.h"

#include <cstring>

namespace engine {

namespace {

uint32_t Le32(const uint8_t* p) {
  // Built byte by byte, so neither host byte order nor alignment matters: 44 AC 00 00 gives 44100.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
bool Is(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

// `out` is filled along the way, so after a failure it may hold values from the format chunk.
bool ReadWavHeader(std::span<const uint8_t> bytes, WavInfo& out, std::string& error) {
  if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  int blockAlign = 0;
  size_t at = 12;
  // Padding after a last odd chunk can put `at` one past the end, where the unsigned subtraction
  // would wrap without the first test.
  while (at <= bytes.size() && bytes.size() - at >= 8) {
    const uint8_t* chunk = bytes.data() + at;
    const uint64_t size = Le32(chunk + 4);
    if (size > bytes.size() - at - 8) {
      error = "chunk larger than the file";
      return false;
    }
    if (Is(chunk, "fmt ")) {
      // The reads below reach byte 23 of the chunk: 8 of header and 16 of content.
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      const uint16_t format = Le16(chunk + 8);
      out.channels = Le16(chunk + 10);
      // A rate above the int range turns negative here and is refused below.
      out.frequency = static_cast<int>(Le32(chunk + 12));
      blockAlign = Le16(chunk + 20);
      out.bitsPerSample = Le16(chunk + 22);
      // 1 is integer PCM, 3 float PCM, 0xFFFE the extensible form of either.
      if ((format != 1 && format != 3 && format != 0xFFFE) || out.channels == 0 || out.frequency <= 0 ||
          blockAlign == 0) {
        error = "not a PCM format";
        return false;
      }
      haveFormat = true;
    } else if (Is(chunk, "data")) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      // A block holds one sample of each channel: 176400 bytes in blocks of 4 are 44100 samples
      // per channel.
      out.samples = size / static_cast<uint64_t>(blockAlign);
      return true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

}  // namespace engine
