// Inline pictures of a rich text: <Image=path width=W height=H/> reserves a quad of the picture's
// size and, after each layout, places an "Image" object over it with the sprite that
// spritePicker gives for the tag's value. Without a height the picture is as high as an "l" of
// the text; without a width it keeps the sprite's aspect ratio. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/core/gameobject.h"
#include "ui/text/tag_support.h"

namespace qv::QuorvanUI {

class TagImageSupport : public TagSupport {
 public:
  using SpriteLoader = std::function<engine::Sprite*(const std::string&)>;

  // The loader used when a support has no picker: the built-in resource of that name decoded as
  // an image (each name once; a missing or undecodable one gives none).
  static SpriteLoader globalDefaultLoader;
  // The sprite of a tag value (UTF-8); none leaves the placeholder empty.
  SpriteLoader spritePicker;

  // The picture objects of the last layout, by tag.
  const std::map<TagInfo*, engine::Ref<engine::GameObject>>& images() const { return _imageList; }

  void OnDestroy() override;

 protected:
  const char16_t* tagName() const override { return u"Image"; }
  std::u16string OnTagFormatter(TagInfo& tag) override;
  void OnTagLayout(TagInfo& tag, engine::Vector2 position) override;
  void OnGenerateBegin() override { DestroyAllImages(); }

 private:
  float HeightOf(TagInfo& tag);
  void DestroyAllImages();

  std::map<TagInfo*, engine::Ref<engine::GameObject>> _imageList;
};

}  // namespace qv::QuorvanUI
