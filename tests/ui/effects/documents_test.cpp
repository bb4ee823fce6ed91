// The effects come from scene documents with their settings.
#include <gtest/gtest.h>

#include "effects_test.h"
#include "ui/effects/register_types.h"
#include "ui/effects/ui_blur_effect.h"
#include "ui/effects/ui_effect.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/effects/ui_mask_image.h"
#include "ui/effects/ui_multi_mask_image.h"
#include "ui/effects/ui_non_rectangular_image.h"
#include "ui/effects/ui_text_outline.h"

namespace effectstest {
namespace {

class DocumentsTest : public EffectsTest {
 protected:
  // Scene documents name components by strings such as "UIEffectGroup", so the types are
  // registered in the constructor, before a test body loads a scene.
  DocumentsTest() { qv::RegisterUIEffectTypes(); }
};

TEST_F(DocumentsTest, AButtonTemplateCarriesItsEffectsAndTheirSettings) {
  // Button has a UIEffectGroup and a UIEffect on the same object, and only the group asks for
  // grey. Label, below Button, stacks a gradient and an outline on one text, so its mesh has to
  // show the work of both.
  const char* scene = R"({"objects": [
    {"id": "c", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
    {"id": "b", "name": "Button", "parent": "c", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [20, 10]}},
      {"type": "Image"},
      {"type": "UIEffectGroup", "fields": {"_enableGrey": true, "_glowFactor": 2, "_syncAllChildGlowFactor": true}},
      {"type": "UIEffect", "fields": {"_glow": 1.5}},
      {"type": "QuorvanUI.UIColorBlend", "fields": {"_blendMode": 0, "_color": [1, 0, 0, 1]}}]},
    {"id": "t", "name": "Label", "parent": "b", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [60, 20]}},
      {"type": "Text", "fields": {"text": "Go"}},
      {"type": "QuorvanUI.UIColorGradient", "fields": {"_meshType": 1, "_direction": 0,
                                                       "_colorTop": [1, 1, 0, 1], "_colorBottom": [0, 0, 1, 1]}},
      {"type": "UITextOutLine", "fields": {"outlineColor": [0, 0, 0, 0.5], "outlineWidth": 2}}]},
    {"id": "m", "name": "Camera", "components": [{"type": "Camera"},
      {"type": "UIBlurEffect", "fields": {"iterations": 1, "blurSpread": 0.25, "blurShader": "Hidden/CameraBlur"}}]}
  ]})";
  engine().SetBuildScenes({{"Designed", ""}});
  engine().LoadSceneFromJson("Designed", scene, engine::LoadSceneMode::Additive);
  Frames(1);

  auto* image = engine().FindByName("Button")->GetComponent<engine::Image>();
  auto* effect = image->GetComponent<qv::UIEffect>();
  // The effect keeps its own glow of 1.5 although a group drives it; the group's factor of 2 goes
  // to the material instead.
  EXPECT_FLOAT_EQ(effect->glow(), 1.5f);
  EXPECT_TRUE(effect->drivenByGroup());
  engine::Material* m = image->materialForRendering();
  // The one keyword comes from the group's _enableGrey, as UIEffect sets no flag in the document.
  // Glow is off, yet _GlowFactor is still written, and with _syncAllChildGlowFactor on it is the
  // group's 2 and not the default 1.3.
  EXPECT_EQ(m->shaderKeywords(), std::vector<std::string>{"UI_GREY"});
  EXPECT_FLOAT_EQ(m->GetFloat("_GlowFactor"), 2.f);
  // Image has no colour in the document, so the red has to come from UIColorBlend.
  EXPECT_EQ(MeshOf(*image).colors32[0], (engine::Color32{255, 0, 0, 255}));

  auto* label = engine().FindByName("Label")->GetComponent<engine::Text>();
  EXPECT_EQ(label->GetComponent<qv::UITextOutLine>()->outlineWidth, 2);
  const engine::Mesh& mesh = MeshOf(*label);
  // The two glyphs of "Go" make six stream vertices each. Vertex 0 is the top-left corner of the
  // first glyph and so takes _colorTop, and the outline stores its width in the normal's z.
  ASSERT_EQ(mesh.vertexCount(), 12);
  EXPECT_EQ(mesh.colors32[0], (engine::Color32{255, 255, 0, 255}));
  EXPECT_EQ(mesh.normals[0].z, 2);

  auto* blur = engine().FindByName("Camera")->GetComponent<qv::UIBlurEffect>();
  // A blur without a shader switches itself off in its first frame, so being enabled here means
  // that "Hidden/CameraBlur" was resolved from its name.
  EXPECT_TRUE(blur->enabled());
  EXPECT_EQ(blur->iterations, 1);
  EXPECT_FLOAT_EQ(blur->blurSpread, 0.25f);
}

TEST_F(DocumentsTest, MaskImagesCarryTheirMasksBesideTheImagesOwnFields) {
  const char* scene = R"({"objects": [
    {"id": "c", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
    {"id": "r", "name": "Reveal", "parent": "c", "components": [{"type": "RectTransform"},
      {"type": "UIMaskImage", "fields": {"_offset": [0.25, 0], "_scale": [2, 1], "color": [1, 0, 0, 1]}}]},
    {"id": "m", "name": "Multi", "parent": "c", "components": [{"type": "RectTransform"},
      {"type": "UIMultiMaskImage", "fields": {"_maskCount": 1, "_shaderName": "UI/UI-Mask-2", "raycastTarget": false}}]},
    {"id": "p", "name": "Polygon", "parent": "c", "components": [{"type": "RectTransform"},
      {"type": "PolygonCollider2D", "fields": {"points": [[-1, -1], [1, -1], [-1, 1]]}},
      {"type": "UINonRectangularImage", "fields": {"color": [0, 1, 0, 1]}}]}
  ]})";
  engine().SetBuildScenes({{"Designed", ""}});
  engine().LoadSceneFromJson("Designed", scene, engine::LoadSceneMode::Additive);
  Frames(1);

  auto* reveal = engine().FindByName("Reveal")->GetComponent<qv::UIMaskImage>();
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->color(), (engine::Color{1, 0, 0, 1}));
  engine::Material* drawn = reveal->materialForRendering();
  EXPECT_EQ(drawn->shaderName(), "UI/UI-Mask");
  EXPECT_VEC2_NEAR(drawn->GetTextureOffset("_Mask"), 0.25f, 0);
  EXPECT_VEC2_NEAR(drawn->GetTextureScale("_Mask"), 2, 1);

  // The mask count is read before the image wakes, so it has one mask only.
  auto* multi = engine().FindByName("Multi")->GetComponent<qv::UIMultiMaskImage>();
  ASSERT_NE(multi, nullptr);
  EXPECT_FALSE(multi->raycastTarget());
  multi->SetMaskOffset(0, 0.5f, 0);
  // Index 0 maps to _Mask_1 and index 1 would map to _Mask_2. With _maskCount at 1 the second call
  // is out of range and must leave no trace, even though the shader has room for two masks;
  // HasProperty below checks that.
  multi->SetMaskOffset(1, 0.5f, 0);
  drawn = multi->materialForRendering();
  EXPECT_EQ(drawn->shaderName(), "UI/UI-Mask-2");
  EXPECT_VEC2_NEAR(drawn->GetTextureOffset("_Mask_1"), 0.5f, 0);
  EXPECT_FALSE(drawn->HasProperty("_Mask_2"));

  auto* polygon = engine().FindByName("Polygon")->GetComponent<qv::UINonRectangularImage>();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->color(), (engine::Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace effectstest
