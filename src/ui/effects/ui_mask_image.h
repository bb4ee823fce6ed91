// An image drawn through a mask texture ("_Mask" of the shader "UI/UI-Mask") that can be moved
// (offset) and scaled: reveal effects, sliding highlights. The image draws with its own copy of
// the engine's masking material, which carries the mask's offset and scale. Main thread only.
#pragma once

#include "engine/ui/images/image.h"

namespace qv {

class UIMaskImage : public engine::Image {
 public:
  engine::Vector2 offset() const { return _offset; }
  // A change rebuilds the material.
  void set_offset(engine::Vector2 value);
  engine::Vector2 scale() const { return _scale; }
  // A change rebuilds the material.
  void set_scale(engine::Vector2 value);

  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;
  // Gives the image a "UI/UI-Mask" material unless it has one.
  void Start() override;

 private:
  engine::Vector2 _offset{0, 0};
  engine::Vector2 _scale{1, 1};
  engine::Ref<engine::Material> _modifiedMaterial;
};

}  // namespace qv
