/*
 * Tracks the enabled canvases of an engine and fits root canvases in the screen modes to the
 * screen or their camera's viewport. The list registers a callback that places the roots before
 * layout, so layout works with current sizes; enabling a root places it at once too. Changes that
 * may affect which canvas UI elements belong to, or how it sorts, are passed down through
 * HierarchyChanged. The shared materials are made on first request.
 */
#include "engine/ui/canvas/canvas.h"

#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/rect/ui_notify.h"

namespace engine {

namespace {

// The enabled canvases of one engine, and their shared materials.
class CanvasList {
 public:
  explicit CanvasList(Engine&)
      : registry_(CanvasUpdateRegistry::instance()), placement_(registry_.AddBeforeLayout([this] { PlaceRoots(); })) {}
  ~CanvasList() { registry_.Remove(placement_); }

  std::vector<Ref<Canvas>> canvases;
  Ref<Material> defaultMaterial;
  Ref<Material> etc1Material;

 private:
  void PlaceRoots() {
    // Indexing with the size read again each turn stays valid if the list changes while a canvas
    // is placed; iterators would not.
    for (size_t i = 0; i < canvases.size(); ++i)
      if (Canvas* c = canvases[i].get(); c != nullptr && c->isRootCanvas()) c->UpdateScreenPlacement();
  }
  // Must stay declared before placement_, whose initialiser uses it: members are initialised in
  // declaration order.
  CanvasUpdateRegistry& registry_;
  int placement_;
};

CanvasList& Canvases() { return Engine::Current().Module<CanvasList>(); }

Material* SharedMaterial(Ref<Material>& slot, const char* shader) {
  // The slot is filled on first use and again if its material has become null.
  if (!slot) slot = NewAsset<Material>(std::string(shader), shader);
  return slot.get();
}

}  // namespace

void Canvas::set_renderMode(RenderMode mode) {
  if (mode == render_mode_) return;
  render_mode_ = mode;
  // An inactive canvas stays silent here, since OnEnable notifies anyway.
  if (isActiveAndEnabled()) HierarchyChanged();
}

void Canvas::set_scaleFactor(float factor) {
  // The negated comparison also catches NaN. UpdateScreenPlacement divides by the factor, so zero
  // must never be stored; a refused value leaves the old one in place.
  if (!(factor > 0) || !std::isfinite(factor)) {
    Debug::LogWarning("Canvas \"" + name() + "\": a scale factor that is not positive was refused");
    return;
  }
  scale_factor_ = factor;
}

void Canvas::set_overrideSorting(bool on) {
  if (on == override_sorting_) return;
  override_sorting_ = on;
  if (isActiveAndEnabled()) HierarchyChanged();
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent, and disabled canvases on the way do not count.
  for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent())
    if (const auto* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on to the top and overwrites the result at each enabled canvas, so the outermost
  // one wins. With none above, the canvas itself is returned.
  for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) root = c;
  return root;
}

Camera* Canvas::DrawingCamera() const {
  return render_mode_ == RenderMode::ScreenSpaceOverlay ? nullptr : world_camera_.get();
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::instance().PerformUpdate(); }

Material* Canvas::GetDefaultCanvasMaterial() {
  return SharedMaterial(Canvases().defaultMaterial, Shader::kDefaultName);
}

Material* Canvas::GetETC1SupportedCanvasMaterial() { return SharedMaterial(Canvases().etc1Material, "UI/DefaultETC1"); }

std::vector<Canvas*> Canvas::allCanvases() {
  std::vector<Canvas*> out;
  for (const auto& c : Canvases().canvases)
    if (c) out.push_back(c.get());
  return out;
}

void Canvas::Awake() { gameObject()->AddComponent<RectTransform>(); }

void Canvas::OnEnable() {
  Canvases().canvases.emplace_back(this);
  // Placed before the notification, so that UI reacting to it finds the rectangle already sized.
  if (isRootCanvas()) UpdateScreenPlacement();
  HierarchyChanged();
}

void Canvas::OnDisable() {
  std::erase_if(Canvases().canvases, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
  HierarchyChanged();
}

void Canvas::OnTransformParentChanged() {
  if (isActiveAndEnabled()) HierarchyChanged();
}

void Canvas::HierarchyChanged() { NotifyUIBehaviours(*transform(), &UIBehaviour::OnCanvasHierarchyChanged); }

void Canvas::UpdateScreenPlacement() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  // In world mode, or without a RectTransform, the rectangle stays as it is.
  if (rt == nullptr || render_mode_ == RenderMode::WorldSpace) return;
  const Camera* camera = DrawingCamera();
  const Rect pixels = camera ? camera->pixelRect()
                             : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // With both anchors on one point, sizeDelta is the whole size. A 1920x1080 overlay at factor 2
  // becomes 960x540 units, and the scale of 2 brings it back to full screen.
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta(pixels.size() / scale_factor_);
  if (camera == nullptr) {
    // An overlay's world is the screen, in pixels from its lower-left corner.
    rt->localRotation = Quaternion::identity();
    rt->localScale = {scale_factor_, scale_factor_, scale_factor_};
    // The pivot is central, so the position is the middle of the screen.
    rt->set_position({pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0});
    return;
  }
  const Transform* eye = camera->transform();
  // The height of the camera's view at the plane, divided by its height in pixels: orthographic
  // size 5 over 1000 pixels gives 0.01 units each. In perspective the view grows with
  // planeDistance, so the canvas fills it at any distance. The lower bound of 1 avoids dividing by
  // zero.
  const float worldPerPixel = camera->orthographic
                                  ? 2 * camera->orthographicSize / std::max(1.f, pixels.height)
                                  : 2 * planeDistance * std::tan(camera->fieldOfView * 3.14159265358979f / 360.0f) /
                                        std::max(1.f, pixels.height);
  const float s = worldPerPixel * scale_factor_;
  const Quaternion rotation = eye->rotation();
  rt->localScale = {s, s, s};
  rt->set_position(eye->position() + rotation * Vector3{0, 0, planeDistance});
  const Transform* parent = rt->parent();
  // Cancelling the parent's rotation leaves the canvas facing as the camera does, however its
  // parent is turned.
  rt->localRotation = parent ? parent->rotation().inverse() * rotation : rotation;
}

}  // namespace engine
