/*
 * Decodes PNG and JPG images to RGBA pixels and encodes such pixels back, all in memory through
 * stb. Decoding probes the dimensions before the full decode, so an oversized image is refused
 * before its pixels are allocated. The encoders collect stb's output through a callback that
 * appends to a vector.
 */
#include "engine/assets/image_codec.h"

#include <limits>

// stb is compiled here with internal linkage, so other modules may use it as well.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::detail {

namespace {

// stb may call this several times for one image, so it appends and never replaces.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool DecodeImage(std::span<const uint8_t> encoded, int maxDimension, int64_t maxPixels, DecodedImage& out,
                 std::string& error) {
  // stb takes the length as an int, so a larger buffer must be refused before the cast below.
  if (encoded.empty() || encoded.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "no image data";
    return false;
  }
  const int length = static_cast<int>(encoded.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(encoded.data(), length, &w, &h, &channels)) {
    error = std::string("not a PNG or JPG image: ") + stbi_failure_reason();
    return false;
  }
  // The product is widened first: 65536 x 65536 is 2^32, which overflows a 32-bit int.
  if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension || int64_t{w} * h > maxPixels) {
    error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the texture limits";
    return false;
  }
  // The final 4 makes stb return four channels whatever the file holds, which the size computed
  // below relies on.
  stbi_uc* pixels = stbi_load_from_memory(encoded.data(), length, &w, &h, &channels, 4);
  if (pixels == nullptr) {
    error = std::string("image does not decode: ") + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

// Expects rows packed without padding, width * 4 bytes each. Dimensions that are not positive give
// an empty result.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height) {
  std::vector<uint8_t> out;
  if (width > 0 && height > 0) stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, rgba, width * 4);
  return out;
}

// JPG has no alpha, so that channel of the input is lost.
std::vector<uint8_t> EncodeJpg(const uint8_t* rgba, int width, int height, int quality) {
  std::vector<uint8_t> out;
  if (width > 0 && height > 0) stbi_write_jpg_to_func(&AppendBytes, &out, width, height, 4, rgba, quality);
  return out;
}

}  // namespace engine::detail
