// PNG and JPG encoding and decoding over stb, kept to one file; internal to the assets module.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Decodes PNG or JPG data into RGBA8 after checking its size against the limits; false (with
// `error`) for anything else.
bool DecodeImage(std::span<const uint8_t> encoded, int maxDimension, int64_t maxPixels, DecodedImage& out,
                 std::string& error);

// RGBA8 pixels (rows from the top) encoded as PNG, or as JPG (alpha dropped) of `quality` 1..100.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
std::vector<uint8_t> EncodeJpg(const uint8_t* rgba, int width, int height, int quality);

}  // namespace engine::detail
