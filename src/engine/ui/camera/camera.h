// Cameras: where the world is seen from and how it maps onto the screen (or a render texture).
// A camera looks along its transform's forward axis (+z); screen points are pixels from the
// lower-left corner of the target, with z the distance in front of the camera. Image effects
// on the camera's object (IImageEffect) get the rendered picture. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/ui/camera/render_texture.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A component on a camera's object that post-processes the camera's picture: it must fill
// `destination` from `source` (a blit through a material, for instance).
class IImageEffect {
 public:
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;

 protected:
  ~IImageEffect() = default;
};

class Camera final : public Behaviour {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0, 0, 0, 1};
  bool orthographic = true;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;        // cameras render in ascending depth
  int cullingMask = -1;   // layers drawn (bit per layer)
  Rect rect{0, 0, 1, 1};  // viewport, as fractions of the target

  RenderTexture* targetTexture() const { return target_.get(); }
  void set_targetTexture(RenderTexture* t) { target_ = t; }

  // The viewport in pixels of the target (the screen when there is no target texture).
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  // Width over height of the viewport (1 for an empty one).
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  // Whether the camera draws objects of `layer`.
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // The enabled cameras, in ascending depth (ties in the order they were enabled).
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<RenderTexture> target_;
};

}  // namespace engine
