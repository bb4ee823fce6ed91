// What a WAV file's header says about its sound: format, rate, channels and length. The
// content builder reads it when it packs a clip; the headless engine keeps no samples.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

struct WavInfo {
  int channels = 0;
  int frequency = 0;  // samples per second and channel
  int bitsPerSample = 0;
  uint64_t samples = 0;  // per channel
  // Seconds of sound.
  double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0; }
};

// Reads the RIFF "WAVE" header and the size of its "data" chunk; false (with `error`) for bytes
// that are no PCM WAV file. Chunk sizes beyond the bytes are refused, not trusted.
bool ReadWavHeader(std::span<const uint8_t> bytes, WavInfo& out, std::string& error);

}  // namespace engine
