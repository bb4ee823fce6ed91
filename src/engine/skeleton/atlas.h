// Atlases in our JSON atlas format: texture pages (a texture, optionally a texture whose red
// channel is the alpha, the shader the page draws with) and named regions cut from them:
//
//   {"pages": [{"texture": "Assets/Game/Spine/hero.png", "alphaTexture": "Assets/Game/Spine/hero_a.png",
//               "shader": "Skeleton/Tint"}],
//    "regions": [{"name": "head", "page": 0, "rect": [x, y, width, height]}]}
//
// Texture paths are paths of the same bundle; rects are pixels from the page's lower-left
// corner. "alphaTexture" and "shader" may be left out (no alpha texture, "Skeleton/Tint").
// Immutable once parsed; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

struct AtlasPage {
  std::string texture;
  std::string alphaTexture;  // empty: none
  std::string shader;
  int width = 0, height = 0;  // pixels of the texture
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  Rect rect;             // pixels
  Vector2 uvMin, uvMax;  // the rect in texture coordinates
};

class Atlas {
 public:
  // Largest numbers of pages and regions an atlas may have.
  static constexpr size_t kMaxPages = 64;
  static constexpr size_t kMaxRegions = 1u << 16;
  static constexpr const char* kDefaultShader = "Skeleton/Tint";

  // Reads an atlas description; `textureSize` gives the pixel size of a page texture by its
  // path (false: no such texture). None, with `error` saying what is wrong, for a description
  // that is no such atlas: missing or repeated names, regions outside their page, unknown pages.
  static std::optional<Atlas> Parse(
      const nlohmann::json& document,
      const std::function<bool(const std::string& path, int& width, int& height)>& textureSize, std::string& error);

  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }
  // The region named `name`, or null.
  const AtlasRegion* FindRegion(std::string_view name) const;

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
};

}  // namespace engine
