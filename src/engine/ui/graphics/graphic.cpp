/*
 * Keeps a graphic's mesh, material and canvas registration up to date. Setters and hierarchy
 * callbacks only mark things dirty and queue the graphic; Rebuild later does the work, building
 * the mesh in a workspace shared by the engine's graphics and handing it to the canvas renderer.
 * The cached canvas decides where the graphic is registered, so it must be left before the cache
 * changes and joined after. Raycast and the colour fades work apart from rebuilding.
 */
#include "engine/ui/graphics/graphic.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_raycast_filter.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/graphics/graphic_registry.h"
#include "engine/ui/graphics/mesh_modifier.h"
#include "engine/ui/layout/layout_rebuilder.h"

namespace engine {

namespace {

// The mesh and vertex helper every graphic of an engine builds in (one rebuild at a time).
struct GraphicWorkspace {
  explicit GraphicWorkspace(Engine&) {}
  VertexHelper vertexHelper;
  Mesh mesh{"GraphicWorkerMesh"};
};

// The contents last only until the next graphic is built, so nothing may be kept here between
// rebuilds.
GraphicWorkspace& Workspace() { return Engine::Current().Module<GraphicWorkspace>(); }

// Tags the entries of dirty_callbacks_, where the three kinds share one list.
enum CallbackKind { kLayout = 0, kVertices = 1, kMaterial = 2 };

}  // namespace

// Lets a modifier written for VertexHelper work on a mesh: the mesh is read into a helper, changed
// there and written back.
void IMeshModifier::ModifyMesh(Mesh& mesh) {
  VertexHelper vh(mesh);
  ModifyMesh(vh);
  vh.FillMesh(mesh);
}

Material* Graphic::defaultGraphicMaterial() { return Canvas::GetDefaultCanvasMaterial(); }

void Graphic::set_color(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::set_raycastTarget(bool on) {
  if (on == raycast_target_) return;
  raycast_target_ = on;
  // While inactive only the flag changes; OnEnable reads it and registers then.
  if (!IsActive()) return;
  if (on) {
    GraphicRegistry::RegisterRaycastGraphicForCanvas(canvas(), this);
  } else {
    GraphicRegistry::UnregisterRaycastGraphicForCanvas(canvas(), this);
  }
}

Material* Graphic::material() const { return material_ ? material_.get() : defaultMaterial(); }

void Graphic::set_material(Material* m) {
  if (material_.get() == m) return;
  material_ = m;
  SetMaterialDirty();
}

// Chains the modifiers on this object in component order, each getting the material the one before
// returned. The result may therefore differ from material().
Material* Graphic::materialForRendering() {
  Material* m = material();
  const auto& list = gameObject()->components();
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* modifier = ComponentCast<IMaterialModifier>(list[i].get()); modifier != nullptr && !list[i]->destroyed())
      m = modifier->GetModifiedMaterial(m);
  return m;
}

RectTransform* Graphic::rectTransform() {
  if (!rect_transform_) rect_transform_ = gameObject()->AddComponent<RectTransform>();
  return rect_transform_.get();
}

CanvasRenderer* Graphic::canvasRenderer() {
  if (!canvas_renderer_) canvas_renderer_ = gameObject()->GetOrAddComponent<CanvasRenderer>();
  return canvas_renderer_.get();
}

Canvas* Graphic::canvas() {
  // Tests a flag rather than the pointer, because having no canvas is also an answer worth
  // keeping.
  if (!canvas_cached_) CacheCanvas();
  return canvas_.get();
}

// Takes the nearest active and enabled canvas, starting at this object. A disabled one is passed
// over in favour of one further up.
void Graphic::CacheCanvas() {
  canvas_cached_ = true;
  canvas_.reset();
  for (const Transform* t = Component::transform(); t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) {
      canvas_ = c;
      return;
    }
  }
}

// Uses the stored canvas, not canvas(), which could look up a new one while the registration is
// still with the old.
void Graphic::Unregister() { GraphicRegistry::UnregisterGraphicForCanvas(canvas_.get(), this); }

void Graphic::RunCallbacks(int kind) {
  // Goes by index because an action may register another callback, and growth of the vector would
  // invalidate iterators.
  for (size_t i = 0; i < dirty_callbacks_.size(); ++i)
    if (dirty_callbacks_[i].kind == kind) {
      auto action = dirty_callbacks_[i].action;  // an action may unregister itself
      action();
    }
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
  // Nothing is lost by ignoring inactive graphics: OnEnable marks everything dirty. The same goes
  // for the two methods below.
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  RunCallbacks(kLayout);
}

void Graphic::SetVerticesDirty() {
  if (!IsActive()) return;
  // The flag tells Rebuild what to redo; the registration gets Rebuild called.
  vertices_dirty_ = true;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
  RunCallbacks(kVertices);
}

void Graphic::SetMaterialDirty() {
  if (!IsActive()) return;
  material_dirty_ = true;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
  RunCallbacks(kMaterial);
}

int Graphic::RegisterDirtyLayoutCallback(std::function<void()> action) {
  // Stores the id that is then returned: with the counter at 5 the entry gets 5, the caller gets
  // 5, and the next is 6.
  dirty_callbacks_.push_back({next_callback_id_, kLayout, std::move(action)});
  return next_callback_id_++;
}

int Graphic::RegisterDirtyVerticesCallback(std::function<void()> action) {
  dirty_callbacks_.push_back({next_callback_id_, kVertices, std::move(action)});
  return next_callback_id_++;
}

int Graphic::RegisterDirtyMaterialCallback(std::function<void()> action) {
  dirty_callbacks_.push_back({next_callback_id_, kMaterial, std::move(action)});
  return next_callback_id_++;
}

void Graphic::UnregisterDirtyCallback(int id) {
  std::erase_if(dirty_callbacks_, [id](const Callback& c) { return c.id == id; });
}

int Graphic::RegisterRebuildCallback(std::function<void(Graphic&)> action) {
  // Draws ids from the same counter as the dirty callbacks but uses a separate list, so an id must
  // go back to UnregisterRebuildCallback.
  rebuild_callbacks_.emplace_back(next_callback_id_, std::move(action));
  return next_callback_id_++;
}

void Graphic::UnregisterRebuildCallback(int id) {
  std::erase_if(rebuild_callbacks_, [id](const auto& c) { return c.first == id; });
}

void Graphic::Rebuild(CanvasUpdate update) {
  // A culled graphic keeps its dirty flags, so the work is still due at a later Rebuild.
  if (update != CanvasUpdate::PreRender || canvasRenderer()->cull) return;
  if (vertices_dirty_) {
    UpdateGeometry();
    vertices_dirty_ = false;
  }
  if (material_dirty_) {
    UpdateMaterial();
    material_dirty_ = false;
  }
  // These run even when neither flag was set, and after the mesh and material were updated.
  for (size_t i = 0; i < rebuild_callbacks_.size(); ++i) {
    auto action = rebuild_callbacks_[i].second;
    action(*this);
  }
}

void Graphic::DoMeshGeneration(VertexHelper& vh) {
  const Rect r = rectTransform()->rect();
  if (r.width >= 0 && r.height >= 0) {
    OnPopulateMesh(vh);
  } else {
    // The helper is shared and may still hold the vertices of the graphic built before, so a
    // negative size must empty it. The modifiers run either way.
    vh.Clear();
  }
  const auto& list = gameObject()->components();
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* modifier = ComponentCast<IMeshModifier>(list[i].get()); modifier != nullptr && !list[i]->destroyed())
      modifier->ModifyMesh(vh);
}

void Graphic::UpdateGeometry() {
  GraphicWorkspace& w = Workspace();
  DoMeshGeneration(w.vertexHelper);
  w.vertexHelper.FillMesh(w.mesh);
  canvasRenderer()->SetMesh(&w.mesh);
}

void Graphic::UpdateMaterial() {
  CanvasRenderer* cr = canvasRenderer();
  cr->set_materialCount(1);
  cr->SetMaterial(materialForRendering(), 0);
  cr->SetTexture(mainTexture());
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = Color32::From(color_);
  vh.Clear();
  // Corners go bottom left, top left, top right, bottom right, and the two triangles share the
  // diagonal from 0 to 2. A rectangle from (-50, -10) to (50, 10) has vertex 0 at (-50, -10) and
  // vertex 2 at (50, 10).
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0, 0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1, 0, 0});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1, 0, 0});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0, 0, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

Rect Graphic::GetPixelAdjustedRect() {
  Canvas* c = canvas();
  // Snapping to pixels applies only to pixel-perfect canvases on the screen; others keep the exact
  // rectangle.
  if (c == nullptr || !c->pixelPerfect || c->renderMode() == RenderMode::WorldSpace) return rectTransform()->rect();
  return RectTransformUtility::PixelAdjustRect(rectTransform(), c);
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) {
  Canvas* c = canvas();
  if (c == nullptr || !c->pixelPerfect || c->renderMode() == RenderMode::WorldSpace) return point;
  return RectTransformUtility::PixelAdjustPoint(point, Component::transform(), c);
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) {
  if (!isActiveAndEnabled()) return false;
  RectTransform* rt = rectTransform();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
  const Rect r = rt->rect();
  // Positive padding shrinks the area and negative padding widens it. A rectangle from x = 0 to
  // 100 with padding x = 10 and z = 20 is hit from 10 to 80.
  const Rect padded = Rect::MinMaxRect(r.xMin() + raycastPadding.x, r.yMin() + raycastPadding.y,
                                       r.xMax() - raycastPadding.z, r.yMax() - raycastPadding.w);
  if (!padded.Contains(local)) return false;
  // Set once a group that ignores its parents has agreed. Groups met after it are then skipped,
  // while masks and other filters are still asked.
  bool groupsIgnored = false;
  for (Transform* t = Component::transform(); t != nullptr; t = t->parent()) {
    // Ends the walk only after this object's components are done, so filters beside a canvas with
    // its own sorting still count.
    bool stop = false;
    for (const auto& c : t->gameObject()->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      // Components that are no Behaviour cannot be disabled, so only destruction rules them out.
      if (c->destroyed() || (b != nullptr && !b->isActiveAndEnabled())) continue;
      if (auto* canvasHere = dynamic_cast<Canvas*>(c.get()); canvasHere != nullptr && canvasHere->overrideSorting())
        stop = true;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (filter == nullptr) continue;
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (group != nullptr && groupsIgnored) continue;
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
      if (group != nullptr && group->ignoreParentGroups()) groupsIgnored = true;
    }
    if (stop) break;
  }
  return true;
}

// Fades the renderer's colour, not color_, so no mesh is rebuilt. Channels not asked for keep
// their current value: fading only alpha to 0 from (1, 1, 1, 1) aims at (1, 1, 1, 0).
void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  CanvasRenderer* cr = canvasRenderer();
  const Color from = cr->GetColor();
  if (!useRGB && !useAlpha) return;
  Color to = from;
  if (useRGB) to = {targetColor.r, targetColor.g, targetColor.b, from.a};
  if (useAlpha) to.a = targetColor.a;
  // Two fades running together would overwrite each other's colour every frame.
  if (fade_.valid()) StopCoroutine(fade_);
  // Written this way round so that a NaN duration also sets the colour at once.
  if (!(duration > 0) || !IsActive()) {
    cr->SetColor(to);
    return;
  }
  fade_ = StartCoroutine(CrossFade(from, to, duration, ignoreTimeScale));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor({0, 0, 0, alpha}, duration, ignoreTimeScale, true, false);
}

Routine Graphic::CrossFade(Color from, Color to, float duration, bool ignoreTimeScale) {
  float elapsed = 0;
  // Waits a frame before the first change. With a duration of 0.5 s and frames of 0.2 s the
  // fractions are 0.4, 0.8 and, clamped from 1.2, 1, so the fade ends exactly on `to`.
  while (elapsed < duration) {
    co_await NextFrame{};
    const Engine& e = gameObject()->engine();
    elapsed += static_cast<float>(ignoreTimeScale ? e.unscaledDeltaTime() : e.deltaTime());
    canvasRenderer()->SetColor(Color::Lerp(from, to, std::clamp(elapsed / duration, 0.f, 1.f)));
  }
}

// The update registry holds a plain pointer to this graphic, which must not outlive it.
Graphic::~Graphic() { CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this); }

void Graphic::Awake() {
  rectTransform();
  canvasRenderer();
}

void Graphic::OnEnable() {
  // The canvas must be found afresh before registering, since the hierarchy may have changed while
  // the graphic was disabled.
  CacheCanvas();
  GraphicRegistry::RegisterGraphicForCanvas(canvas_.get(), this);
  if (raycast_target_) GraphicRegistry::RegisterRaycastGraphicForCanvas(canvas_.get(), this);
  SetAllDirty();
}

void Graphic::OnDisable() {
  Unregister();
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  // Tests the member instead of calling canvasRenderer(), which would add a renderer just to clear
  // it.
  if (canvas_renderer_) canvas_renderer_->Clear();
  LayoutRebuilder::MarkLayoutForRebuild(rect_transform_.get());
}

void Graphic::OnDestroy() {
  Unregister();
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void Graphic::OnRectTransformDimensionsChange() {
  if (!IsActive()) return;
  SetVerticesDirty();
  // During a layout pass the size change comes from the layout itself; marking it dirty again
  // would ask for another pass.
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged() {
  // Must happen while the old canvas is still cached; OnTransformParentChanged then registers with
  // the new one. The layout mark here is for the parent being left.
  Unregister();
  LayoutRebuilder::MarkLayoutForRebuild(rect_transform_.get());
}

void Graphic::OnTransformParentChanged() {
  if (!IsActive()) return;
  CacheCanvas();
  GraphicRegistry::RegisterGraphicForCanvas(canvas_.get(), this);
  if (raycast_target_) GraphicRegistry::RegisterRaycastGraphicForCanvas(canvas_.get(), this);
  OnCanvasChanged();
  SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
  Canvas* before = canvas_.get();
  CacheCanvas();
  if (before == canvas_.get()) return;
  // CacheCanvas has already replaced canvas_, so Unregister() would address the new canvas; the
  // old one is passed by hand.
  GraphicRegistry::UnregisterGraphicForCanvas(before, this);
  if (IsActive()) {
    GraphicRegistry::RegisterGraphicForCanvas(canvas_.get(), this);
    if (raycast_target_) GraphicRegistry::RegisterRaycastGraphicForCanvas(canvas_.get(), this);
  }
  OnCanvasChanged();
}

// It is not known here which properties were animated, so layout, vertices and material are all
// marked.
void Graphic::OnDidApplyAnimationProperties() { SetAllDirty(); }

}  // namespace engine
