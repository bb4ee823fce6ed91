// The base of every texture the renderer can sample: a size and RGBA8 pixels, rows from the
// top, with how sampling filters and wraps. Main thread only, like every asset.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;
  // width * height * 4 bytes (R, G, B, A), rows from the top; null for an empty texture.
  virtual const uint8_t* rgba() const = 0;

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

 protected:
  explicit Texture(std::string name) : Object(std::move(name)) {}
};

}  // namespace engine
