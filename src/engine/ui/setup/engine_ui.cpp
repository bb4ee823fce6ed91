/*
 * Teaches the type registry how to read the canvas UI's components from JSON documents, and sets
 * up the renderer and font assets they draw with. Each registration pairs a field name with a
 * setter, a data member or a custom reader. The templates at the top hold fields shared by several
 * component types, so one list serves each of them. Readers run later, when a document is loaded,
 * so registration has to come before the first scene. Asset fields are resolved from loaded
 * bundles while reading, whereas the canvas's camera reference waits until the document's
 * references resolve.
 */
#include "engine/ui/setup/engine_ui.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/reflection.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_renderer.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/graphics/shadow.h"
#include "engine/ui/images/image.h"
#include "engine/ui/images/raw_image.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/renderer/frame_renderer.h"
#include "engine/ui/setup/field_readers.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/fonts/font.h"
#include "engine/ui/world/mesh_renderer.h"
#include "engine/ui/world/polygon_collider_2d.h"
#include "engine/ui/world/renderer.h"

namespace engine {

namespace {

using setup::Data;
using setup::FindAsset;
using setup::Json;
using setup::Set;

// Builds a new Material on each call, so two graphics with identical JSON get separate materials
// and changing one leaves the other alone. Anything but an object, null included, gives nullptr,
// which the "material" field passes on to set_material. Missing keys fall back to defaults, but a
// present key of the wrong type makes the JSON library throw.
Material* MaterialFrom(const Json& v) {
  if (!v.is_object()) return nullptr;
  auto* m = NewAsset<Material>(v.value("name", std::string("Material")),
                               v.value("shader", std::string(Shader::kDefaultName)));
  const Json keywords = v.value("keywords", Json::array());
  // These stay named locals because items() only refers to the object it is called on; iterating
  // over the items() of a temporary would leave the loop with a dangling reference.
  const Json floats = v.value("floats", Json::object());
  const Json colors = v.value("colors", Json::object());
  for (const auto& k : keywords) m->EnableKeyword(k.get<std::string>());
  for (const auto& [name, value] : floats.items()) m->SetFloat(name, value.get<float>());
  for (const auto& [name, value] : colors.items()) m->SetColor(name, value.get<Color>());
  return m;
}

// Templated on the concrete type because each component has its own TypeBuilder<T>, while the
// setters belong to the Graphic base. "maskable" is registered only where T derives from
// MaskableGraphic; for another T the line is discarded at compile time, as its setter could not be
// called on T.
template <class T>
void GraphicFields(TypeBuilder<T>& b) {
  Set<&Graphic::set_color>(b, "color");
  Set<&Graphic::set_raycastTarget>(b, "raycastTarget");
  Data<&Graphic::raycastPadding>(b, "raycastPadding");
  b.Custom("material", [](T& t, const Json& v, RefResolver&) { t.set_material(MaterialFrom(v)); });
  if constexpr (std::is_base_of_v<MaskableGraphic, T>) Set<&MaskableGraphic::set_maskable>(b, "maskable");
}

// Every layout group gets padding and child alignment. The rest needs the
// HorizontalOrVerticalLayoutGroup base, so for a type without it, the block is dropped at compile
// time. The grid therefore registers its own "spacing" further down; a new group type outside that
// base must do the same for its extra fields.
template <class T>
void LayoutGroupFields(TypeBuilder<T>& b) {
  Set<&LayoutGroup::set_padding>(b, "padding");
  Set<&LayoutGroup::set_childAlignment>(b, "childAlignment");
  if constexpr (std::is_base_of_v<HorizontalOrVerticalLayoutGroup, T>) {
    using G = HorizontalOrVerticalLayoutGroup;
    Set<&G::set_spacing>(b, "spacing");
    Set<&G::set_childForceExpandWidth>(b, "childForceExpandWidth");
    Set<&G::set_childForceExpandHeight>(b, "childForceExpandHeight");
    Set<&G::set_childControlWidth>(b, "childControlWidth");
    Set<&G::set_childControlHeight>(b, "childControlHeight");
    Set<&G::set_childScaleWidth>(b, "childScaleWidth");
    Set<&G::set_childScaleHeight>(b, "childScaleHeight");
    Set<&G::set_reverseArrangement>(b, "reverseArrangement");
  }
}

// Used for both Shadow and Outline. The setters are Shadow's, so T has to be Shadow or derive from
// it.
template <class T>
void ShadowFields(TypeBuilder<T>& b) {
  Set<&Shadow::set_effectColor>(b, "effectColor");
  Set<&Shadow::set_effectDistance>(b, "effectDistance");
  Set<&Shadow::set_useGraphicAlpha>(b, "useGraphicAlpha");
}

}  // namespace

// The static's initialiser does the work, so it runs on the first call and later calls return at
// once. The language makes concurrent first calls wait for it to finish. Should a registration
// throw, the static stays uninitialised and the next call starts again from the first type.
void RegisterEngineUITypes() {
  static const bool once = [] {
    // The builder is kept in a variable because Set and Data take it by non-const reference and
    // return nothing, so they cannot be chained like Field and Property.
    auto rect = TypeRegistry::Register<RectTransform>("RectTransform");
    Set<&RectTransform::set_anchorMin>(rect, "anchorMin");
    Set<&RectTransform::set_anchorMax>(rect, "anchorMax");
    Set<&RectTransform::set_anchoredPosition>(rect, "anchoredPosition");
    Set<&RectTransform::set_pivot>(rect, "pivot");
    Set<&RectTransform::set_sizeDelta>(rect, "sizeDelta");

    auto canvas = TypeRegistry::Register<Canvas>("Canvas");
    Set<&Canvas::set_renderMode>(canvas, "renderMode");
    // The camera may belong to an object that has not been read yet, so the lookup is deferred.
    // The lambda copies the id, since `v` is only at hand during this call, and holds the canvas
    // through a Ref that it tests before use. A value that is not an object or has no "ref" leaves
    // worldCamera as it was.
    canvas.Custom("worldCamera", [](Canvas& c, const Json& v, RefResolver& refs) {
      if (!v.is_object() || !v.contains("ref")) return;
      Ref<Canvas> owner(&c);
      const std::string id = v.at("ref").get<std::string>();
      refs.Defer([owner, id](const RefResolver& r) {
        // A canvas that is gone by now, or an id that leads to no Camera, skips the setter, so the
        // previous worldCamera stays.
        if (Camera* cam = owner ? detail::LookupRef<Camera>(r, id, *owner.get()) : nullptr) owner->set_worldCamera(cam);
      });
    });
    // Data assigns the member directly and no setter runs, unlike the Set lines around it. If one
    // of these members gains a setter with side effects, its line has to change to Set.
    Data<&Canvas::planeDistance>(canvas, "planeDistance");
    Set<&Canvas::set_scaleFactor>(canvas, "scaleFactor");
    Data<&Canvas::referencePixelsPerUnit>(canvas, "referencePixelsPerUnit");
    Set<&Canvas::set_sortingOrder>(canvas, "sortingOrder");
    Set<&Canvas::set_overrideSorting>(canvas, "overrideSorting");
    Data<&Canvas::additionalShaderChannels>(canvas, "additionalShaderChannels");
    Data<&Canvas::pixelPerfect>(canvas, "pixelPerfect");

    TypeRegistry::Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
    TypeRegistry::Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::set_alpha)
        .Property("interactable", &CanvasGroup::set_interactable)
        .Property("blocksRaycasts", &CanvasGroup::set_blocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::set_ignoreParentGroups);
    TypeRegistry::Register<CanvasRenderer>("CanvasRenderer")
        .Field("cullTransparentMesh", &CanvasRenderer::cullTransparentMesh);
    TypeRegistry::Register<Camera>("Camera")
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);

    auto image = TypeRegistry::Register<Image>("Image");
    GraphicFields(image);
    // The document holds a path while the setter wants a Sprite, hence a custom reader. FindAsset
    // returns nullptr for a value that is not a string, an empty path or a path no bundle holds,
    // and set_sprite is still called with it, so null in a document clears the sprite. The bundle
    // must be loaded before the document is read, as the lookup is not repeated.
    image.Custom("sprite", [](Image& i, const Json& v, RefResolver&) { i.set_sprite(FindAsset<Sprite>(v)); })
        .Property("type", &Image::set_type)
        .Property("preserveAspect", &Image::set_preserveAspect)
        .Property("fillCenter", &Image::set_fillCenter)
        .Property("fillMethod", &Image::set_fillMethod)
        .Property("fillAmount", &Image::set_fillAmount)
        .Property("fillClockwise", &Image::set_fillClockwise)
        .Property("fillOrigin", &Image::set_fillOrigin)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
        .Property("pixelsPerUnitMultiplier", &Image::set_pixelsPerUnitMultiplier);
    auto raw = TypeRegistry::Register<RawImage>("RawImage");
    GraphicFields(raw);
    raw.Custom("texture", [](RawImage& r, const Json& v, RefResolver&) { r.set_texture(FindAsset<Texture2D>(v)); })
        .Property("uvRect", &RawImage::set_uvRect);
    // "text" and "font" treat bad values differently: get<std::string>() throws on null or a
    // number, whereas FindAsset turns either into a null font.
    auto text = TypeRegistry::Register<Text>("Text");
    GraphicFields(text);
    // A font no loaded bundle holds is logged; the text then draws in the default font.
    text.Custom("text", [](Text& t, const Json& v, RefResolver&) { t.set_text(v.get<std::string>()); })
        .Custom("font", [](Text& t, const Json& v, RefResolver&) { t.set_font(FindAsset<Font>(v)); })
        .Property("fontSize", &Text::set_fontSize)
        .Property("fontStyle", &Text::set_fontStyle)
        .Property("lineSpacing", &Text::set_lineSpacing)
        .Property("alignment", &Text::set_alignment)
        .Property("alignByGeometry", &Text::set_alignByGeometry)
        .Property("horizontalOverflow", &Text::set_horizontalOverflow)
        .Property("verticalOverflow", &Text::set_verticalOverflow)
        .Property("resizeTextForBestFit", &Text::set_resizeTextForBestFit)
        .Property("resizeTextMinSize", &Text::set_resizeTextMinSize)
        .Property("resizeTextMaxSize", &Text::set_resizeTextMaxSize)
        .Property("supportRichText", &Text::set_supportRichText);
    // Outline needs its own registration although it shares Shadow's fields, because a builder
    // serves one concrete type under one name.
    auto shadow = TypeRegistry::Register<Shadow>("Shadow");
    ShadowFields(shadow);
    auto outline = TypeRegistry::Register<Outline>("Outline");
    ShadowFields(outline);

    TypeRegistry::Register<Mask>("Mask").Property("showMaskGraphic", &Mask::set_showMaskGraphic);
    TypeRegistry::Register<RectMask2D>("RectMask2D")
        .Property("padding", &RectMask2D::set_padding)
        .Property("softness", &RectMask2D::set_softness);

    TypeRegistry::Register<LayoutElement>("LayoutElement")
        .Property("ignoreLayout", &LayoutElement::set_ignoreLayout)
        .Property("minWidth", &LayoutElement::set_minWidth)
        .Property("minHeight", &LayoutElement::set_minHeight)
        .Property("preferredWidth", &LayoutElement::set_preferredWidth)
        .Property("preferredHeight", &LayoutElement::set_preferredHeight)
        .Property("flexibleWidth", &LayoutElement::set_flexibleWidth)
        .Property("flexibleHeight", &LayoutElement::set_flexibleHeight)
        .Property("layoutPriority", &LayoutElement::set_layoutPriority);
    auto horizontal = TypeRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    LayoutGroupFields(horizontal);
    auto vertical = TypeRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    LayoutGroupFields(vertical);
    // The shared helper adds only padding and alignment here; the grid's own setters, "spacing"
    // among them, follow.
    auto grid = TypeRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    LayoutGroupFields(grid);
    grid.Property("startCorner", &GridLayoutGroup::set_startCorner)
        .Property("startAxis", &GridLayoutGroup::set_startAxis)
        .Property("cellSize", &GridLayoutGroup::set_cellSize)
        .Property("spacing", &GridLayoutGroup::set_spacing)
        .Property("constraint", &GridLayoutGroup::set_constraint)
        .Property("constraintCount", &GridLayoutGroup::set_constraintCount);
    TypeRegistry::Register<ContentSizeFitter>("ContentSizeFitter")
        .Property("horizontalFit", &ContentSizeFitter::set_horizontalFit)
        .Property("verticalFit", &ContentSizeFitter::set_verticalFit);

    auto sprite = TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    sprite.Custom("sprite", [](SpriteRenderer& r, const Json& v, RefResolver&) { r.set_sprite(FindAsset<Sprite>(v)); })
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    // sortingOrder is declared in the Renderer base, and Data accepts a pointer to a base's
    // member. The mesh renderer below reads it the same way.
    Data<&Renderer::sortingOrder>(sprite, "sortingOrder");
    // Registered by name without any fields, so a document can carry the component but this
    // registration reads nothing into it.
    TypeRegistry::Register<MeshFilter>("MeshFilter");
    auto meshRenderer = TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    Data<&Renderer::sortingOrder>(meshRenderer, "sortingOrder");
    // "points" takes one flat list of vectors, "paths" a list of such lists.
    TypeRegistry::Register<PolygonCollider2D>("PolygonCollider2D")
        .Field("offset", &PolygonCollider2D::offset)
        .Custom("points",
                [](PolygonCollider2D& p, const Json& v, RefResolver&) { p.set_points(v.get<std::vector<Vector2>>()); })
        .Custom("paths", [](PolygonCollider2D& p, const Json& v, RefResolver&) {
          // The count is set first so that every index handed to SetPath lies below it. Two
          // outlines in the array give a count of 2, then SetPath(0) and SetPath(1); an empty
          // array sets the count to 0 and no path is written.
          p.set_pathCount(static_cast<int>(v.size()));
          for (size_t i = 0; i < v.size(); ++i) p.SetPath(static_cast<int>(i), v[i].get<std::vector<Vector2>>());
        });
    // Called inside the initialiser so that these types are also registered just once, together
    // with the ones above.
    RegisterEventSystemAndControlTypes();
    return true;
  }();
  (void)once;
}

// Must run before any document with these components is read. The font kind can follow the types
// because FindAsset<Font> runs when a "font" field is read, not when Text is registered.
void SetUpEngineUI() {
  RegisterEngineUITypes();
  RegisterFontAssetKind();
  InstallSoftwareRenderer();
}

}  // namespace engine
