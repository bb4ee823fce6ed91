#include "engine/ui/images/image.h"

#include <cmath>
#include <limits>

#include "engine/assets/asset_store.h"
#include "engine/ui/graphics/vertex_helper.h"
#include "engine/ui/images/raw_image.h"
#include "engine/ui/ui_test.h"

namespace {

using engine::Image;
using engine::Mesh;
using engine::Vector2;

class ImageGeometryTest : public uitest::UITest {
 protected:
  ImageGeometryTest() : canvas(MakeCanvas()) {}

  engine::Sprite* SpriteOf(int w, int h, engine::Vector4 border = {}) {
    auto* t = engine::NewAsset<engine::Texture2D>("tex", w, h);
    return engine::Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 100, border);
  }
  Image* MakeImage(Vector2 size, engine::Sprite* sprite = nullptr) {
    auto* image = Make<Image>("Image", canvas->transform(), size);
    image->set_sprite(sprite);
    return image;
  }
  const Mesh& Built(Image* image) {
    Frames(1);
    return *image->canvasRenderer()->mesh();
  }
  // The area the mesh's triangles cover.
  static float Area(const Mesh& m) {
    float area = 0;
    const auto& t = m.GetTriangles(0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const auto a = m.vertices[static_cast<size_t>(t[i])], b = m.vertices[static_cast<size_t>(t[i + 1])],
                 c = m.vertices[static_cast<size_t>(t[i + 2])];
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
  }
  // Whether some triangle covers the point (inside, not on an edge).
  static bool Covers(const Mesh& m, Vector2 p) {
    const auto& t = m.GetTriangles(0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const auto a = m.vertices[static_cast<size_t>(t[i])], b = m.vertices[static_cast<size_t>(t[i + 1])],
                 c = m.vertices[static_cast<size_t>(t[i + 2])];
      auto side = [&](engine::Vector3 u, engine::Vector3 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
      };
      const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
      if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) return true;
    }
    return false;
  }

  engine::Canvas* canvas;
};

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;               // of the 100 x 100 image
  Vector2 inside, outside;  // a covered point and an uncovered one (local, centre at 0)
};

TEST_F(ImageGeometryTest, FilledImagesCoverTheirFillFromTheirOrigin) {
  using M = Image::FillMethod;
  const FillCase cases[] = {
      {"horizontal from the left", M::Horizontal, 0, true, 0.25f, 2500, {-40, 0}, {0, 0}},
      {"horizontal from the right", M::Horizontal, 1, true, 0.25f, 2500, {40, 0}, {0, 0}},
      {"vertical from the top", M::Vertical, 1, true, 0.5f, 5000, {20, 30}, {20, -30}},
      {"radial 90 from the lower left, clockwise", M::Radial90, 0, true, 0.5f, 5000, {-40, 40}, {40, -40}},
      {"radial 90 from the lower left, counter-clockwise", M::Radial90, 0, false, 0.5f, 5000, {40, -40}, {-40, 40}},
      {"radial 180 from the bottom, clockwise", M::Radial180, 0, true, 0.5f, 5000, {-25, 10}, {25, 10}},
      {"radial 180 from the top, counter-clockwise", M::Radial180, 2, false, 0.5f, 5000, {-25, -10}, {25, -10}},
      {"radial 360 from the bottom, clockwise", M::Radial360, 0, true, 0.25f, 2500, {-25, -35}, {25, -35}},
      {"radial 360 from the bottom, counter-clockwise", M::Radial360, 0, false, 0.25f, 2500, {25, -35}, {-25, -35}},
      {"radial 360 from the left, an eighth", M::Radial360, 3, true, 0.125f, 1250, {-45, 20}, {-45, -20}},
      {"radial 360, three quarters", M::Radial360, 0, true, 0.75f, 7500, {25, 30}, {25, -30}},
      {"radial 360, whole", M::Radial360, 2, true, 1, 10000, {40, -20}, {0, 60}},
  };
  Image* image = MakeImage({100, 100}, SpriteOf(8, 8));
  image->set_type(Image::Type::Filled);
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    image->set_fillMethod(c.method);
    image->set_fillOrigin(c.origin);
    image->set_fillClockwise(c.clockwise);
    image->set_fillAmount(c.amount);
    const Mesh& m = Built(image);
    EXPECT_NEAR(Area(m), c.area, 0.5f);
    EXPECT_TRUE(Covers(m, c.inside));
    EXPECT_FALSE(Covers(m, c.outside));
    for (size_t i = 0; i < m.uv0.size(); ++i) {  // texture coordinates follow the positions
      EXPECT_NEAR(m.uv0[i].x, (m.vertices[i].x + 50) / 100, 1e-4f);
      EXPECT_NEAR(m.uv0[i].y, (m.vertices[i].y + 50) / 100, 1e-4f);
    }
  }
  image->set_fillAmount(0);
  EXPECT_EQ(Built(image).vertexCount(), 0);
  image->set_fillAmount(std::numeric_limits<float>::quiet_NaN());  // refused
  EXPECT_EQ(image->fillAmount(), 0);
}

TEST_F(ImageGeometryTest, SlicedImagesKeepTheirBordersAndShrinkThemToFit) {
  // 40 x 20 pixels with borders (left 10, bottom 5, right 10, top 5), at 100 pixels per unit on a
  // canvas of 100 reference pixels per unit: one pixel per unit.
  Image* image = MakeImage({100, 50}, SpriteOf(40, 20, {10, 5, 10, 5}));
  image->set_type(Image::Type::Sliced);
  const Mesh& m = Built(image);
  EXPECT_EQ(m.vertexCount(), 36);  // nine quads
  EXPECT_NEAR(m.vertices[0].x, -50, 1e-4f);
  EXPECT_NEAR(m.vertices[2].x, -40, 1e-4f);  // the left border keeps its 10 units
  EXPECT_NEAR(m.uv0[2].x, 0.25f, 1e-4f);
  image->set_fillCenter(false);
  EXPECT_EQ(Built(image).vertexCount(), 32);

  image->rectTransform()->set_sizeDelta({10, 4});  // smaller than the borders: they shrink
  const Mesh& small = Built(image);
  for (const auto& v : small.vertices) {
    EXPECT_GE(v.x, -5 - 1e-4f);
    EXPECT_LE(v.x, 5 + 1e-4f);
    EXPECT_GE(v.y, -2 - 1e-4f);
    EXPECT_LE(v.y, 2 + 1e-4f);
  }
  EXPECT_NEAR(Area(small), 40 - 0, 0.01f);  // the centre is left out, but it has no extent left
  // A sprite whose own borders exceed it is fitted when it is made.
  engine::Sprite* wide = SpriteOf(10, 10, {8, 0, 8, 0});
  EXPECT_NEAR(wide->border().x + wide->border().z, 10, 1e-4f);
  EXPECT_TRUE(log_.Contains("borders larger than the sprite"));
}

TEST_F(ImageGeometryTest, TiledImagesRepeatTheMiddleAndBoundTheirTileCount) {
  Image* image = MakeImage({30, 10}, SpriteOf(10, 10));
  image->set_type(Image::Type::Tiled);
  const Mesh& m = Built(image);
  EXPECT_EQ(m.vertexCount(), 12);  // three tiles of 10 x 10
  EXPECT_NEAR(Area(m), 300, 0.01f);
  image->rectTransform()->set_sizeDelta({25, 10});
  const Mesh& cut = Built(image);
  EXPECT_EQ(cut.vertexCount(), 12);
  EXPECT_NEAR(cut.uv0[10].x, 0.5f, 1e-4f);  // the last tile is cut in half, its texture too

  image->set_sprite(SpriteOf(1, 1));  // a one-pixel sprite over a wide image
  image->rectTransform()->set_sizeDelta({5000, 5000});
  const Mesh& many = Built(image);
  EXPECT_LE(many.vertexCount(), 4 * 16000 + 4 * 200);
  EXPECT_NEAR(Area(many), 5000.f * 5000.f, 5000.f * 5000.f * 1e-3f);
}

TEST_F(ImageGeometryTest, SimpleImagesCanKeepTheSpriteAspectAndTakeItsNativeSize) {
  Image* image = MakeImage({100, 100}, SpriteOf(40, 20));
  image->set_preserveAspect(true);
  const Mesh& m = Built(image);
  EXPECT_NEAR(m.vertices[0].y, -25, 1e-4f);
  EXPECT_NEAR(m.vertices[1].y, 25, 1e-4f);
  EXPECT_NEAR(image->preferredWidth(), 40, 1e-4f);
  EXPECT_NEAR(image->preferredHeight(), 20, 1e-4f);
  canvas->referencePixelsPerUnit = 50;  // sprite pixels per canvas unit doubles
  image->SetNativeSize();
  EXPECT_VEC2_NEAR(image->rectTransform()->sizeDelta(), 20, 10);

  auto* raw = Make<engine::RawImage>("Raw", canvas->transform(), {10, 10});
  raw->set_texture(engine::NewAsset<engine::Texture2D>("raw", 64, 32));
  raw->set_uvRect({0.25f, 0, 0.5f, 1});
  raw->SetNativeSize();
  EXPECT_VEC2_NEAR(raw->rectTransform()->sizeDelta(), 32, 32);
  Frames(1);
  EXPECT_NEAR(raw->canvasRenderer()->mesh()->uv0[2].x, 0.75f, 1e-4f);
  EXPECT_EQ(raw->canvasRenderer()->texture(), raw->texture());
}

TEST_F(ImageGeometryTest, NonFiniteSizesScalesAndPositionsNeverReachTheMesh) {
  Image* image = MakeImage({10, 10}, SpriteOf(4, 4));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  image->rectTransform()->set_sizeDelta({nan, 10});
  image->rectTransform()->localScale = {nan, 1, 1};
  image->rectTransform()->localPosition = {INFINITY, 0, 0};
  const Mesh& m = Built(image);
  for (const auto& v : m.vertices) EXPECT_TRUE(v.finite());
  // A mesh modifier's NaN and out-of-range triangles are cleaned when the mesh is filled.
  engine::VertexHelper vh;
  vh.AddVert({nan, 1, 0}, {}, {});
  vh.AddVert({1, 1, 0}, {}, {});
  vh.AddVert({1, 0, 0}, {}, {});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(0, 1, 7);
  Mesh out;
  vh.FillMesh(out);
  EXPECT_EQ(out.vertices[0].x, 0);
  EXPECT_EQ(out.GetTriangles(0).size(), 3u);
}

TEST_F(ImageGeometryTest, TheVertexHelperReadsWritesAndStreamsVertices) {
  engine::VertexHelper vh;
  engine::UIVertex v;
  v.color = {1, 2, 3, 4};
  v.uv3 = {9, 9, 0, 0};
  std::array<engine::UIVertex, 4> quad{v, v, v, v};
  for (int i = 0; i < 4; ++i) quad[static_cast<size_t>(i)].position = {static_cast<float>(i), 0, 0};
  vh.AddUIVertexQuad(quad);
  EXPECT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.currentIndexCount(), 6);
  std::vector<engine::UIVertex> stream;
  vh.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 6u);
  EXPECT_EQ(stream[3].position.x, 2);  // the second triangle: 2, 3, 0
  EXPECT_EQ(stream[5].position.x, 0);
  EXPECT_EQ(stream[4].uv3.x, 9);
  stream.pop_back();  // a stream must hold whole triangles
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
  EXPECT_EQ(vh.currentVertCount(), 3);
  engine::UIVertex read;
  vh.PopulateUIVertex(read, 1);
  EXPECT_EQ(read.color, (engine::Color32{1, 2, 3, 4}));
  read.position.z = 5;
  vh.SetUIVertex(read, 1);
  vh.SetUIVertex(read, 99);  // outside: nothing
  vh.PopulateUIVertex(read, -1);
  Mesh mesh;
  vh.FillMesh(mesh);
  EXPECT_EQ(mesh.vertices[1].z, 5);
  EXPECT_EQ(mesh.uv3[1].x, 9);
  engine::VertexHelper fromMesh(mesh);
  EXPECT_EQ(fromMesh.currentIndexCount(), 3);
}

TEST_F(ImageGeometryTest, PointersHitOnlyWhereTheSpriteIsOpaqueEnough) {
  // 8 x 8 pixels, borders of two: opaque borders left and right, a transparent middle.
  auto* t = engine::NewAsset<engine::Texture2D>("framed", 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x : {0, 1, 6, 7}) t->pixels()[static_cast<size_t>((y * 8 + x) * 4 + 3)] = 255;
  engine::Sprite* sprite = engine::Sprite::Create(t, {0, 0, 8, 8}, {0.5f, 0.5f}, 100, {2, 0, 2, 0});
  Image* image = MakeImage({80, 80}, sprite);                     // screen x -8 .. 72 on a 64 x 64 canvas
  EXPECT_TRUE(image->IsRaycastLocationValid({30, 32}, nullptr));  // no threshold: everywhere
  image->alphaHitTestMinimumThreshold = 0.5f;
  // Simple: stretched, ten units a pixel.
  EXPECT_TRUE(image->IsRaycastLocationValid({2, 32}, nullptr));
  EXPECT_FALSE(image->IsRaycastLocationValid({30, 32}, nullptr));
  EXPECT_TRUE(image->Raycast({2, 32}, nullptr));  // the graphic's ray test asks the image
  EXPECT_FALSE(image->Raycast({30, 32}, nullptr));
  // Sliced: the borders keep their two units, the middle stretches.
  image->set_type(Image::Type::Sliced);
  EXPECT_FALSE(image->IsRaycastLocationValid({2, 32}, nullptr));
  EXPECT_TRUE(image->IsRaycastLocationValid({-7, 32}, nullptr));
  EXPECT_TRUE(image->IsRaycastLocationValid({71, 32}, nullptr));
  image->alphaHitTestMinimumThreshold = 2;  // nothing reaches it
  EXPECT_FALSE(image->IsRaycastLocationValid({71, 32}, nullptr));
}

}  // namespace
