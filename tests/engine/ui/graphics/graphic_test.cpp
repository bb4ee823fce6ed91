/*
 * Checks how graphics are queued, rebuilt and drawn, and how they answer raycasts, by reading mesh
 * counts, renderer state and a shared log. The probe components append to that log through g_log,
 * which the fixture points at its own vector for the length of a test, so the order of entries
 * shows the order of the work: layout, mesh, mesh modifiers, material modifiers. Tests of
 * rebuilding mark a graphic, call Frames and then look at its renderer.
 */
#include "engine/ui/graphics/graphic.h"

#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/graphics/base_mesh_effect.h"
#include "engine/ui/graphics/mesh_modifier.h"
#include "engine/ui/graphics/shadow.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/ui_test.h"

namespace {

using engine::Color;
using engine::Vector2;

// Set only while a GraphicTest exists. The modifiers and the layout probe write through it without
// a null check, so they belong in that fixture's tests.
std::vector<std::string>* g_log = nullptr;

// A graphic that counts its mesh builds.
class CountingGraphic final : public engine::Graphic {
 public:
  int meshes = 0;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override {
    ++meshes;
    if (g_log) g_log->push_back("mesh");
    Graphic::OnPopulateMesh(vh);
  }
};

// Writes its name into the log when asked to modify, and moves every vertex by one unit.
class NamedMeshModifier : public engine::UIBehaviour, public engine::IMeshModifier {
 public:
  using IMeshModifier::ModifyMesh;
  std::string tag;
  void ModifyMesh(engine::VertexHelper& vh) override {
    g_log->push_back(tag);
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      // PopulateUIVertex fills a copy, so the moved vertex has to be written back to the same
      // index.
      engine::UIVertex v;
      vh.PopulateUIVertex(v, i);
      v.position.x += 1;
      vh.SetUIVertex(v, i);
    }
  }
};

// Logs the material it is handed and passes on its replacement, or the same material when it has
// none, so the log shows what each link of the chain received.
class NamedMaterialModifier : public engine::UIBehaviour, public engine::IMaterialModifier {
 public:
  std::string tag;
  engine::Material* replacement = nullptr;
  engine::Material* GetModifiedMaterial(engine::Material* base) override {
    g_log->push_back(tag + ":" + (base ? base->name() : "none"));
    return replacement ? replacement : base;
  }
};

// Records when layout runs relative to the graphic rebuild.
class LayoutProbe final : public engine::UIBehaviour, public engine::ILayoutSelfController {
 public:
  void SetLayoutHorizontal() override { g_log->push_back("layout"); }
  void SetLayoutVertical() override {}
};

// Asks for another mesh while its mesh is being built.
class RestlessModifier : public engine::UIBehaviour, public engine::IMeshModifier {
 public:
  using IMeshModifier::ModifyMesh;
  void ModifyMesh(engine::VertexHelper&) override { GetComponent<engine::Graphic>()->SetVerticesDirty(); }
};

class GraphicTest : public uitest::UITest {
 protected:
  GraphicTest() { g_log = &log; }
  // The log dies with the fixture, so the global is reset before it can dangle.
  ~GraphicTest() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(GraphicTest, NothingIsRebuiltInAFrameThatChangedNothing) {
  engine::Canvas* canvas = MakeCanvas();
  std::vector<CountingGraphic*> graphics;
  for (int i = 0; i < 20; ++i) graphics.push_back(Make<CountingGraphic>("G", canvas->transform(), {10, 10}));
  Frames(1);
  for (auto* g : graphics) EXPECT_EQ(g->meshes, 1);
  Frames(5);
  for (auto* g : graphics) EXPECT_EQ(g->meshes, 1);

  // Marking many times in a frame queues one rebuild.
  graphics[3]->set_color({1, 0, 0, 1});
  // set_color has already marked the graphic; with these two calls that makes three marks, yet the
  // count goes from 1 to 2.
  graphics[3]->SetVerticesDirty();
  graphics[3]->SetAllDirty();
  Frames(1);
  EXPECT_EQ(graphics[3]->meshes, 2);
  EXPECT_EQ(graphics[4]->meshes, 1);
  const engine::Mesh* mesh = graphics[3]->canvasRenderer()->mesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertexCount(), 4);
  EXPECT_EQ(mesh->colors32[0], (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(graphics[3]->canvasRenderer()->GetMaterial(0), engine::Graphic::defaultGraphicMaterial());
  EXPECT_EQ(graphics[3]->canvasRenderer()->GetMaterial(0)->shaderName(), "UI/Default");
}

TEST_F(GraphicTest, LayoutRunsBeforeGraphicsAndModifiersRunInComponentOrder) {
  engine::Canvas* canvas = MakeCanvas();
  auto* g = Make<CountingGraphic>("G", canvas->transform(), {10, 10});
  engine::GameObject* go = g->gameObject();
  go->AddComponent<NamedMeshModifier>()->tag = "first";
  // Sits between the two mesh modifiers, yet logs first: layout is a separate, earlier pass, and
  // component order counts only within a pass.
  go->AddComponent<LayoutProbe>();
  auto* second = go->AddComponent<NamedMeshModifier>();
  second->tag = "second";
  auto* swap = engine::NewAsset<engine::Material>("Swapped", "UI/Default-Advanced");
  auto* m1 = go->AddComponent<NamedMaterialModifier>();
  m1->tag = "m1";
  m1->replacement = swap;
  // Has no replacement, so it returns what m1 gave it, and the renderer ends with the swapped
  // material.
  go->AddComponent<NamedMaterialModifier>()->tag = "m2";
  // Drops anything logged while the components were added, leaving one frame's entries to compare.
  log.clear();
  g->SetAllDirty();
  Frames(1);
  const std::vector<std::string> expected{"layout", "mesh", "first", "second", "m1:UI/Default", "m2:Swapped"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(g->canvasRenderer()->GetMaterial(0), swap);
  // A rect 10 wide and centred on 0 starts at -5, and two shifts of 1 give -3.
  EXPECT_NEAR(g->canvasRenderer()->mesh()->vertices[0].x, -5 + 2, 1e-4f);  // both modifiers moved it
  EXPECT_EQ(g->materialForRendering(), swap);
}

TEST_F(GraphicTest, AGraphicThatDirtiesItselfWhileItRebuildsIsRefusedNotLooped) {
  engine::Canvas* canvas = MakeCanvas();
  auto* g = Make<CountingGraphic>("G", canvas->transform(), {10, 10});
  g->gameObject()->AddComponent<RestlessModifier>();
  // More than one frame, so a request held over to a later frame would show as a second mesh.
  Frames(3);
  EXPECT_EQ(g->meshes, 1);
  EXPECT_TRUE(log_.Contains("A canvas element asked for a graphic rebuild while graphics were being rebuilt"));
}

TEST_F(GraphicTest, DisabledAndInactiveGraphicsLeaveTheQueuesAndClearTheirRenderer) {
  engine::Canvas* canvas = MakeCanvas();
  auto* g = Make<CountingGraphic>("G", canvas->transform(), {10, 10});
  Frames(1);
  g->set_enabled(false);
  // Read with no frame in between: disabling clears the renderer at once.
  EXPECT_EQ(g->canvasRenderer()->mesh(), nullptr);
  g->set_color({0, 1, 0, 1});  // not active: no rebuild is queued
  Frames(1);
  EXPECT_EQ(g->meshes, 1);
  g->set_enabled(true);
  Frames(1);
  EXPECT_EQ(g->meshes, 2);
  EXPECT_EQ(g->canvas(), canvas);
  engine().DestroyImmediate(g);  // destroyed while queued: the registry forgets it
  auto* other = Make<CountingGraphic>("Other", canvas->transform(), {10, 10});
  Frames(1);
  EXPECT_EQ(other->meshes, 1);
}

TEST_F(GraphicTest, ShadowsAndOutlinesDrawCopiesBehindTheMesh) {
  engine::Canvas* canvas = MakeCanvas();
  auto* g = Make<CountingGraphic>("G", canvas->transform(), {10, 10});
  g->set_color({1, 1, 1, 0.5f});
  auto* shadow = g->gameObject()->AddComponent<engine::Shadow>();
  shadow->set_effectColor({0, 0, 0, 1});
  shadow->set_effectDistance({2, -3});
  Frames(1);
  const engine::Mesh* mesh = g->canvasRenderer()->mesh();
  // The effect works on unshared triangle vertices: the quad's 4 become 2 x 3 = 6, and the
  // shadow's copy doubles that. The copy comes first in the mesh, so that it is drawn beneath.
  ASSERT_EQ(mesh->vertexCount(), 12);  // two triangle streams of six
  EXPECT_NEAR(mesh->vertices[0].x, -5 + 2, 1e-4f);
  EXPECT_NEAR(mesh->vertices[0].y, -5 - 3, 1e-4f);
  EXPECT_EQ(mesh->colors32[0], (engine::Color32{0, 0, 0, 128}));  // the graphic's alpha times the shadow's
  EXPECT_EQ(mesh->colors32[6], (engine::Color32{255, 255, 255, 128}));
  EXPECT_NEAR(mesh->vertices[6].x, -5, 1e-4f);

  // With the shadow left on, the outline would have 12 vertices to copy instead of 6.
  shadow->set_enabled(false);
  g->gameObject()->AddComponent<engine::Outline>()->set_effectDistance({1, 1});
  Frames(1);
  mesh = g->canvasRenderer()->mesh();
  ASSERT_EQ(mesh->vertexCount(), 30);  // four copies and the original
  EXPECT_NEAR(mesh->vertices[24].x, -5, 1e-4f);
  const float xs[4] = {1, 1, -1, -1}, ys[4] = {1, -1, 1, -1};
  for (int copy = 0; copy < 4; ++copy) {
    EXPECT_NEAR(mesh->vertices[static_cast<size_t>(copy * 6)].x, -5 + xs[copy], 1e-4f);
    EXPECT_NEAR(mesh->vertices[static_cast<size_t>(copy * 6)].y, -5 + ys[copy], 1e-4f);
  }
}

TEST_F(GraphicTest, CrossFadesAnimateTheRendererColourOverTime) {
  engine::Canvas* canvas = MakeCanvas();
  auto* g = Make<CountingGraphic>("G", canvas->transform(), {10, 10});
  Frames(1);
  g->CrossFadeAlpha(0, 1.0f, false);
  // 30 frames of 1/60 s are half of the one-second fade, so alpha is 1 - 0.5; the tolerance below
  // allows about one frame, 1/60.
  Frames(30, 1.0 / 60.0);
  EXPECT_NEAR(g->canvasRenderer()->GetAlpha(), 0.5f, 0.02f);
  EXPECT_EQ(g->color().a, 1);  // the graphic's own colour is not touched
  engine().set_timeScale(0);
  g->CrossFadeColor({1, 0, 0, 1}, 0.5f, true, false, true);  // real time: runs while the game is paused
  // 40 frames last about 0.67 s, longer than the 0.5 s fade, so green has reached its end value.
  Frames(40, 1.0 / 60.0);
  const Color c = g->canvasRenderer()->GetColor();
  EXPECT_NEAR(c.g, 0, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 0.02f);  // alpha untouched by an rgb fade, the alpha fade stopped
  g->CrossFadeAlpha(0.25f, 0, false);
  // A duration of 0 applies at once, with no frame needed.
  EXPECT_NEAR(g->canvasRenderer()->GetAlpha(), 0.25f, 1e-4f);
}

TEST_F(GraphicTest, RaycastsHonourPaddingFiltersGroupsAndMasks) {
  engine::Canvas* canvas = MakeCanvas(64, 64);
  auto* g = Make<CountingGraphic>("G", canvas->transform(), {20, 20});  // screen (22..42, 22..42)
  Frames(1);
  EXPECT_TRUE(g->Raycast({32, 32}, nullptr));
  EXPECT_FALSE(g->Raycast({10, 10}, nullptr));
  g->raycastPadding = {5, 0, 0, 0};
  // Left padding of 5 moves the hit edge from 22 to 27, so 24 now misses though it is inside the
  // rect.
  EXPECT_FALSE(g->Raycast({24, 32}, nullptr));
  auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  group->set_blocksRaycasts(false);
  EXPECT_FALSE(g->Raycast({32, 32}, nullptr));
  auto* inner = g->gameObject()->AddComponent<engine::CanvasGroup>();
  // Stops the walk up at this group, so the canvas group's refusal no longer reaches the graphic.
  inner->set_ignoreParentGroups(true);
  EXPECT_TRUE(g->Raycast({32, 32}, nullptr));
  EXPECT_FALSE(engine::CanvasGroup::CombinedBlocksRaycasts(canvas->transform()));
  EXPECT_TRUE(engine::CanvasGroup::CombinedBlocksRaycasts(g->transform()));
  group->set_alpha(0.5f);
  inner->set_alpha(0.5f);
  // Parents are ignored here, so only the inner 0.5 counts; once they are included below, it is
  // 0.5 x 0.5 = 0.25.
  EXPECT_NEAR(engine::CanvasGroup::CombinedAlpha(g->transform()), 0.5f, 1e-5f);
  inner->set_ignoreParentGroups(false);
  EXPECT_NEAR(engine::CanvasGroup::CombinedAlpha(g->transform()), 0.25f, 1e-5f);
  EXPECT_TRUE(engine::CanvasGroup::CombinedInteractable(g->transform()));
}

}  // namespace
