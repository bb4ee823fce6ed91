// The base of everything the canvas UI draws. A graphic builds its mesh (OnPopulateMesh into a
// vertex helper, then every mesh modifier on its object) and its material (the material, or the
// default UI material, through every material modifier) when they are marked dirty, in the
// canvas update registry's graphic pass, and hands both to the canvas renderer on its object.
// Marking is O(1) and a graphic that nothing changed costs nothing per frame. It needs a
// RectTransform and a CanvasRenderer and adds them when missing. Cross-fades animate the
// renderer's colour, not the graphic's. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_renderer.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/graphics/vertex_helper.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Graphic : public UIBehaviour, public ICanvasElement {
 public:
  ~Graphic() override;

  // "UI/Default", shared by all graphics without a material of their own.
  static Material* defaultGraphicMaterial();

  Color color() const { return color_; }
  void set_color(Color c);
  // Whether pointers can hit the graphic (raycasting reads it).
  bool raycastTarget() const { return raycast_target_; }
  void set_raycastTarget(bool on);
  // Left, bottom, right, top: how far the hit area lies inside the rectangle.
  Vector4 raycastPadding;

  // The material set on the graphic, or its default one.
  Material* material() const;
  void set_material(Material* m);
  virtual Material* defaultMaterial() const { return defaultGraphicMaterial(); }
  // The material after the material modifiers on the object, as it is drawn.
  virtual Material* materialForRendering();
  // The texture drawn (none: white).
  virtual Texture* mainTexture() const { return nullptr; }

  virtual RectTransform* rectTransform();
  Canvas* canvas();
  CanvasRenderer* canvasRenderer();

  // Queue the rebuilds; layout marks go to the layout rebuilder.
  virtual void SetAllDirty();
  virtual void SetLayoutDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  // Callbacks run after each such mark; the id removes them.
  int RegisterDirtyLayoutCallback(std::function<void()> action);
  int RegisterDirtyVerticesCallback(std::function<void()> action);
  int RegisterDirtyMaterialCallback(std::function<void()> action);
  void UnregisterDirtyCallback(int id);
  // Callbacks run after every rebuild of the graphic's mesh (its rebuild notification).
  int RegisterRebuildCallback(std::function<void(Graphic&)> action);
  void UnregisterRebuildCallback(int id);

  void Rebuild(CanvasUpdate update) override;
  Transform* transform() const override { return Component::transform(); }
  bool IsDestroyed() const override { return destroyed(); }
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}

  // Sets the rectangle to the graphic's natural size (images: the sprite's).
  virtual void SetNativeSize() {}
  // Whether a pointer at `screenPoint` hits the graphic: inside its padded rectangle, with every
  // raycast filter on it and its ancestors agreeing (canvas groups that block rays included).
  virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera);
  // The rectangle rounded to pixels when the canvas is pixel perfect.
  Rect GetPixelAdjustedRect();
  Vector2 PixelAdjustPoint(Vector2 point);

  // Fades the renderer's colour (its rgb, its alpha or both) to `targetColor` over `duration`
  // seconds (of real time with ignoreTimeScale); 0 sets it at once.
  void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;
  void OnBeforeTransformParentChanged() override;
  void OnTransformParentChanged() override;
  void OnCanvasHierarchyChanged() override;
  void OnDidApplyAnimationProperties() override;

 protected:
  // Fills the mesh: by default a quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  virtual void UpdateGeometry();
  virtual void UpdateMaterial();
  // The mesh build without handing it over: populate, then the mesh modifiers.
  void DoMeshGeneration(VertexHelper& vh);
  // The canvas changed (found again); re-register where needed.
  virtual void OnCanvasChanged() {}
  bool verticesDirty() const { return vertices_dirty_; }
  bool materialDirty() const { return material_dirty_; }

 private:
  void CacheCanvas();
  void Unregister();
  Routine CrossFade(Color from, Color to, float duration, bool ignoreTimeScale);
  void RunCallbacks(int kind);

  Color color_{1, 1, 1, 1};
  bool raycast_target_ = true;
  Ref<Material> material_;
  Ref<RectTransform> rect_transform_;
  Ref<CanvasRenderer> canvas_renderer_;
  Ref<Canvas> canvas_;
  bool canvas_cached_ = false;
  bool vertices_dirty_ = false;
  bool material_dirty_ = false;
  Routine fade_;
  struct Callback {
    int id;
    int kind;  // 0 layout, 1 vertices, 2 material
    std::function<void()> action;
  };
  std::vector<Callback> dirty_callbacks_;
  std::vector<std::pair<int, std::function<void(Graphic&)>>> rebuild_callbacks_;
  int next_callback_id_ = 1;
};

}  // namespace engine
