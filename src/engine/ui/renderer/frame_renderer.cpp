/*
 * Draws a frame in two passes, cameras first and overlay canvases on top. Both collect Drawables,
 * sort them and hand them to a MeshDrawer; a canvas is walked as a tree that carries group alpha
 * down. The canvas registry is brought up to date before anything is collected. A camera without
 * image effects draws straight into its target, one with effects goes through temporary textures.
 * Cameras drawing to the screen and the overlay pass share one stencil buffer.
 */
#include "engine/ui/renderer/frame_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/assets/screen_frame.h"
#include "engine/core/component_cast.h"
#include "engine/core/engine.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_renderer.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/renderer/mesh_drawer.h"
#include "engine/ui/world/mesh_renderer.h"
#include "engine/ui/world/renderer.h"

namespace engine {

namespace {

using render::Target;

// What one camera or the overlay pass draws, in order.
struct Drawable {
  int order;
  int sequence;  // ties keep the order found
  Canvas* canvas = nullptr;
  Renderer* renderer = nullptr;  // a sprite or mesh renderer
};

bool Enabled(const Behaviour* b) { return b != nullptr && b->isActiveAndEnabled(); }

// The screen of the frame being drawn, with a stencil of its own.
struct ScreenStencil {
  explicit ScreenStencil(Engine&) {}
  std::vector<uint8_t> stencil;
};

Target TargetOf(uint8_t* rgba, uint8_t* stencil, int width, int height) {
  return Target{rgba, stencil, width, height, 0, 0, width, height};
}

// The nested canvases below `canvas` that sort on their own, in hierarchy order.
void CollectOverriding(Transform& t, const Canvas& canvas, std::vector<Canvas*>& out) {
  for (Transform* child : t.children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    // The walk goes on below a canvas it has found, so overriding canvases nested in one another
    // land in one flat list. DrawCanvasNode stops at each of them, which keeps their graphics from
    // being drawn twice.
    if (auto* c = FindComponent<Canvas>(*child->gameObject()); Enabled(c) && c->overrideSorting()) out.push_back(c);
    CollectOverriding(*child, canvas, out);
  }
}

// Nested canvases compete with everything in the list, not just with their root. They take later
// sequence numbers, so one with the root's sorting order draws over the root.
void AddCanvasWithNested(Canvas* root, std::vector<Drawable>& list, int& sequence) {
  list.push_back({root->sortingOrder(), sequence++, root, nullptr});
  std::vector<Canvas*> nested;
  CollectOverriding(*root->transform(), *root, nested);
  for (Canvas* c : nested) list.push_back({c->sortingOrder(), sequence++, c, nullptr});
}

void SortDrawables(std::vector<Drawable>& list) {
  std::sort(list.begin(), list.end(), [](const Drawable& a, const Drawable& b) {
    // std::sort is not stable; the sequence decides between equal orders and keeps them from
    // swapping.
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

// Draws one canvas's subtree: graphics in hierarchy order, group alpha carried down, stencil
// pop draws after a mask's children.
void DrawCanvasNode(render::MeshDrawer& drawer, const Canvas& canvas, Transform& t, float groupAlpha) {
  GameObject* go = t.gameObject();
  if (!go->activeInHierarchy()) return;
  // The canvas being drawn may itself override sorting, so it is exempt here; without that its
  // walk would end at once.
  if (&t != canvas.transform()) {
    if (const auto* c = FindComponent<Canvas>(*go); Enabled(c) && c->overrideSorting()) return;
  }
  float alpha = groupAlpha;
  // With 0.5 from above, a group of 0.8 passes on 0.4, or 0.8 if it ignores its parents. A
  // disabled group changes nothing.
  if (const auto* g = FindComponent<CanvasGroup>(*go); Enabled(g))
    alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
  const CanvasRenderer* cr = FindComponent<CanvasRenderer>(*go);
  if (cr != nullptr) drawer.DrawCanvasRenderer(*cr, t, alpha, false);
  for (size_t i = 0; i < t.children().size(); ++i) DrawCanvasNode(drawer, canvas, *t.children()[i], alpha);
  if (cr != nullptr && cr->hasPopInstruction) drawer.DrawCanvasRenderer(*cr, t, alpha, true);
}

void DrawCanvas(render::MeshDrawer& drawer, Canvas& canvas) {
  // Alpha of the groups above the canvas (a nested one inherits them).
  const Transform* parent = canvas.transform()->parent();
  // Starts at the parent, since DrawCanvasNode applies the canvas's own group; starting at the
  // canvas would count that one twice.
  const float inherited = parent ? CanvasGroup::CombinedAlpha(parent) : 1.f;
  drawer.BeginCanvas(canvas);
  DrawCanvasNode(drawer, canvas, *canvas.transform(), inherited);
}

void DrawList(render::MeshDrawer& drawer, std::vector<Drawable>& list) {
  SortDrawables(list);
  for (const Drawable& d : list) {
    if (d.canvas != nullptr) DrawCanvas(drawer, *d.canvas);
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(d.renderer)) drawer.DrawSprite(*sprite);
    if (auto* mesh = dynamic_cast<MeshRenderer*>(d.renderer)) drawer.DrawMeshRenderer(*mesh);
  }
}

void RenderCameraInto(Camera& camera, const Target& target, const Matrix4x4& worldToPixels) {
  render::MeshDrawer drawer(target, worldToPixels);
  if (camera.clearFlags == Camera::ClearFlags::SolidColor || camera.clearFlags == Camera::ClearFlags::Skybox) {
    const Color c = camera.backgroundColor;
    render::Clear(target, {c.r, c.g, c.b, c.a});
  }
  std::vector<Drawable> list;
  int sequence = 0;
  for (Renderer* r : Renderer::allRenderers())
    if (camera.DrawsLayer(r->gameObject()->layer)) list.push_back({r->sortingOrder, sequence++, nullptr, r});
  for (Canvas* c : Canvas::allCanvases()) {
    if (!c->isRootCanvas()) continue;
    // A camera canvas is tied to its one camera and skips the layer check; a world canvas is drawn
    // by each camera that draws its layer.
    const bool mine = c->renderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera() == &camera;
    const bool world = c->renderMode() == RenderMode::WorldSpace && camera.DrawsLayer(c->gameObject()->layer);
    if (mine || world) AddCanvasWithNested(c, list, sequence);
  }
  DrawList(drawer, list);
}

// The camera's image effects on its object, in component order.
std::vector<IImageEffect*> EffectsOf(const Camera& camera) {
  std::vector<IImageEffect*> effects;
  for (const auto& c : camera.gameObject()->components()) {
    auto* effect = dynamic_cast<IImageEffect*>(c.get());
    if (effect != nullptr && !c->destroyed() && Enabled(dynamic_cast<Behaviour*>(c.get()))) effects.push_back(effect);
  }
  return effects;
}

// Maps -1..1 to the viewport's pixels, with y upwards: for x 100 and width 200, -1 gives 100, 0
// gives 200 and 1 gives 300.
Matrix4x4 ViewportMatrix(const Rect& viewport) {
  Matrix4x4 m;
  m.m[0][0] = viewport.width * 0.5f;
  m.m[0][3] = viewport.x + viewport.width * 0.5f;
  m.m[1][1] = viewport.height * 0.5f;
  m.m[1][3] = viewport.y + viewport.height * 0.5f;
  return m;
}

// Here y counts from the bottom, while memory holds the top row first: at height 10, y 0 reads row
// 9. Pixels outside the target are skipped, so a viewport may hang over its edge.
void CopyInto(const RenderTexture& from, const Target& to, int atX, int atY) {
  for (int y = 0; y < from.height(); ++y) {
    const int ty = atY + y;
    if (ty < 0 || ty >= to.height) continue;
    const uint8_t* src =
        from.rgba() + static_cast<size_t>(from.height() - 1 - y) * static_cast<size_t>(from.width()) * 4;
    uint8_t* dst = to.rgba + static_cast<size_t>(to.height - 1 - ty) * static_cast<size_t>(to.width) * 4;
    for (int x = 0; x < from.width(); ++x) {
      const int tx = atX + x;
      if (tx >= 0 && tx < to.width) std::copy(src + x * 4, src + x * 4 + 4, dst + tx * 4);
    }
  }
}

void RenderCamera(Camera& camera, const Target& screen) {
  RenderTexture* targetTexture = camera.targetTexture();
  Target target = targetTexture ? TargetOf(targetTexture->pixels().data(), targetTexture->stencil().data(),
                                           targetTexture->width(), targetTexture->height())
                                : screen;
  if (target.rgba == nullptr) return;
  const Rect viewport = camera.pixelRect();
  if (viewport.width <= 0 || viewport.height <= 0) return;
  const Matrix4x4 view = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const std::vector<IImageEffect*> effects = EffectsOf(camera);
  if (effects.empty()) {
    // The cast drops fractions: a viewport from 10.6 to 50.9 gets the limits 10 and 50, while the
    // matrix keeps the exact values.
    target.x0 = static_cast<int>(viewport.x);
    target.y0 = static_cast<int>(viewport.y);
    target.x1 = static_cast<int>(viewport.xMax());
    target.y1 = static_cast<int>(viewport.yMax());
    RenderCameraInto(camera, target, ViewportMatrix(viewport) * view);
    return;
  }
  // With image effects the camera draws into a picture of its own, which the effects pass on
  // from one to the next; the last result lands in the viewport.
  const int w = static_cast<int>(viewport.width), h = static_cast<int>(viewport.height);
  RenderTexture* picture = RenderTexture::GetTemporary(w, h);
  if (picture == nullptr) return;
  // The picture is only as large as the viewport, so its mapping starts at 0, 0; the offset comes
  // back in CopyInto.
  RenderCameraInto(camera, TargetOf(picture->pixels().data(), picture->stencil().data(), w, h),
                   ViewportMatrix({0, 0, viewport.width, viewport.height}) * view);
  for (IImageEffect* effect : effects) {
    RenderTexture* next = RenderTexture::GetTemporary(w, h);
    // Without another texture the remaining effects are skipped, and the last finished picture is
    // still shown.
    if (next == nullptr) break;
    effect->OnRenderImage(picture, next);
    // Released only after the effect has read it. One picture is held after each pass, and the
    // release after the copy gives back the last.
    RenderTexture::ReleaseTemporary(picture);
    picture = next;
  }
  CopyInto(*picture, target, static_cast<int>(viewport.x), static_cast<int>(viewport.y));
  RenderTexture::ReleaseTemporary(picture);
}

}  // namespace

void RenderFrame(Texture2D& screen) {
  Engine& engine = Engine::Current();
  // What changed since the last rebuild shows in this frame.
  CanvasUpdateRegistry::instance().PerformUpdate();
  auto& scratch = engine.Module<ScreenStencil>().stencil;
  scratch.assign(static_cast<size_t>(screen.width()) * static_cast<size_t>(screen.height()), 0);
  const Target target = TargetOf(screen.pixels().data(), scratch.data(), screen.width(), screen.height());
  if (target.rgba == nullptr) return;
  for (Camera* camera : Camera::allCameras()) RenderCamera(*camera, target);

  std::vector<Drawable> overlays;
  int sequence = 0;
  // A canvas in camera mode also lands here when DrawingCamera gives null.
  for (Canvas* c : Canvas::allCanvases())
    if (c->isRootCanvas() && c->DrawingCamera() == nullptr && c->renderMode() != RenderMode::WorldSpace)
      AddCanvasWithNested(c, overlays, sequence);
  // Cameras drawing to the screen may have left values behind, which overlay masks would otherwise
  // test against.
  std::fill(scratch.begin(), scratch.end(), uint8_t{0});
  // The identity makes one world unit of an overlay canvas one pixel.
  render::MeshDrawer drawer(target, Matrix4x4::identity());
  DrawList(drawer, overlays);
}

void InstallSoftwareRenderer() { SetFrameRenderer(&RenderFrame); }

}  // namespace engine
