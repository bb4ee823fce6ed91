// The asset kinds of sound and video: "audio" clips and "video" clips in bundles. Registers
// their decoders; call once at start-up (idempotent).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

void RegisterMediaAssetKinds();

// The stored form of a WAV file: the "audio" payload of its header; false (with `error`) for
// bytes that are no PCM WAV file.
bool PackWavClip(std::span<const uint8_t> wav, std::vector<uint8_t>& payload, std::string& error);

}  // namespace engine
