// What the built-in shaders draw with their keywords and properties, pixel by pixel.
#include "engine/ui/graphics/graphic.h"
#include "render_test.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;
using engine::Material;

// A quad over its rectangle whose vertices carry the channels a test gives them.
class ChannelQuad final : public engine::Graphic {
 public:
  engine::UIVertex corner;  // copied into all four corners (position and uv0 aside)
  engine::Texture* texture = nullptr;
  engine::Texture* mainTexture() const override { return texture; }

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override {
    const engine::Rect r = rectTransform()->rect();
    vh.Clear();
    const float xs[4] = {r.xMin(), r.xMin(), r.xMax(), r.xMax()}, ys[4] = {r.yMin(), r.yMax(), r.yMax(), r.yMin()};
    const float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
      engine::UIVertex v = corner;
      v.position = {xs[i], ys[i], 0};
      v.uv0 = {us[i], vs[i], 0, 0};
      vh.AddVert(v);
    }
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
  }
};

class ShaderProgramsTest : public RenderTest {
 protected:
  ShaderProgramsTest() : canvas(MakeCanvas(16, 16)) {}
  // A 16 x 16 quad over the whole screen drawing `texture` with `material`.
  ChannelQuad* Quad(Material* material, engine::Texture* texture) {
    auto* q = Make<ChannelQuad>("Quad", canvas->transform(), {16, 16});
    q->texture = texture;
    q->set_material(material);
    return q;
  }
  engine::Texture2D* Solid(Color c, int size = 4) {
    return MakeTexture("solid", size, size, [c](int, int) { return c; });
  }
  engine::Canvas* canvas;
};

TEST_F(ShaderProgramsTest, TheAdvancedShaderGlowsAndTakesAlphaFromASecondTexture) {
  auto* glow = engine::NewAsset<Material>("glow", "UI/Default-Advanced");
  glow->EnableKeyword("UI_GLOW");
  glow->SetFloat("_GlowFactor", 2);
  Quad(glow, Solid({0.25f, 0.4f, 0.1f, 1}));
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 8, 8), (Color32{128, 204, 52, 255}));  // 26 / 255 doubled

  glow->DisableKeyword("UI_GLOW");
  glow->EnableKeyword("ALPHA_FLAG");
  glow->SetTexture("_AlphaTex", Solid({0.5f, 0, 0, 1}));  // alpha in its red channel
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 8, 8), (Color32{32, 51, 13, 255}));  // half over black
}

TEST_F(ShaderProgramsTest, MaskShadersCutTheImageByMovableMaskTextures) {
  // The mask's left texel is opaque, its right one transparent: it shows the image's left half.
  auto* left = MakeTexture("mask", 2, 1, [](int x, int) { return Color{1, 1, 1, x == 0 ? 1.f : 0.f}; });
  left->filterMode = engine::FilterMode::Point;
  auto* m = engine::NewAsset<Material>("mask", "UI/UI-Mask");
  m->SetTexture("_Mask", left);
  Quad(m, Solid({1, 1, 1, 1}));
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 2, 8), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(*shot, 13, 8), (Color32{0, 0, 0, 255}));
  m->SetTextureOffset("_Mask", {0.5f, 0});  // moved by half: the transparent texel everywhere
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 2, 8), (Color32{0, 0, 0, 255}));
  m->SetTextureOffset("_Mask", {0, 0});
  m->SetTextureScale("_Mask", {0.25f, 1});  // shrunk: the opaque texel everywhere
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 13, 8), (Color32{255, 255, 255, 255}));

  auto* two = engine::NewAsset<Material>("masks", "UI/UI-Mask-2");
  two->SetTexture("_Mask_1", left);
  two->SetTexture("_Mask_2", MakeTexture("half", 1, 1, [](int, int) { return Color{1, 1, 1, 0.5f}; }));
  canvas->transform()->GetChild(0)->gameObject()->GetComponent<ChannelQuad>()->set_material(two);
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 2, 8), (Color32{128, 128, 128, 255}));  // both masks multiply
  EXPECT_EQ(Pixel(*shot, 13, 8), (Color32{0, 0, 0, 255}));
}

TEST_F(ShaderProgramsTest, TheOutlineShaderDrawsAnOutlineInTheVertexColour) {
  // A glyph: the atlas's middle 4 x 4 texels of 16 x 16 are opaque, and the quad's texture
  // rectangle (uv1 .. uv2) is the whole atlas.
  auto* atlas = MakeTexture("atlas", 16, 16, [](int x, int y) {
    return Color{1, 1, 1, x >= 6 && x < 10 && y >= 6 && y < 10 ? 1.f : 0.f};
  });
  auto* m = engine::NewAsset<Material>("outline", "UI/UI-Text-OutLine");
  ChannelQuad* q = Quad(m, atlas);
  q->corner.color = {255, 255, 255, 255};
  q->corner.uv1 = {0, 0, 0, 0};
  q->corner.uv2 = {1, 1, 0, 0};
  q->corner.normal = {0, 0, 2};      // two texels wide
  q->corner.uv3 = {1, 0, 0, 0};      // red, green of the outline colour
  q->corner.tangent = {0, 0, 0, 1};  // blue, alpha
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 8, 8), (Color32{255, 255, 255, 255}));  // the glyph itself
  EXPECT_EQ(Pixel(*shot, 5, 8), (Color32{255, 0, 0, 255}));      // within two texels: outline
  EXPECT_EQ(Pixel(*shot, 2, 8), (Color32{0, 0, 0, 255}));        // beyond it: nothing
}

TEST_F(ShaderProgramsTest, TheDefaultShaderTintsByVertexColourMaterialColourAndRendererColour) {
  auto* m = engine::NewAsset<Material>("tinted", "UI/Default");
  m->SetColor("_Color", {1, 0.5f, 1, 1});
  ChannelQuad* q = Quad(m, nullptr);
  q->corner.color = {255, 255, 0, 255};
  Frames(1);
  q->canvasRenderer()->SetColor({0.5f, 1, 1, 1});
  auto shot = Shot();
  EXPECT_EQ(Pixel(*shot, 8, 8), (Color32{128, 128, 0, 255}));
  q->canvasRenderer()->cullTransparentMesh = true;
  q->canvasRenderer()->SetAlpha(0);
  shot = Shot();
  EXPECT_EQ(Pixel(*shot, 8, 8), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace rendertest
