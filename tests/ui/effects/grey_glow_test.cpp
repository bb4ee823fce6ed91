// Grey and glow: the material variants an effect picks (alone, shared, driven by groups), the
// base material kept for shaders without a variant, the glow in uv1, and how they draw.
#include "ui/effects/ui_effect.h"

#include "effects_test.h"
#include "resources/refs/game_meterial_cache.h"
#include "ui/effects/ui_effect_group.h"

namespace effectstest {
namespace {

using qv::UIEffect;
using qv::UIEffectGroup;

class GreyGlowTest : public EffectsTest {
 protected:
  UIEffect* EffectOn(engine::Image* image) { return image->gameObject()->AddComponent<UIEffect>(); }
  static std::vector<std::string> Keywords(engine::Graphic* g) { return g->materialForRendering()->shaderKeywords(); }
};

TEST_F(GreyGlowTest, TheFlagsPickASharedVariantOfTheAdvancedShader) {
  engine::Image* a = MakeImage("A", {10, 10});
  engine::Image* b = MakeImage("B", {10, 10});
  UIEffect* ea = EffectOn(a);
  UIEffect* eb = EffectOn(b);
  engine::Material* base = a->material();

  // Both flags off: the base material, untouched.
  EXPECT_EQ(a->materialForRendering(), base);
  EXPECT_FALSE(base->HasProperty("_GlowFactor"));

  struct Case {
    bool grey, glow;
    std::vector<std::string> keywords;
  };
  for (const Case& c :
       {Case{true, false, {"UI_GREY"}}, Case{false, true, {"UI_GLOW"}}, Case{true, true, {"UI_GLOW", "UI_GREY"}}}) {
    ea->set_enableGrey(c.grey);
    ea->set_enableGlow(c.glow);
    eb->set_enableGrey(c.grey);
    eb->set_enableGlow(c.glow);
    engine::Material* m = a->materialForRendering();
    EXPECT_EQ(m->shaderName(), "UI/Default-Advanced");
    EXPECT_EQ(m->shaderKeywords(), c.keywords);
    EXPECT_FLOAT_EQ(m->GetFloat("_GlowFactor"), 1.3f);
    EXPECT_EQ(b->materialForRendering(), m) << "one instance per base material and keywords";
    EXPECT_EQ(qv::GameMeterialCache::GetMaterial(
                  qv::GameMeterialCache::BuildKey("UI/Default-Advanced", c.keywords, base->GetInstanceID())),
              m);
  }

  // A disabled effect draws with the base material again.
  ea->set_enabled(false);
  EXPECT_EQ(a->materialForRendering(), base);

  // The ETC1 shader has its own variant.
  auto* etc1 = engine::NewAsset<engine::Material>("etc1", "UI/DefaultETC1");
  b->set_material(etc1);
  EXPECT_EQ(b->materialForRendering()->shaderName(), "UI/DefaultETC1-Advanced");
}

TEST_F(GreyGlowTest, AShaderWithoutAVariantKeepsTheBaseMaterialAndCachesNothing) {
  engine::Image* image = MakeImage("Masked", {10, 10});
  auto* other = engine::NewAsset<engine::Material>("other", "UI/UI-Mask");
  image->set_material(other);
  UIEffect* effect = EffectOn(image);
  effect->set_enableGrey(true);
  EXPECT_EQ(image->materialForRendering(), other);
  EXPECT_TRUE(log_.Contains("unsupport shader : UI/UI-Mask"));
  EXPECT_EQ(
      qv::GameMeterialCache::GetMaterial(qv::GameMeterialCache::BuildKey("", {"UI_GREY"}, other->GetInstanceID())),
      nullptr);
  EXPECT_EQ(effect->FindMaterial({"UI_GREY"}, nullptr), nullptr);
}

TEST_F(GreyGlowTest, GroupsDriveTheEffectsBelowThemAndSyncTheirInnerGroups) {
  engine::Image* outerImage = MakeImage("Button", {20, 20});
  auto* outer = outerImage->gameObject()->AddComponent<UIEffectGroup>();
  outer->syncAllChildGroup = true;
  auto* innerRect = MakeRect("Icon", outerImage->transform(), {10, 10});
  auto* innerImage = innerRect->gameObject()->AddComponent<engine::Image>();
  auto* inner = innerRect->gameObject()->AddComponent<UIEffectGroup>();
  UIEffect* outerEffect = EffectOn(outerImage);
  UIEffect* innerEffect = EffectOn(innerImage);
  innerEffect->set_enableGlow(true);  // its own flag, hidden while a group drives it

  EXPECT_EQ(innerEffect->effectGroup(), inner);
  EXPECT_TRUE(innerEffect->drivenByGroup());
  EXPECT_TRUE(Keywords(innerImage).empty());

  outer->set_enableGrey(true);
  EXPECT_TRUE(inner->enableGrey()) << "synced down";
  EXPECT_EQ(Keywords(outerImage), std::vector<std::string>{"UI_GREY"});
  EXPECT_EQ(Keywords(innerImage), std::vector<std::string>{"UI_GREY"});

  // The group's glow factor replaces the effect's own glow when asked to.
  outer->set_enableGlow(true);
  outer->set_glowFactor(2);
  EXPECT_FLOAT_EQ(innerImage->materialForRendering()->GetFloat("_GlowFactor"), 1.3f);
  inner->syncAllChildGlowFactor = true;
  EXPECT_FLOAT_EQ(innerImage->materialForRendering()->GetFloat("_GlowFactor"), 2.f);

  // A disabled group hands the effects back their own flags.
  inner->set_enabled(false);
  EXPECT_FALSE(innerEffect->drivenByGroup());
  EXPECT_EQ(Keywords(innerImage), std::vector<std::string>{"UI_GLOW"});

  // Moved out from under the groups, the effect finds none.
  innerRect->SetParent(canvas()->transform());
  EXPECT_EQ(innerEffect->effectGroup(), inner) << "its own object's group";
  engine::DestroyImmediate(inner);
  EXPECT_EQ(innerEffect->effectGroup(), nullptr);
  EXPECT_FALSE(outerEffect->effectGroup() == nullptr);
}

TEST_F(GreyGlowTest, EveryVertexCarriesTheGlowInUv1) {
  engine::Image* image = MakeImage("Glowing", {10, 10});
  EffectOn(image)->set_glow(2.5f);
  const engine::Mesh& mesh = MeshOf(*image);
  ASSERT_EQ(mesh.vertexCount(), 6) << "a triangle stream";
  for (const engine::Vector4& uv : mesh.uv1) EXPECT_EQ(uv, (engine::Vector4{2.5f, 2.5f, 0, 0}));
}

TEST_F(GreyGlowTest, GoldenPlainGreyAndGlowing) {
  engine::Sprite* sprite = RainbowSprite();
  MakeImage("Plain", {28, 40}, {-32, 0}, sprite);
  EffectOn(MakeImage("Grey", {28, 40}, {0, 0}, sprite))->set_enableGrey(true);
  EffectOn(MakeImage("Glow", {28, 40}, {32, 0}, sprite))->set_enableGlow(true);
  ExpectGolden("grey_glow");
}

}  // namespace
}  // namespace effectstest
