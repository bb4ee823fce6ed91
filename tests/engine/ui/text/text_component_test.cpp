// The Text component: its mesh layout, the layout it drives, its bad inputs, atlas rebuilds and
// one golden paragraph.
#include "engine/ui/text/component/text.h"

#include <gtest/gtest.h>

#include "engine/assets/screen_capture.h"
#include "engine/core/template.h"
#include "engine/ui/images/image.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/ui_test.h"
#include "support/golden.h"

namespace {

using namespace engine;

class TextComponentTest : public uitest::UITest {
 protected:
  // The first call makes the 256 x 128 canvas and later calls reuse it, so several texts in one
  // test share a canvas. A test that calls MakeCanvas itself leaves canvas_ null, and a later
  // MakeText would then add a second canvas.
  Text* MakeText(const std::string& text, Vector2 size = {200, 50}) {
    if (canvas_ == nullptr) canvas_ = MakeCanvas(256, 128);
    auto* t = Make<Text>("Text", canvas_->transform(), size);
    t->set_text(text);
    return t;
  }
  // Setters take effect in the mesh at the next canvas update, so the update is forced before
  // reading. The result refers to the renderer's own mesh: copy values out of it if they must
  // outlive a later rebuild.
  const Mesh& MeshOf(Text* t) {
    Canvas::ForceUpdateCanvases();
    return *t->canvasRenderer()->mesh();
  }
  Canvas* canvas_ = nullptr;
};

TEST_F(TextComponentTest, TheMeshHasOneQuadPerCharacterInTextOrder) {
  Text* t = MakeText("ab <b>c</b>");
  const Mesh& m = MeshOf(t);
  // The string has 11 UTF-16 units, and the seven that belong to the tags keep their quads too, so
  // a vertex index divided by 4 is still a text index.
  ASSERT_EQ(m.vertexCount(), 4 * 11);
  const std::vector<int> tris = m.GetTriangles(0);
  ASSERT_EQ(tris.size(), 6u * 11);
  for (int i = 0; i < 11; ++i) {
    const std::vector<int> quad(tris.begin() + i * 6, tris.begin() + i * 6 + 6);
    // Each quad is two triangles, 0-1-2 and 2-3-0, offset by four vertices per character; for i =
    // 1 that gives 4, 5, 6, 6, 7, 4.
    EXPECT_EQ(quad, (std::vector<int>{4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 2, 4 * i + 3, 4 * i})) << i;
  }
  // Top-left, top-right, bottom-right, bottom-left; "b" right of "a".
  EXPECT_LT(m.vertices[0].x, m.vertices[1].x);
  EXPECT_GT(m.vertices[0].y, m.vertices[3].y);
  // Glyph boxes may be narrower or wider than their advance, so neighbours can overlap slightly;
  // one unit of slack allows for it.
  EXPECT_GT(m.vertices[4].x, m.vertices[1].x - 1);
  EXPECT_EQ(t->mainTexture(), t->font()->texture());
  EXPECT_EQ(t->canvasRenderer()->texture(), t->font()->texture());
}

TEST_F(TextComponentTest, PositionsFollowPixelsPerUnit) {
  Text* t = MakeText("aa");
  canvas_->set_scaleFactor(2);
  const Mesh& m = MeshOf(t);
  EXPECT_EQ(t->pixelsPerUnit(), 2);
  // Glyphs at 28 px, drawn at half size.
  CharacterInfo a28;
  ASSERT_TRUE(t->font()->GetCharacterInfo(U'a', a28, 28));
  EXPECT_NEAR(m.vertices[4].x - m.vertices[0].x, a28.advance / 2.f, 0.01f);
  // The generator's cursor positions stay in pixels at the scaled size; only the mesh vertices are
  // divided by pixelsPerUnit.
  EXPECT_EQ(t->cachedTextGenerator().characters()[1].cursorPos.x - t->cachedTextGenerator().characters()[0].cursorPos.x,
            static_cast<float>(a28.advance));
  // Two characters of a28.advance pixels each, divided by 2 pixels per unit, come to exactly one
  // a28.advance.
  EXPECT_NEAR(t->preferredWidth(), a28.advance, 0.01f);
}

TEST_F(TextComponentTest, PreferredSizesReachFittersAndLayoutGroups) {
  // Width 39 is one pixel short of the 40 that "aa aa" needs, so each word gets its own line. The
  // initial height of 10 does not matter, because the fitter replaces it.
  Text* t = MakeText("aa aa aa", {39, 10});
  auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(t->rectTransform()->rect().height, 48, 0.01f);  // three lines of 16
  t->set_text("aa");
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(t->rectTransform()->rect().height, 16, 0.01f);

  RectTransform* row = MakeRect("Row", canvas_->transform(), {300, 40});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // With the width controlled and no forced expansion, the label gets its preferred width instead
  // of a share of the 300-wide row, so the checks below read the advance of "W" directly: 14, then
  // 28.
  group->set_childControlWidth(true);
  group->set_childForceExpandWidth(false);
  auto* label = Make<Text>("Label", row, {10, 10});
  label->set_text("W");
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(label->rectTransform()->rect().width, 14, 0.01f);
  label->set_fontSize(28);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(label->rectTransform()->rect().width, 28, 0.01f);
}

TEST_F(TextComponentTest, LayoutDirtyCallbacksRunOnTextChanges) {
  Text* t = MakeText("a");
  int calls = 0;
  // Registered after MakeText has set the first text, so that change is not counted. Of the three
  // setter calls below, the one repeating "b" changes nothing, which leaves 2.
  t->RegisterDirtyLayoutCallback([&] { ++calls; });
  t->set_text("b");
  t->set_text("b");  // unchanged
  t->set_fontStyle(FontStyle::Bold);
  EXPECT_EQ(calls, 2);
}

TEST_F(TextComponentTest, BadInputIsReplacedClampedAndLoggedOnce) {
  LogRecorder log;
  Text* t = MakeText("ok \xFF\xFE end");
  EXPECT_EQ(t->text(), "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
  // Three units for "ok ", one replacement for each of the two bad bytes and four for " end" make
  // 9, although each replacement takes three bytes in UTF-8.
  EXPECT_EQ(t->text16().size(), 9u);
  t->set_fontSize(0);
  EXPECT_EQ(t->fontSize(), Text::kMinFontSize);
  t->set_fontSize(10000);
  EXPECT_EQ(t->fontSize(), Text::kMaxFontSize);
  MakeText("other")->set_fontSize(-3);
  // Three sizes were out of range (0, 10000 and -3) on two components, yet the message appears
  // once: the limit on logging is not per component.
  EXPECT_EQ(log.Count("is outside 1 to 300"), 1);
  t->set_lineSpacing(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(t->lineSpacing(), 1);
  t->set_fontSize(14);
  EXPECT_GT(MeshOf(t).vertexCount(), 0);
}

TEST_F(TextComponentTest, AMissingFontAssetFallsBackToTheDefaultFontAndIsLogged) {
  MakeCanvas();
  // The recorder has to exist before Instantiate, which is where the font path is looked up and
  // the message logged.
  LogRecorder log;
  const nlohmann::json doc = {
      {"name", "Label"},
      {"components",
       {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 20}}}}},
        {{"type", "Text"},
         {"fields", {{"text", "hi"}, {"font", "Assets/Game/Fonts/Missing.ttf"}, {"fontSize", 20}}}}}}};
  const Template templ("Label", doc);
  GameObject* go = engine().Instantiate(templ);
  ASSERT_NE(go, nullptr);
  auto* t = go->GetComponent<Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->font(), Font::GetDefault());
  // The missing font does not stop the other fields of the component from being applied.
  EXPECT_EQ(t->fontSize(), 20);
  EXPECT_EQ(t->text(), "hi");
  EXPECT_TRUE(log.Contains("Assets/Game/Fonts/Missing.ttf"));
}

TEST_F(TextComponentTest, AnAtlasRebuildMakesEveryTextOfTheFontBuildItsMeshAgain) {
  Text* first = MakeText("first");
  const Mesh& before = MeshOf(first);
  // Copied by value, because `before` refers to a mesh that the rebuild may rewrite in place.
  const Vector4 uvBefore = before.uv0[0];
  // Many large glyphs overflow the atlas; the first text's glyphs move.
  std::string many;
  for (char c = '!'; c <= '~'; ++c) many.push_back(c);
  Text* big = MakeText(many, {2000, 200});
  big->set_fontSize(120);
  // At 120 px the 94 characters are far wider than 2000, and wrapped lines would not fit the
  // height of 200. On a single line all of them stay visible, which the vertex count at the end
  // relies on.
  big->set_horizontalOverflow(HorizontalWrapMode::Overflow);
  // Read before the update, since the large glyphs are requested while the meshes are built. The
  // assertion after it proves that a rebuild took place; without one, the comparison of
  // coordinates would say nothing.
  const uint64_t generation = first->font()->atlasGeneration();
  Canvas::ForceUpdateCanvases();
  ASSERT_GT(first->font()->atlasGeneration(), generation);
  const Mesh& after = *first->canvasRenderer()->mesh();
  EXPECT_NE(after.uv0[0], uvBefore);
  EXPECT_EQ(first->canvasRenderer()->texture(), first->font()->texture());
  EXPECT_EQ(big->canvasRenderer()->texture(), first->font()->texture());
  // Each mesh holds its own text's quads only, though both were built in one vertex helper.
  EXPECT_EQ(after.vertexCount(), 4 * 5);
  EXPECT_EQ(big->canvasRenderer()->mesh()->vertexCount(), 4 * static_cast<int>(many.size()));
}

TEST_F(TextComponentTest, GoldenParagraph) {
  Canvas* canvas = MakeCanvas(240, 150);
  auto* page = Make<Image>("Page", canvas->transform(), {240, 150});
  page->set_color({1, 1, 1, 1});
  auto* t = Make<Text>("Paragraph", page->transform(), {228, 140});
  // One paragraph covers bold, colour, italic and size tags, wrapping, a forced line break,
  // accented letters, a surrogate pair and a combining mark, so a change in any of these can alter
  // the golden image.
  t->set_text(
      "The quick brown fox <b>jumps</b> over the <color=#e04020>lazy dog</color>. "
      "<i>Wrapping</i> breaks at spaces; <size=20>sizes</size> mix on a line.\nA new line: "
      "\u00DCn\u00EFc\u00F6d\u00E9, "
      "\U0001F600 and a_\u0301 mark.");
  t->set_color({0.1f, 0.1f, 0.2f, 1});
  t->set_alignment(TextAnchor::MiddleCenter);
  qvtest::ExpectGolden("paragraph", *ReadScreenPixels(), QV_GOLDEN_DIR, QV_GOLDEN_OUT);
}

}  // namespace
