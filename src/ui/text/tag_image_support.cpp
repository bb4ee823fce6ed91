/*
 * Shows image tags inside a text in two phases. Formatting reserves room with a quad, before a
 * sprite is looked up; layout then loads the sprite named by the tag's value and creates a child
 * object at the given position. The objects are recorded by tag, so that they can be destroyed
 * together, at the latest with the component.
 */
#include "ui/text/tag_image_support.h"

#include <span>
#include <unordered_map>

#include "engine/assets/asset_store.h"
#include "engine/assets/resources.h"
#include "engine/assets/texture2d.h"
#include "engine/core/engine.h"
#include "engine/ui/images/image.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/unicode/utf16.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

namespace {

engine::Sprite* LoadBuiltinSprite(const std::string& path) {
  // One sprite per resource and engine: the names are those of the packaged resources, so the
  // map stays as small as the package.
  struct Loaded {
    explicit Loaded(engine::Engine&) {}
    std::unordered_map<std::string, engine::Ref<engine::Sprite>> sprites;
  };
  auto& loaded = engine::Engine::Current().Module<Loaded>().sprites;
  // An entry whose sprite has been destroyed tests false and is loaded again. Failures are not
  // recorded, so a missing or undecodable resource is tried anew at each request.
  if (const auto it = loaded.find(path); it != loaded.end() && it->second) return it->second.get();
  const std::optional<std::string> bytes = engine::Resources::LoadText(path);
  if (!bytes) return nullptr;
  auto* texture = engine::NewAsset<engine::Texture2D>(path, 1, 1);
  std::string error;
  const std::span<const uint8_t> encoded(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  if (!texture->LoadImage(encoded, error)) {
    QVDebug::LogWarning("<Image=" + path + ">: " + error);
    engine::Engine::Current().DestroyImmediate(texture);
    return nullptr;
  }
  // The size is read only after LoadImage, since the texture is created as 1 by 1.
  engine::Sprite* sprite = engine::Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f});
  if (sprite != nullptr) loaded[path] = sprite;
  return sprite;
}

}  // namespace

TagImageSupport::SpriteLoader TagImageSupport::globalDefaultLoader = &LoadBuiltinSprite;

void TagImageSupport::OnDestroy() {
  TagSupport::OnDestroy();
  DestroyAllImages();
}

float TagImageSupport::HeightOf(TagInfo& tag) {
  const float height = tag.height();
  // Without a height the image is as tall as the measured sample letter.
  return height != 0 ? height : MeasureSample(u"l").y;
}

std::u16string TagImageSupport::OnTagFormatter(TagInfo& tag) {
  const float height = HeightOf(tag);
  const float width = tag.width();
  // Without a width the reserved room is square: height=20 alone reserves 20 by 20.
  return Quad(tag, width != 0 ? width : height, height);
}

void TagImageSupport::OnTagLayout(TagInfo& tag, engine::Vector2 position) {
  if (!tag.tagValue || tag.tagValue->empty()) {
    QVDebug::LogError("source needed for <image>", "QVDebug");
    return;
  }
  // The default is copied at the first layout that needs it; a later change of globalDefaultLoader
  // does not reach this component.
  if (!spritePicker) spritePicker = globalDefaultLoader;
  engine::Sprite* sprite = spritePicker ? spritePicker(engine::utf16::ToUtf8(*tag.tagValue)) : nullptr;
  // The room reserved by the quad then stays empty.
  if (sprite == nullptr) return;
  const float height = HeightOf(tag);
  float width = tag.width();
  if (width == 0) {
    const engine::Rect r = sprite->rect();
    // Keeps the sprite's proportions: at height 30, a 200 by 100 sprite becomes 60 wide. A sprite
    // without height gives a square instead of a division by zero.
    width = r.height > 0 ? height * r.width / r.height : height;
  }
  engine::GameObject* go = engine::Engine::Current().CreateGameObject("Image", transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  // With the pivot at the lower left corner, the position set below is that corner, not the
  // centre.
  rt->set_pivot({0, 0});
  rt->localScale = {1, 1, 1};
  rt->localPosition = {position.x, position.y, 0};
  rt->set_sizeDelta({width, height});
  auto* image = go->AddComponent<engine::Image>();
  image->set_sprite(sprite);
  image->set_raycastTarget(false);
  _imageList[&tag] = go;
}

void TagImageSupport::DestroyAllImages() {
  // Tags serve only as keys and are not dereferenced here, so they may already be gone; objects
  // destroyed elsewhere are skipped.
  for (auto& [tag, go] : _imageList)
    if (go) engine::Engine::Current().Destroy(go.get());
  _imageList.clear();
}

}  // namespace qv::QuorvanUI
