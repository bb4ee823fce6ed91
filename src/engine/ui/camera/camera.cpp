/*
 * Keeps a per-engine list of enabled cameras and converts points between world, viewport and
 * screen space. A world point goes through the view matrix, then the projection, and its -1..1
 * result becomes 0..1 viewport coordinates that pixelRect scales to pixels. The way back rebuilds
 * the camera-space point from the distance in z instead of inverting the projection. Nothing is
 * cached: rectangle, aspect and matrices follow the current fields at each call.
 */
#include "engine/ui/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace engine {

namespace {

// The enabled cameras of one engine.
struct CameraList {
  explicit CameraList(Engine&) {}
  std::vector<Ref<Camera>> cameras;
};

CameraList& Cameras() { return Engine::Current().Module<CameraList>(); }

}  // namespace

void Camera::OnEnable() { Cameras().cameras.emplace_back(this); }

void Camera::OnDisable() {
  // Entries that have become null are swept out along with this camera.
  std::erase_if(Cameras().cameras, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
  for (const auto& c : Cameras().cameras)
    if (c && c->gameObject()->CompareTag("MainCamera")) return c.get();
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const auto& c : Cameras().cameras)
    if (c) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::pixelRect() const {
  const RenderTexture* t = target_.get();
  const float w = static_cast<float>(t ? t->width() : Screen::width());
  const float h = static_cast<float>(t ? t->height() : Screen::height());
  // The edges are clamped, not the size: x -0.25 with width 1 on 800 pixels covers 0 to 600.
  // Rounding edges instead of widths makes adjoining viewports meet exactly: two halves of 801
  // pixels share the edge 401.
  const float x0 = std::clamp(rect.x, 0.f, 1.f) * w, y0 = std::clamp(rect.y, 0.f, 1.f) * h;
  const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f) * w, y1 = std::clamp(rect.y + rect.height, 0.f, 1.f) * h;
  return Rect::MinMaxRect(std::round(x0), std::round(y0), std::round(x1), std::round(y1));
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Camera space looks down -z: flip the transform's forward axis.
  const Transform* t = transform();
  // The object's scale is left out, so scaling a camera's object does not distort its view. A
  // point 10 units ahead ends at z -10.
  return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t->position(), t->rotation(), {1, 1, 1}).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    // Size 5 with aspect 2 shows x from -10 to 10 and y from -5 to 5.
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector3 clip = projectionMatrix().MultiplyPoint(view);
  // z carries the distance in front of the camera, negative behind it, because
  // ViewportToWorldPoint needs it to undo the projection.
  return {(clip.x + 1) * 0.5f, (clip.y + 1) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float distance = viewport.z;
  Vector3 view;
  if (orthographic) {
    const float a = aspect();
    view = {(viewport.x * 2 - 1) * orthographicSize * a, (viewport.y * 2 - 1) * orthographicSize, -distance};
  } else {
    // Dividing by 360 halves the angle as it turns degrees into radians: 60 degrees at distance 10
    // gives 10 * tan(30°), about 5.77. At distance 0 all viewport points fall on the camera's
    // position.
    const float halfHeight = distance * std::tan(fieldOfView * 3.14159265358979f / 360.0f);
    view = {(viewport.x * 2 - 1) * halfHeight * aspect(), (viewport.y * 2 - 1) * halfHeight, -distance};
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  // An empty viewport divides by 1 instead of 0.
  const float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // A second point one unit deeper under the same pixel gives the direction in both projections.
  // Off the centre of a perspective view the two are more than one unit apart, hence the
  // normalising below.
  const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  Vector3 dir = farPoint - nearPoint;
  const float len = dir.magnitude();
  return {nearPoint, len > 0 ? dir * (1 / len) : Vector3{0, 0, 1}};
}

}  // namespace engine
