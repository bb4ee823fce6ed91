// The one-pass text outline: how a glyph grows and what its vertices carry, triangles with an
// empty edge, the canvas channels it asks for, and how it draws next to the engine's outline.
#include "ui/effects/ui_text_outline.h"

#include <cmath>

#include "effects_test.h"
#include "engine/ui/graphics/shadow.h"

namespace effectstest {
namespace {

using engine::UIVertex;
using engine::Vector4;
using qv::UITextOutLine;

// The six stream vertices of a glyph quad from (x0, y0) to (x1, y1), uv (u0, v0) to (u1, v1):
// top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
std::vector<UIVertex> GlyphStream(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  auto vertex = [](float x, float y, float u, float v) {
    UIVertex out;
    out.position = {x, y, 0};
    out.uv0 = {u, v, 0, 0};
    return out;
  };
  const UIVertex tl = vertex(x0, y1, u0, v1), tr = vertex(x1, y1, u1, v1), br = vertex(x1, y0, u1, v0),
                 bl = vertex(x0, y0, u0, v0);
  return {tl, tr, br, br, bl, tl};
}

class TextOutlineTest : public EffectsTest {};

TEST_F(TextOutlineTest, AGlyphGrowsByTheWidthAndItsUvFollowsOutward) {
  engine::Text* text = MakeText("Outlined", "A", {50, 30});
  auto* outline = text->gameObject()->AddComponent<UITextOutLine>();
  outline->outlineColor = {0.2f, 0.4f, 0.6f, 0.8f};
  EXPECT_EQ(text->material()->shaderName(), "UI/UI-Text-OutLine");

  // A 10 x 10 glyph with uv 0.2 .. 0.4 (u) and 0.5 .. 0.7 (v): a tenth of its uv size per unit.
  std::vector<UIVertex> stream = GlyphStream(0, 0, 10, 10, 0.2f, 0.5f, 0.4f, 0.7f);
  outline->ModifyVertices(stream);
  const std::vector<UIVertex> grown = GlyphStream(-1, -1, 11, 11, 0.18f, 0.48f, 0.42f, 0.72f);
  for (size_t i = 0; i < stream.size(); ++i) {
    EXPECT_VEC3_NEAR(stream[i].position, grown[i].position.x, grown[i].position.y, 0);
    EXPECT_NEAR(stream[i].uv0.x, grown[i].uv0.x, 1e-5f) << i;
    EXPECT_NEAR(stream[i].uv0.y, grown[i].uv0.y, 1e-5f) << i;
    EXPECT_EQ(stream[i].normal, (engine::Vector3{0, 0, 1}));
    EXPECT_EQ(stream[i].tangent, (Vector4{0, 0, 0.6f, 0.8f}));
    EXPECT_EQ(stream[i].uv3, (Vector4{0.2f, 0.4f, 0, 0}));
    // Each triangle's own uv rectangle: the whole glyph's here.
    EXPECT_EQ(stream[i].uv1, (Vector4{0.2f, 0.5f, 0, 0}));
    EXPECT_EQ(stream[i].uv2, (Vector4{0.4f, 0.7f, 0, 0}));
  }

  // A wider outline moves twice as far; the rendered mesh is such a stream.
  outline->outlineWidth = 2;
  outline->Refresh();
  const engine::Mesh& mesh = MeshOf(*text);
  ASSERT_EQ(mesh.vertexCount(), 6);
  EXPECT_EQ(mesh.normals[0], (engine::Vector3{0, 0, 2}));
}

TEST_F(TextOutlineTest, ATriangleWithAnEmptyEdgeKeepsItsSizeAndStaysFinite) {
  engine::Text* text = MakeText("Outlined", "A", {50, 30});
  auto* outline = text->gameObject()->AddComponent<UITextOutLine>();
  struct Case {
    const char* name;
    std::vector<UIVertex> stream;
  };
  std::vector<Case> cases = {
      {"a point", GlyphStream(3, 3, 3, 3, 0.1f, 0.1f, 0.1f, 0.1f)},
      {"a flat glyph", GlyphStream(0, 5, 10, 5, 0.1f, 0.1f, 0.3f, 0.1f)},
      {"a thin glyph", GlyphStream(5, 0, 5, 10, 0.1f, 0.1f, 0.1f, 0.3f)},
  };
  for (Case& c : cases) {
    const std::vector<UIVertex> before = c.stream;
    outline->ModifyVertices(c.stream);
    for (size_t i = 0; i < c.stream.size(); ++i) {
      EXPECT_EQ(c.stream[i].position, before[i].position) << c.name;
      EXPECT_EQ(c.stream[i].uv0, before[i].uv0) << c.name;
      EXPECT_TRUE(std::isfinite(c.stream[i].uv1.x) && std::isfinite(c.stream[i].uv2.y)) << c.name;
      EXPECT_EQ(c.stream[i].normal.z, 1) << c.name;
    }
  }
}

TEST_F(TextOutlineTest, TheCanvasKeepsItsChannelsAndGainsTheOutlineOnes) {
  using Channels = engine::AdditionalCanvasShaderChannels;
  canvas()->additionalShaderChannels = Channels::TexCoord1;
  MakeText("Outlined", "A", {50, 30})->gameObject()->AddComponent<UITextOutLine>();
  EXPECT_EQ(canvas()->additionalShaderChannels,
            Channels::TexCoord1 | Channels::TexCoord2 | Channels::TexCoord3 | Channels::Normal | Channels::Tangent);
}

TEST_F(TextOutlineTest, GoldenPlainEngineOutlineAndOnePassOutline) {
  auto* backdrop = MakeImage("Backdrop", {96, 48});
  backdrop->set_color({0.9f, 0.85f, 0.6f, 1});
  MakeText("Plain", "Qv", {32, 40}, {-32, 0}, 17)->set_color({1, 1, 1, 1});
  engine::Text* copies = MakeText("Copies", "Qv", {32, 40}, {0, 0}, 17);
  auto* engineOutline = copies->gameObject()->AddComponent<engine::Outline>();
  engineOutline->set_effectColor({0.1f, 0.2f, 0.7f, 1});
  engine::Text* onePass = MakeText("OnePass", "Qv", {32, 40}, {32, 0}, 17);
  auto* outline = onePass->gameObject()->AddComponent<UITextOutLine>();
  outline->outlineColor = {0.1f, 0.2f, 0.7f, 1};
  ExpectGolden("text_outline");
}

}  // namespace
}  // namespace effectstest
