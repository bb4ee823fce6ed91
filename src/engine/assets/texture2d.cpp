/*
 * Holds the pixel storage of a texture and passes image data to and from the codec functions. Size
 * and pixel buffer change together, so the buffer holds width * height * 4 bytes unless a caller
 * resizes it through the mutable accessor. The asset decoder builds an empty texture and fills it
 * through LoadImage.
 */
#include "engine/assets/texture2d.h"

#include "engine/assets/builtin_decoders.h"
#include "engine/assets/image_codec.h"
#include "engine/core/log.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height) : Texture(std::move(name)) {
  // The product is taken in 64 bits. Two sides can each pass and still fail together: 16384 x
  // 16384 is 2^28 pixels, above the 2^26 limit.
  if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension ||
      int64_t{width} * height > kMaxPixels) {
    Debug::LogError("texture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

bool Texture2D::LoadImage(std::span<const uint8_t> encoded, std::string& error) {
  detail::DecodedImage image;
  // Decoding goes into a local image, so a failure returns before any member is touched.
  if (!detail::DecodeImage(encoded, kMaxDimension, kMaxPixels, image, error)) return false;
  width_ = image.width;
  height_ = image.height;
  pixels_ = std::move(image.rgba);
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return detail::EncodePng(pixels_.data(), width_, height_); }

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  if (quality < 1 || quality > 100) quality = 75;
  return detail::EncodeJpg(pixels_.data(), width_, height_, quality);
}

namespace detail {

std::unique_ptr<Object> DecodeTexture(AssetPayload&& payload, const AssetType&, std::string& error) {
  auto texture = std::make_unique<Texture2D>(std::move(payload.name), 0, 0);
  if (!texture->LoadImage(payload.bytes, error)) return nullptr;
  return texture;
}

}  // namespace detail

}  // namespace engine
