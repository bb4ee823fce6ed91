// Canvases: the roots of UI drawing. A root canvas (one with no enabled canvas above it) in an
// overlay or camera mode sizes its own rectangle to the screen (in canvas units: pixels divided
// by the scale factor) once a frame before layout; in world mode its rectangle is placed like
// any other. Overlay canvases draw over everything cameras draw; camera canvases lie
// planeDistance in front of their camera and draw with it (without a camera they draw as
// overlays); world canvases draw with every camera that sees their layer. Canvases draw in
// ascending sortingOrder; a nested canvas with overrideSorting sorts on its own, others draw in
// hierarchy order inside their root. Enabling, disabling or moving a canvas tells the UI below
// it (OnCanvasHierarchyChanged). Main thread only.
#pragma once

#include <vector>

#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Vertex channels beyond position, colour and uv0 that the canvas keeps for its shaders.
enum class AdditionalCanvasShaderChannels : int {
  None = 0,
  TexCoord1 = 1,
  TexCoord2 = 2,
  TexCoord3 = 4,
  Normal = 8,
  Tangent = 16
};
inline AdditionalCanvasShaderChannels operator|(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
  return static_cast<AdditionalCanvasShaderChannels>(static_cast<int>(a) | static_cast<int>(b));
}
inline AdditionalCanvasShaderChannels operator&(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
  return static_cast<AdditionalCanvasShaderChannels>(static_cast<int>(a) & static_cast<int>(b));
}

class Canvas final : public Behaviour {
 public:
  RenderMode renderMode() const { return render_mode_; }
  void set_renderMode(RenderMode mode);
  Camera* worldCamera() const { return world_camera_.get(); }
  void set_worldCamera(Camera* camera) { world_camera_ = camera; }
  float planeDistance = 100;
  // Canvas units per screen pixel are 1 / scaleFactor; values that are not positive are refused.
  float scaleFactor() const { return scale_factor_; }
  void set_scaleFactor(float factor);
  float referencePixelsPerUnit = 100;
  int sortingOrder() const { return sorting_order_; }
  void set_sortingOrder(int order) { sorting_order_ = order; }
  bool overrideSorting() const { return override_sorting_; }
  void set_overrideSorting(bool on);
  AdditionalCanvasShaderChannels additionalShaderChannels = AdditionalCanvasShaderChannels::None;
  // Overlay and camera canvases round their vertices to whole pixels.
  bool pixelPerfect = false;

  bool isRootCanvas() const;
  // The outermost enabled canvas at or above this one.
  Canvas* rootCanvas();
  // The camera the canvas draws with, or null for overlays (and camera canvases without one).
  Camera* DrawingCamera() const;

  // Runs the layout and graphic rebuild now.
  static void ForceUpdateCanvases();
  // The material UI graphics use by default ("UI/Default"), and the one for textures that keep
  // their alpha in a second texture ("UI/DefaultETC1"). Owned by the engine.
  static Material* GetDefaultCanvasMaterial();
  static Material* GetETC1SupportedCanvasMaterial();
  // The enabled canvases, in the order they were enabled.
  static std::vector<Canvas*> allCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

  // Places a root overlay or camera canvas on the screen (run before each layout pass).
  void UpdateScreenPlacement();

 private:
  void HierarchyChanged();

  RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> world_camera_;
  float scale_factor_ = 1;
  int sorting_order_ = 0;
  bool override_sorting_ = false;
};

}  // namespace engine
