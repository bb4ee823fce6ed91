// Vertex colour effects: the blend modes, the gradient directions over a whole graphic and
// inside every glyph, a flat graphic, empty and very long texts, and how they draw.
#include <cmath>

#include "effects_test.h"
#include "ui/effects/ui_color_blend.h"
#include "ui/effects/ui_color_gradient.h"
#include "ui/effects/ui_effect.h"
#include "ui/effects/ui_text_outline.h"

namespace effectstest {
namespace {

using engine::Color;
using engine::Color32;
using qv::QuorvanUI::UIColorBlend;
using qv::QuorvanUI::UIColorGradient;
using Direction = UIColorGradient::GradientDirection;

// Alpha is 1 in each, so the products expected for Direction::Both stay opaque: kBlue * kGreen is
// black and kRed * kWhite is red.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class VertexColorTest : public EffectsTest {
 protected:
  // The four edge colours differ and are all set whatever the direction, so a gradient that read
  // the wrong pair would show a wrong colour instead of a default one.
  UIColorGradient* GradientOn(engine::Graphic* g, UIColorGradient::GradientMeshType type, Direction d) {
    auto* gradient = g->gameObject()->AddComponent<UIColorGradient>();
    gradient->set_meshType(type);
    gradient->set_direction(d);
    gradient->set_colorTop(kRed);
    gradient->set_colorBottom(kBlue);
    gradient->set_colorLeft(kGreen);
    gradient->set_colorRight(kWhite);
    return gradient;
  }
};

TEST_F(VertexColorTest, EachBlendModeCombinesEveryVertexColourWithTheColour) {
  struct Case {
    UIColorBlend::BlendMode mode;
    Color color;
    Color32 expected;  // from a vertex colour of (0.5, 0.5, 0.5, 1)
  };
  // The grey vertex is byte 128, and results are clamped and rounded. Additive: 128 + 63.75 =
  // 191.75 gives 192, and green, 128 + 191.25, stops at 255. Subtractive: 128 - 63.75 = 64.25
  // gives 64, and green stops at 0. Alpha is combined like the other channels: 1 - 0.5 gives 128.
  const Case cases[] = {
      {UIColorBlend::BlendMode::Override, kWhite, {255, 255, 255, 255}},
      {UIColorBlend::BlendMode::Multiply, {1, 0, 0, 0.5f}, {128, 0, 0, 128}},
      {UIColorBlend::BlendMode::Additive, {0.25f, 0.75f, 0, 0}, {192, 255, 128, 255}},
      {UIColorBlend::BlendMode::Subtractive, {0.25f, 0.75f, 0, 0.5f}, {64, 0, 128, 128}},
  };
  for (const Case& c : cases) {
    engine::Image* image = MakeImage("Blended", {10, 10}, {}, nullptr, {128 / 255.f, 128 / 255.f, 128 / 255.f, 1});
    auto* blend = image->gameObject()->AddComponent<UIColorBlend>();
    blend->set_blendMode(c.mode);
    blend->set_color(c.color);
    const engine::Mesh& mesh = MeshOf(*image);
    ASSERT_EQ(mesh.vertexCount(), 6);
    for (const Color32& v : mesh.colors32) EXPECT_EQ(v, c.expected) << static_cast<int>(c.mode);
    engine::DestroyImmediate(image->gameObject());
  }
  // A whole mesh is blended the same way and refilled as a triangle stream.
  engine::Image* image = MakeImage("Holder", {10, 10});
  auto* blend = image->gameObject()->AddComponent<UIColorBlend>();
  blend->set_blendMode(UIColorBlend::BlendMode::Multiply);
  blend->set_color({1, 0, 0, 0.5f});
  engine::Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh.colors32.assign(4, Color32{255, 255, 255, 255});
  // Corners 0 and 2 are shared by both triangles. The refilled mesh repeats them, one vertex per
  // index, which is why four vertices become six.
  mesh.SetTriangles({0, 1, 2, 2, 3, 0});
  blend->ModifyMesh(mesh);
  ASSERT_EQ(mesh.vertexCount(), 6);
  for (const Color32& v : mesh.colors32) EXPECT_EQ(v, (Color32{255, 0, 0, 128}));
}

TEST_F(VertexColorTest, AWholeGradientSpansTheGraphicFromItsPivot) {
  // Pivot in the centre: the extent runs from the bottom edge to the top edge.
  struct Case {
    Direction direction;
    Color32 bottomLeft, topRight;
  };
  const Case cases[] = {
      {Direction::Vertical, Color32::From(kBlue), Color32::From(kRed)},
      {Direction::Horizontal, Color32::From(kGreen), Color32::From(kWhite)},
      {Direction::Both, Color32::From(kBlue * kGreen), Color32::From(kRed * kWhite)},
  };
  for (const Case& c : cases) {
    engine::Image* image = MakeImage("Gradient", {20, 10});
    GradientOn(image, UIColorGradient::GradientMeshType::Whole, c.direction);
    const engine::Mesh& mesh = MeshOf(*image);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const engine::Vector3 p = mesh.vertices[i];
      // With a centred pivot the corners lie at x = -10 or 10 and y = -5 or 5, so the signs alone
      // tell them apart. The expected colours apply to bottom-left and top-right, the two ends of
      // the gradient.
      const bool bottomLeft = p.x < 0 && p.y<0, topRight = p.x> 0 && p.y > 0;
      ASSERT_TRUE(bottomLeft || topRight || (p.x < 0) != (p.y < 0));
      EXPECT_EQ(mesh.colors32[i], bottomLeft ? c.bottomLeft : topRight ? c.topRight : mesh.colors32[i]);
    }
    engine::DestroyImmediate(image->gameObject());
  }
  // A pivot below the graphic widens the extent down to it: the bottom edge is half-way up.
  engine::Image* image = MakeImage("Lifted", {20, 10});
  image->rectTransform()->set_pivot({0.5f, -1});
  GradientOn(image, UIColorGradient::GradientMeshType::Whole, Direction::Vertical)->set_colorBottom({0, 0, 0, 1});
  const engine::Mesh& mesh = MeshOf(*image);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // A pivot of -1 on a height of 10 puts the edges at y = 10 and 20. The extent runs from the
    // pivot at 0 up to 20, so the bottom edge sits at 10 / 20 = 0.5, where red is 127.5 and rounds
    // to 128. The value 15 only separates the two edges.
    EXPECT_EQ(mesh.colors32[i].r, mesh.vertices[i].y > 15 ? 255 : 128);
  }
}

TEST_F(VertexColorTest, AFlatGraphicTakesTheStartColourInsteadOfNaN) {
  // All vertices on y = 0 and x = 0: both extents are empty.
  engine::Image* image = MakeImage("Flat", {0, 0});
  image->rectTransform()->set_pivot({0, 0});
  // With an extent of 0 a vertex's place in the gradient would be 0 / 0. The expected colour is
  // the start of both axes, bottom times left, which is blue times green, or black.
  GradientOn(image, UIColorGradient::GradientMeshType::Whole, Direction::Both);
  const engine::Mesh& mesh = MeshOf(*image);
  ASSERT_EQ(mesh.vertexCount(), 6);
  for (const Color32& v : mesh.colors32) EXPECT_EQ(v, Color32::From(kBlue * kGreen));
}

TEST_F(VertexColorTest, ATextGradientPaintsEveryGlyphCornerByCorner) {
  struct Case {
    Direction direction;
    Color topLeft, topRight, bottomRight, bottomLeft;
  };
  const Case cases[] = {
      {Direction::Vertical, kRed, kRed, kBlue, kBlue},
      {Direction::Horizontal, kGreen, kWhite, kWhite, kGreen},
      {Direction::Both, kRed * kGreen, kRed * kWhite, kBlue * kWhite, kBlue * kGreen},
  };
  for (const Case& c : cases) {
    engine::Text* text = MakeText("Glyphs", "AB", {100, 30});
    GradientOn(text, UIColorGradient::GradientMeshType::Text, c.direction);
    const engine::Mesh& mesh = MeshOf(*text);
    ASSERT_EQ(mesh.vertexCount(), 12);
    // A glyph's six vertices are two triangles that share top-left and bottom-right. Because i % 6
    // starts over at each glyph, the second letter must run through the full gradient again and
    // not continue the first one's.
    const Color order[6] = {c.topLeft, c.topRight, c.bottomRight, c.bottomRight, c.bottomLeft, c.topLeft};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(mesh.colors32[i], Color32::From(order[i % 6])) << i;
    engine::DestroyImmediate(text->gameObject());
  }
}

TEST_F(VertexColorTest, EmptyAndVeryLongTextsPassThroughEveryMeshEffect) {
  for (const std::string& content : {std::string(), std::string(10000, 'x')}) {
    engine::Text* text = MakeText("Long", content, {200, 200}, {}, 8);
    text->gameObject()->AddComponent<UIColorBlend>()->set_color(kRed);
    GradientOn(text, UIColorGradient::GradientMeshType::Text, Direction::Both);
    text->gameObject()->AddComponent<qv::UITextOutLine>();
    text->gameObject()->AddComponent<qv::UIEffect>()->set_enableGlow(true);
    const engine::Mesh& mesh = MeshOf(*text);
    // Empty text must give 0 vertices and 10000 letters 60000, so the chain of effects may neither
    // drop nor add any. MakeText lets lines overflow sideways, so the long text runs far outside
    // its 200-unit box.
    EXPECT_EQ(mesh.vertexCount(), static_cast<int>(content.size()) * 6);
    for (const engine::Vector3& p : mesh.vertices) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    engine::DestroyImmediate(text->gameObject());
  }
}

TEST_F(VertexColorTest, GoldenPlainBlendedAndGradientText) {
  MakeImage("Plain", {28, 40}, {-32, 0}, RainbowSprite());
  engine::Image* blended = MakeImage("Blended", {28, 40}, {0, 0}, RainbowSprite());
  auto* blend = blended->gameObject()->AddComponent<UIColorBlend>();
  // Multiplying keeps the sprite's red, halves its green and cuts its blue to a fifth; alpha 1
  // leaves it opaque.
  blend->set_blendMode(UIColorBlend::BlendMode::Multiply);
  blend->set_color({1, 0.5f, 0.2f, 1});
  engine::Image* whole = MakeImage("Whole", {28, 40}, {32, 0});
  GradientOn(whole, UIColorGradient::GradientMeshType::Whole, Direction::Both);
  ExpectGolden("vertex_colors");
}

TEST_F(VertexColorTest, GoldenPlainAndGradientText) {
  // The backdrop is made first so that the texts are drawn over it, and its light grey lets the
  // white plain text stand out.
  MakeImage("Backdrop", {96, 48}, {}, nullptr, {0.85f, 0.85f, 0.8f, 1});
  MakeText("Plain", "Ab", {44, 40}, {-24, 0}, 30)->set_color(kWhite);
  GradientOn(MakeText("Painted", "Ab", {44, 40}, {24, 0}, 30), UIColorGradient::GradientMeshType::Text,
             Direction::Vertical);
  ExpectGolden("gradient_text");
}

}  // namespace
}  // namespace effectstest
