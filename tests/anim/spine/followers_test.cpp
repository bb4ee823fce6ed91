// The UI bone follower (as a direct child of the graphic and elsewhere, flips, missing bones,
// rebuilds) and the switch of a mesh renderer's drawing to a canvas renderer.
#include "anim/spine/switch_to_canvas_renderer.h"
#include "anim/spine/ui_bone_follower.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/layer_mask.h"
#include "engine/ui/ui_test.h"
#include "spine_fixture.h"

namespace spinetest {
namespace {

// Checks two components that bring skeletal graphics and canvas drawing together: one moves its
// object to a bone, the other hands a mesh renderer's mesh and materials to a canvas renderer.
// Their effects show once frames have run, so the tests change something, run frames and then
// look. The follower tests build a graphic from the packaged hero and attach followers to it; the
// switch tests reuse that fixture for its engine set-up but draw a hand-made triangle, except for
// the last one.
class FollowersTest : public SpineTest {
 protected:
  FollowersTest() { LoadPackaged(HeroBundle("spine")); }
  engine::SkeletonGraphic* Graphic() {
    qv::SpineUIHelper* ui = MakeUI();
    EXPECT_TRUE(ui->SetSkeletonAsset("Spine/hero"));
    // The offset keeps the graphic's space apart from the canvas's, so a follower that leaves out
    // the graphic's transform ends in the wrong place.
    ui->Animation()->rectTransform()->set_anchoredPosition({10, 5});
    return ui->Animation();
  }
  qv::UIBoneFollower* Follower(engine::SkeletonGraphic* graphic, engine::Transform* parent, const std::string& bone) {
    engine::GameObject* go = engine().CreateGameObject("Follower", parent);
    go->AddComponent<engine::RectTransform>();
    auto* f = go->AddComponent<qv::UIBoneFollower>();
    f->boneName = bone;
    f->set_SkeletonGraphic(graphic);
    return f;
  }
};

TEST_F(FollowersTest, ADirectChildTakesTheBoneUnscaledAndOthersTheGraphicsTransformOfItScaled) {
  engine::SkeletonGraphic* graphic = Graphic();
  graphic->skeleton()->x = 1;  // the root bone at (1, 2)
  graphic->skeleton()->y = 2;
  qv::UIBoneFollower* child = Follower(graphic, graphic->transform(), "head");
  child->posScale = 100;
  child->transform()->localPosition = {0, 0, 7};
  qv::UIBoneFollower* elsewhere = Follower(graphic, canvas_->transform(), "root");
  elsewhere->posScale = 100;
  Frames(2);
  // The head is 30 above the root, so with the skeleton at (1, 2) it is at (1, 32); posScale would
  // have made that (100, 3200). The z of 7 is overwritten.
  EXPECT_VEC3_NEAR(child->transform()->localPosition, 1, 32, 0);
  // The root's (1, 2) is first multiplied by posScale, and the result then goes through the
  // graphic's transform.
  const engine::Vector3 expected = graphic->transform()->TransformPoint({100, 200, 0});
  EXPECT_VEC3_NEAR(elsewhere->transform()->position(), expected.x, expected.y, expected.z);
  child->followZPosition = false;
  child->transform()->localPosition = {0, 0, 7};
  Frames(1);
  EXPECT_VEC3_NEAR(child->transform()->localPosition, 1, 32, 7);
  // A rebuilt graphic makes the followers find their bone in the new skeleton.
  graphic->Initialize(true);
  Frames(2);
  // The new skeleton is back at the origin, so the head is at (0, 30); the z of 7 stays because
  // followZPosition is still off.
  EXPECT_VEC3_NEAR(child->transform()->localPosition, 0, 30, 7);
  graphic->Clear();
  Frames(2);
  EXPECT_FALSE(child->valid);
}

TEST_F(FollowersTest, TheFlipMirrorsOnlyWhenExactlyOneAxisIsFlipped) {
  engine::SkeletonGraphic* graphic = Graphic();
  qv::UIBoneFollower* follower = Follower(graphic, canvas_->transform(), "hand");
  follower->followSkeletonFlip = true;
  follower->followBoneScale = true;
  struct Case {
    bool x, y;
    float scaleY;
  };
  // The sign of y is that of the two flips combined: one flip mirrors, while two amount to a half
  // turn and need no mirroring. The x scale stays 1 throughout.
  for (const Case c : {Case{false, false, 1}, Case{true, false, -1}, Case{false, true, -1}, Case{true, true, 1}}) {
    graphic->skeleton()->flipX = c.x;
    graphic->skeleton()->flipY = c.y;
    Frames(1);
    EXPECT_VEC3_NEAR(follower->transform()->localScale, 1, c.scaleY, 1);
  }
}

TEST_F(FollowersTest, AMissingBoneIsLoggedOncePerNameAndTheFollowerStays) {
  engine::SkeletonGraphic* graphic = Graphic();
  qv::UIBoneFollower* follower = Follower(graphic, canvas_->transform(), "tail");
  follower->transform()->localPosition = {3, 4, 0};
  Frames(5);
  EXPECT_EQ(log_.Count("Bone not found: tail"), 1);
  EXPECT_VEC3_NEAR(follower->transform()->localPosition, 3, 4, 0);
  // A new name is looked up again and gets a message of its own, so having logged one failure must
  // not silence the next name.
  follower->boneName = "wing";
  Frames(3);
  EXPECT_EQ(log_.Count("Bone not found: wing"), 1);
  follower->boneName = "hand";
  Frames(1);
  EXPECT_FALSE(follower->transform()->localPosition == (engine::Vector3{3, 4, 0}));
}

class SwitchTest : public FollowersTest {
 protected:
  // An object under the canvas drawing a mesh of `subMeshes` sub-meshes with as many materials.
  engine::GameObject* MeshObject(int subMeshes) {
    if (canvas_ == nullptr) canvas_ = engine().CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine().CreateGameObject("Mesh", canvas_->transform());
    mesh_ = std::make_unique<engine::Mesh>();
    mesh_->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<engine::Ref<engine::Material>> materials;
    for (int i = 0; i < subMeshes; ++i) {
      mesh_->SetTriangles({0, 1, 2}, i);
      // The list keeps the materials of all calls, so materials_[0] belongs to the first object
      // made in a test. Holding them by pointer keeps their addresses valid while the list grows.
      materials_.push_back(std::make_unique<engine::Material>("m" + std::to_string(i), "Skeleton/Tint"));
      materials.emplace_back(materials_.back().get());
    }
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh_.get());
    go->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
    return go;
  }
  std::unique_ptr<engine::Mesh> mesh_;
  std::vector<std::unique_ptr<engine::Material>> materials_;
  engine::Material replacement_{"replacement", "UI/Default"};
};

TEST_F(SwitchTest, AModifierRegisteredLateWaitsForTheDirtyMark) {
  auto* sw = MeshObject(2)->AddComponent<qv::SwitchToCanvasRenderer>();
  Frames(1);
  engine::CanvasRenderer* cr = sw->canvasRenderer.get();
  ASSERT_NE(cr, nullptr);
  ASSERT_EQ(cr->materialCount(), 2);
  EXPECT_EQ(cr->GetMaterial(1), materials_[1].get());
  EXPECT_EQ(cr->mesh()->subMeshCount(), 2);
  std::vector<std::string> seen;
  qv::SwitchToCanvasRenderer::MaterialModifier modifier = [&](engine::Material* m) {
    seen.push_back(m->name());
    return &replacement_;
  };
  sw->RegisterMaterialModifier(modifier);
  Frames(2);
  EXPECT_EQ(cr->GetMaterial(0), materials_[0].get()) << "no effect yet";
  // The materials were copied in the first frame and are kept until marked dirty; the next copy
  // then runs the modifier once per sub-mesh, in order.
  sw->SetMaterialsDirty();
  Frames(1);
  EXPECT_EQ(cr->GetMaterial(0), &replacement_);
  EXPECT_THAT(seen, ::testing::ElementsAre("m0", "m1"));
  Frames(1);
  EXPECT_EQ(seen.size(), 2u) << "copied once";
}

TEST_F(SwitchTest, UnregisteringWithoutAnyModifierFailsAndAnUnknownOneChangesNothing) {
  auto* sw = MeshObject(1)->AddComponent<qv::SwitchToCanvasRenderer>();
  qv::SwitchToCanvasRenderer::MaterialModifier a = [this](engine::Material*) { return &replacement_; };
  qv::SwitchToCanvasRenderer::MaterialModifier b = [](engine::Material* m) { return m; };
  try {
    sw->UnregisterMaterialModifier(a);
    FAIL() << "nothing registered";
  } catch (const std::logic_error& e) {
    // The text is compared exactly, so a change of its wording has to be made here too.
    EXPECT_STREQ(e.what(), "Modifer has not been registered");
  }
  // Registered before the first frame, the modifier is used by the first copy and needs no dirty
  // mark.
  sw->RegisterMaterialModifier(a);
  sw->UnregisterMaterialModifier(b);
  Frames(1);
  EXPECT_EQ(sw->canvasRenderer->GetMaterial(0), &replacement_) << "a stays";
  sw->UnregisterMaterialModifier(a);
  sw->SetMaterialsDirty();
  Frames(1);
  EXPECT_EQ(sw->canvasRenderer->GetMaterial(0), materials_[0].get());
}

TEST_F(SwitchTest, MoreThanEightSubMeshesAreLoggedOnceAndTheRestLeftOut) {
  engine::GameObject* go = MeshObject(9);
  auto* sw = go->AddComponent<qv::SwitchToCanvasRenderer>();
  Frames(3);
  EXPECT_EQ(log_.Count("submesh count more than 8:Mesh"), 1);
  // Only eight materials are passed on, while the mesh is handed over whole, with all nine
  // sub-meshes.
  EXPECT_EQ(sw->canvasRenderer->materialCount(), 8);
  EXPECT_EQ(sw->canvasRenderer->mesh()->subMeshCount(), 9);
}

TEST_F(SwitchTest, TheObjectHidesOnTheIgnoreRenderLayerAndComesBackWhenTheSwitchGoes) {
  engine::GameObject* plain = MeshObject(1);
  plain->layer = 3;
  plain->AddComponent<qv::SwitchToCanvasRenderer>();
  Frames(1);
  EXPECT_EQ(plain->layer, 3) << "the project has no such layer";
  // The name is given only after the first object was checked, since that part needs a project
  // without the layer.
  engine::LayerMask::SetLayerName(9, "IgnoreRender");
  engine::GameObject* go = MeshObject(1);
  go->layer = 4;
  auto* sw = go->AddComponent<qv::SwitchToCanvasRenderer>();
  Frames(1);
  EXPECT_EQ(go->layer, 9);
  // Taken before the switch is destroyed, because the renderer is tested afterwards, when sw can
  // no longer be read.
  engine::Ref<engine::CanvasRenderer> cr = sw->canvasRenderer;
  engine().DestroyImmediate(sw);
  Frames(1);
  EXPECT_EQ(go->layer, 4);
  EXPECT_FALSE(cr);
}

TEST_F(SwitchTest, MakeAddsTheSwitchWhereverAMeshRendererIs) {
  engine::GameObject* a = MeshObject(1);
  engine::GameObject* b = MeshObject(1);
  b->transform()->SetParent(a->transform());
  b->SetActive(false);
  a->AddComponent<qv::SwitchToCanvasRenderer>();
  qv::SwitchToCanvasRenderer::Make(canvas_->gameObject());
  std::vector<qv::SwitchToCanvasRenderer*> found;
  a->GetComponents(found);
  b->GetComponents(found);
  // Two means one on each: Make did not add a second to a, and it did reach the inactive child b.
  EXPECT_EQ(found.size(), 2u);
  qv::SwitchToCanvasRenderer::Make(nullptr);
}

TEST_F(SwitchTest, AWorldSkeletonDrawsThroughTheCanvas) {
  // MakeWorld, unlike MakeUI, does not create the canvas.
  if (canvas_ == nullptr) canvas_ = engine().CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
  qv::SpineRenderHelper* world = MakeWorld();
  world->transform()->SetParent(canvas_->transform());
  ASSERT_TRUE(world->SetSkeletonAsset("Spine/hero"));
  auto* sw = world->gameObject()->AddComponent<qv::SwitchToCanvasRenderer>();
  Frames(2);
  const engine::Mesh* drawn = sw->canvasRenderer->mesh();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->vertexCount(), 24);
  EXPECT_EQ(sw->canvasRenderer->GetMaterial(0), world->Animation()->materialInstance(0));
}

}  // namespace
}  // namespace spinetest
