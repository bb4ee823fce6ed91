// Things drawn in the world by cameras (as opposed to canvases): a base with sorting and
// materials, and the sprite renderer. Cameras draw the enabled renderers on the layers they
// see, in ascending sortingOrder, after clearing. Main thread only.
#pragma once

#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  int sortingOrder = 0;
  int sortingLayerID = 0;

  // The material shared with others (the default one of the renderer kind when none is set).
  Material* sharedMaterial() const;
  void set_sharedMaterial(Material* m);
  const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<Ref<Material>> materials) { materials_ = std::move(materials); }
  // A copy of the shared material made for this renderer on first use (engine owned).
  Material* material();

  // The enabled renderers of the current engine, in the order they were enabled.
  static std::vector<Renderer*> allRenderers();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual Material* defaultMaterial() const = 0;

 private:
  std::vector<Ref<Material>> materials_;
  Ref<Material> instance_;
};

class SpriteRenderer final : public Renderer {
 public:
  Sprite* sprite() const { return sprite_.get(); }
  void set_sprite(Sprite* s) { sprite_ = s; }
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  // The sprite's box in world space (empty without a sprite).
  Bounds bounds() const;
  // "Sprites/Default", shared by the renderers without a material of their own.
  static Material* DefaultSpriteMaterial();

 protected:
  Material* defaultMaterial() const override;

 private:
  Ref<Sprite> sprite_;
};

}  // namespace engine
