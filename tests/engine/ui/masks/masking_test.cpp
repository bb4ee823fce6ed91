/*
 * Builds small trees of images under rectangle masks and stencil masks, runs a frame, and reads
 * from each canvas renderer what the masking left there: clip rectangle, cull flag, materials and
 * pop materials. Rectangle masks work by geometry, stencil masks by swapping in material variants
 * that are shared and counted. Changes to a mask or a child show up after the next frame, so the
 * tests run one before each new round of checks.
 */
#include <vector>

#include "engine/ui/images/image.h"
#include "engine/ui/masks/clipping.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/masks/mask_utilities.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/masks/stencil_material.h"
#include "engine/ui/ui_test.h"

namespace {

using engine::Image;
using engine::Material;
using engine::RectMask2D;

class MaskingTest : public uitest::UITest {
 protected:
  // The base fixture is constructed first, so the canvas can be made here and is ready when a test
  // body starts.
  MaskingTest() : canvas(MakeCanvas(200, 200)) {}
  engine::Canvas* canvas;
};

TEST_F(MaskingTest, ARectMaskClipsWhatOverlapsItAndCullsWhatLiesOutside) {
  auto* viewport = Make<RectMask2D>("Viewport", canvas->transform(), {100, 50});
  auto* inside = Make<Image>("Inside", viewport->transform(), {40, 40});
  auto* outside = Make<Image>("Outside", viewport->transform(), {40, 40});
  // At y 200 the image spans 180 to 220, well above the mask's top edge at 25.
  outside->rectTransform()->set_anchoredPosition({0, 200});
  std::vector<bool> events;
  // Added before the first frame, so the listener also hears the first change. The list then shows
  // that it fires on a change and not in each frame.
  outside->onCullStateChanged().AddListener([&events](bool culled) { events.push_back(culled); });
  Frames(1);
  // Culled children are counted too, since they stay registered with the mask.
  EXPECT_EQ(viewport->clippableCount(), 2);
  EXPECT_TRUE(inside->canvasRenderer()->hasRectClipping());
  EXPECT_RECT_NEAR(inside->canvasRenderer()->clipRect(), -50, -25, 100, 50);  // root canvas space
  EXPECT_FALSE(inside->canvasRenderer()->cull);
  EXPECT_TRUE(outside->canvasRenderer()->cull);
  EXPECT_EQ(events, std::vector<bool>{true});

  // Scrolling it into view: re-culled the next frame, and its skipped rebuild happens.
  outside->set_color({1, 0, 0, 1});
  // Now the image spans -10 to 30. It still sticks out above 25, but a partial overlap is enough
  // to be drawn.
  outside->rectTransform()->set_anchoredPosition({0, 10});
  Frames(1);
  EXPECT_FALSE(outside->canvasRenderer()->cull);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  ASSERT_NE(outside->canvasRenderer()->mesh(), nullptr);
  // The colour was changed while the image was culled, so red vertices prove that the delayed
  // rebuild was made up for.
  EXPECT_EQ(outside->canvasRenderer()->mesh()->colors32[0], (engine::Color32{255, 0, 0, 255}));

  // Padding shrinks the clip; disabling the mask lets go of every clippable.
  viewport->set_padding({10, 0, 10, 0});
  Frames(1);
  // The left edge moves in by 10 to -40 and the width loses 10 on both sides; the height has no
  // padding and stays 50.
  EXPECT_RECT_NEAR(inside->canvasRenderer()->clipRect(), -40, -25, 80, 50);
  viewport->set_enabled(false);
  Frames(1);
  EXPECT_FALSE(inside->canvasRenderer()->hasRectClipping());
  EXPECT_EQ(viewport->clippableCount(), 0);
}

TEST_F(MaskingTest, NestedRectMasksClipToTheirOverlap) {
  auto* outer = Make<RectMask2D>("Outer", canvas->transform(), {100, 100});
  auto* inner = Make<RectMask2D>("Inner", outer->transform(), {100, 40});
  inner->rectTransform()->set_anchoredPosition({50, 0});
  auto* child = Make<Image>("Child", inner->transform(), {10, 10});
  Frames(1);
  // The inner mask spans 0 to 100 across and the outer one -50 to 50, which leaves 0 to 50. In
  // height the inner -20 to 20 is the smaller range.
  EXPECT_RECT_NEAR(child->canvasRenderer()->clipRect(), 0, -20, 50, 40);
  std::vector<RectMask2D*> masks;
  engine::MaskUtilities::GetRectMasksForClip(inner, masks);
  // The list runs from the nearest mask outwards and includes the one it was asked for.
  ASSERT_EQ(masks.size(), 2u);
  EXPECT_EQ(masks[0], inner);
  // The inner mask now spans 150 to 250 and the outer one ends at 50.
  inner->rectTransform()->set_anchoredPosition({200, 0});  // no overlap left: nothing shows
  Frames(1);
  // Starts as true so that the false below can only come from the call.
  bool valid = true;
  engine::Clipping::FindCullAndClipWorldRect(masks, valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(child->canvasRenderer()->cull);
}

TEST_F(MaskingTest, StencilMasksGiveTheirChildrenSharedStencilMaterials) {
  auto* maskImage = Make<Image>("Mask", canvas->transform(), {100, 100});
  auto* mask = maskImage->gameObject()->AddComponent<engine::Mask>();
  auto* a = Make<Image>("A", maskImage->transform(), {10, 10});
  auto* b = Make<Image>("B", maskImage->transform(), {10, 10});
  auto* innerImage = Make<Image>("InnerMask", maskImage->transform(), {50, 50});
  innerImage->gameObject()->AddComponent<engine::Mask>();
  auto* deep = Make<Image>("Deep", innerImage->transform(), {10, 10});
  Frames(1);

  const Material* base = engine::Graphic::defaultGraphicMaterial();
  const Material* am = a->canvasRenderer()->GetMaterial(0);
  EXPECT_NE(am, base);
  EXPECT_EQ(am, b->canvasRenderer()->GetMaterial(0));  // one variant for both
  // Each level of masking adds a bit: one mask gives the value 1, two give 1 + 2 = 3. A child is
  // drawn only where the bits of the masks above it are set.
  EXPECT_EQ(am->GetInt("_Stencil"), 1);
  EXPECT_EQ(am->GetInt("_StencilComp"), static_cast<int>(engine::CompareFunction::Equal));
  EXPECT_EQ(am->GetInt("_StencilReadMask"), 1);
  EXPECT_EQ(am->shaderName(), "UI/Default");
  EXPECT_EQ(deep->canvasRenderer()->GetMaterial(0)->GetInt("_Stencil"), 3);
  // This is the depth, the number of masks above, and not the bit pattern 3 that the material
  // tests against.
  EXPECT_EQ(deep->stencilValue(), 2);

  // The mask's own graphic writes its bit, draws its children, then clears the bit again.
  const Material* writes = maskImage->canvasRenderer()->GetMaterial(0);
  EXPECT_EQ(writes->GetInt("_StencilOp"), static_cast<int>(engine::StencilOp::Replace));
  EXPECT_EQ(writes->GetInt("_ColorMask"), engine::kColorWriteAll);
  // Guards the access to pop material 0 below.
  ASSERT_EQ(maskImage->canvasRenderer()->popMaterialCount(), 1);
  EXPECT_EQ(maskImage->canvasRenderer()->GetPopMaterial(0)->GetInt("_StencilOp"),
            static_cast<int>(engine::StencilOp::Zero));
  const Material* innerWrites = innerImage->canvasRenderer()->GetMaterial(0);
  EXPECT_EQ(innerWrites->GetInt("_Stencil"), 3);
  // The inner mask compares only the bit of the outer one, through read mask 1, while its
  // reference 3 holds both bits, ready to be written for its children.
  EXPECT_EQ(innerWrites->GetInt("_StencilReadMask"), 1);

  mask->set_showMaskGraphic(false);
  Frames(1);
  // A colour mask of 0 keeps the graphic invisible, while the mask itself remains in force.
  EXPECT_EQ(maskImage->canvasRenderer()->GetMaterial(0)->GetInt("_ColorMask"), 0);

  // Without the mask everything draws with its own material again.
  mask->set_enabled(false);
  Frames(1);
  EXPECT_EQ(a->canvasRenderer()->GetMaterial(0), base);
  EXPECT_EQ(maskImage->canvasRenderer()->popMaterialCount(), 0);
  // The inner mask is now the outermost, so the depth of this image falls from 2 to 1 and its
  // value from 3 to 1.
  EXPECT_EQ(deep->canvasRenderer()->GetMaterial(0)->GetInt("_Stencil"), 1);
}

TEST_F(MaskingTest, ChildrenOfASortingCanvasAreNotMaskedFromAbove) {
  auto* maskImage = Make<Image>("Mask", canvas->transform(), {100, 100});
  maskImage->gameObject()->AddComponent<engine::Mask>();
  // Both kinds of mask sit on one object, so a single child shows that neither reaches past the
  // popup.
  maskImage->gameObject()->AddComponent<RectMask2D>();
  engine::RectTransform* popup = MakeRect("Popup", maskImage->transform());
  // A canvas that overrides sorting ends the search for masks above it, so a popup can extend
  // beyond the masked area it belongs to.
  popup->gameObject()->AddComponent<engine::Canvas>()->set_overrideSorting(true);
  auto* child = Make<Image>("Child", popup, {10, 10});
  Frames(1);
  EXPECT_EQ(child->canvasRenderer()->GetMaterial(0), engine::Graphic::defaultGraphicMaterial());
  EXPECT_FALSE(child->canvasRenderer()->hasRectClipping());
  EXPECT_EQ(child->canvas(), popup->gameObject()->GetComponent<engine::Canvas>());
}

TEST_F(MaskingTest, StencilVariantsAreCountedAndDestroyedWithTheirLastUse) {
  auto* base = engine::Graphic::defaultGraphicMaterial();
  Material* first = engine::StencilMaterial::Add(base, 1, engine::StencilOp::Keep, engine::CompareFunction::Equal,
                                                 engine::kColorWriteAll, 1, 0);
  // The same arguments return the same variant and count a second use, so two Remove calls are
  // needed.
  Material* again = engine::StencilMaterial::Add(base, 1, engine::StencilOp::Keep, engine::CompareFunction::Equal,
                                                 engine::kColorWriteAll, 1, 0);
  EXPECT_EQ(first, again);
  // The reference does not keep the material alive; it turns false on destruction, which makes the
  // moment of the last removal visible.
  engine::Ref<Material> held(first);
  engine::StencilMaterial::Remove(first);
  EXPECT_TRUE(held);
  engine::StencilMaterial::Remove(first);
  EXPECT_FALSE(held);
  // Without a base material there is nothing to derive a variant from, and the result is null.
  EXPECT_EQ(engine::StencilMaterial::Add(nullptr, 1, engine::StencilOp::Keep, engine::CompareFunction::Equal, 15),
            nullptr);
}

}  // namespace
