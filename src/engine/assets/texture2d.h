// A texture: width, height and RGBA8 pixels, rows from the top. Decodes PNG and JPG, encodes
// PNG and JPG. Main thread only, like every asset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/texture.h"

namespace engine {

class Texture2D final : public Texture {
 public:
  static constexpr std::string_view kAssetKind = "texture";
  // Largest side and pixel count accepted, so that a hostile image cannot exhaust memory.
  static constexpr int kMaxDimension = 16384;
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  // A transparent black texture; sizes outside the limits give an empty texture (logged).
  Texture2D(std::string name, int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }
  const uint8_t* rgba() const override { return pixels_.empty() ? nullptr : pixels_.data(); }
  // Four bytes (R, G, B, A) per pixel, width * height pixels.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }

  // Replaces size and pixels with the decoded PNG or JPG image. False, and the texture
  // unchanged, for data that does not decode or exceeds the limits (reason in `error`).
  bool LoadImage(std::span<const uint8_t> encoded, std::string& error);

  std::vector<uint8_t> EncodeToPNG() const;
  // `quality` 1 to 100; other values mean 75.
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
