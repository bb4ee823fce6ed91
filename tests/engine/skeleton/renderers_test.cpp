// The two forms: the world renderer's mesh and materials, the UI graphic's own materials and
// alpha texture, skeleton assets packed by the content builder, resets, and bone following.
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"

#include <gmock/gmock.h>

#include "engine/assets/asset_bundle.h"
#include "engine/skeleton/bone_follower.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/world/mesh_renderer.h"
#include "skeleton_test.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace skeletontest {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Scenes for these tests come from MakeWorld and MakeUI, which add the component, give it a data
// asset and call Initialize(false), so a test starts from a built skeleton. A test then changes an
// input, runs Frames and reads what reached the MeshFilter, MeshRenderer or CanvasRenderer. Where
// a test swaps the asset on a built component, it calls Initialize(true) to have the skeleton
// built anew. The packing test takes the longer way round: source files go through the content
// builder into a bundle in memory, and the asset is loaded from there.
class RenderersTest : public SkeletonTest {
 protected:
  engine::SkeletonAnimation* MakeWorld(engine::SkeletonDataAsset* asset) {
    auto* go = engine().CreateGameObject("World");
    auto* s = go->AddComponent<engine::SkeletonAnimation>();
    s->set_skeletonDataAsset(asset);
    s->Initialize(false);
    return s;
  }
  engine::SkeletonGraphic* MakeUI(engine::SkeletonDataAsset* asset, engine::Transform* parent) {
    auto* g = Make<engine::SkeletonGraphic>("UI", parent);
    g->set_skeletonDataAsset(asset);
    g->Initialize(false);
    return g;
  }
};

TEST_F(RenderersTest, TheWorldFormDrawsOneSubMeshPerRunOfAPageWithItsOwnMaterials) {
  // The arms on a second page: the draw order legs, arm, torso, head, arm gives four runs.
  json atlas = qvtest::HeroAtlas("hero.png");
  // The new page gets index 1, which the region added next refers to.
  atlas["pages"].push_back({{"texture", "arms.png"}});
  atlas["regions"].push_back({{"name", "arm2"}, {"page", 1}, {"rect", {0, 16, 10, 3}}});
  json skeleton = qvtest::HeroSkeleton();
  // Only the region behind the attachment changes. The attachment keeps the name "arm", so
  // whatever looks it up by that name still finds it.
  for (json& slot : skeleton["slots"])
    if (slot["attachment"] == "arm") slot["attachments"][0]["region"] = "arm2";
  engine::SkeletonAnimation* world = MakeWorld(MakeHero(skeleton, 0, MakeAtlas(atlas)));
  ASSERT_TRUE(world->valid());
  Frames(1);
  const engine::Mesh* mesh = world->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  // Six attachments of four corners each make 24 vertices. A quad takes six indices, so the two
  // legs that share the first run make 12.
  EXPECT_EQ(mesh->vertexCount(), 6 * 4);
  ASSERT_EQ(mesh->subMeshCount(), 4);
  EXPECT_EQ(mesh->GetTriangles(0).size(), 12u) << "both legs";
  const auto& materials = world->GetComponent<engine::MeshRenderer>()->sharedMaterials();
  // The material list has one entry per submesh, while materialInstance() counts by atlas page.
  // The runs use pages 0, 1, 0, 1, so entries 1 and 3 must be the same material and not two
  // copies.
  ASSERT_EQ(materials.size(), 4u);
  EXPECT_EQ(materials[0].get(), world->materialInstance(0));
  EXPECT_EQ(materials[1].get(), world->materialInstance(1));
  EXPECT_EQ(materials[3].get(), materials[1].get());
  EXPECT_NE(world->materialInstance(0), world->skeletonDataAsset()->PageMaterial(0)) << "the renderer's own copy";
  EXPECT_EQ(world->materialInstance(1)->mainTexture()->name(), "arms.png");

  // Grey goes to the renderer's own materials, clamped; the same amount again changes nothing.
  world->SetSkeletonGrayScale(1.5f);
  EXPECT_EQ(world->grayScale(), 1.f);
  EXPECT_EQ(world->realGrayScale(), 1.f);
  EXPECT_EQ(world->materialInstance(1)->GetFloat("_Grey"), 1.f);
  // The asset's material may be shared by other renderers of the same asset, so the grey must not
  // reach it.
  EXPECT_FALSE(world->skeletonDataAsset()->PageMaterial(0)->HasProperty("_Grey"));
  // A marker written behind the renderer's back: if the repeated call below wrote to the materials
  // again, this would read 1 and not 0.3.
  world->materialInstance(0)->SetFloat("_Grey", 0.3f);
  world->SetSkeletonGrayScale(1.5f);
  EXPECT_EQ(world->materialInstance(0)->GetFloat("_Grey"), 0.3f) << "left alone";
  // Below the range the amount is clamped to 0, which differs from the current 1 and is therefore
  // written, replacing the marker.
  world->SetSkeletonGrayScale(-2);
  EXPECT_EQ(world->materialInstance(0)->GetFloat("_Grey"), 0.f);
}

// Playback is checked first, then a rebuild on bad data, which has to throw and leave no trace of
// the skeleton that was there before.
TEST_F(RenderersTest, TheWorldFormPlaysItsStateAtItsTimeScaleAndFailsLoudlyOnBadData) {
  engine::SkeletonAnimation* world = MakeWorld(MakeHero());
  world->state()->SetAnimation(0, "wave", false);
  world->timeScale = 0.5f;
  Frames(15, 1.0 / 60);  // 0.25 s, played at half speed
  // A quarter of the 0.5 s swing has played, so the arm has turned 30 of its 120 degrees, from
  // -170 to -140. One frame at half speed is worth 2 degrees, so the tolerance of 0.5 would show a
  // frame too many or too few.
  EXPECT_NEAR(world->skeleton()->FindBone("armR")->rotation, -170 + 0.125f / 0.5f * 120, 0.5);

  json broken = qvtest::HeroSkeleton();
  broken["bones"][1]["parent"] = "pelvis";
  // MakeHero expects an asset even for this document, so the bad parent comes to light only when
  // Initialize reads the data.
  world->set_skeletonDataAsset(MakeHero(broken));
  try {
    world->Initialize(true);
    // Reached only if Initialize did not throw; FAIL() also leaves the test here.
    FAIL() << "bad data";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("bone \"hip\": parent \"pelvis\" does not exist"));
  }
  EXPECT_FALSE(world->valid());
  EXPECT_EQ(world->state(), nullptr);
  Frames(1);
  // The mesh object stays but holds no vertices, so the last good pose is not left on screen.
  EXPECT_EQ(world->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 0);
}

TEST_F(RenderersTest, TheUIFormKeepsItsOwnMaterialWithTheGreyGlowAndAlphaKeywords) {
  // A page with an alpha texture: the first material has ALPHA_FLAG, which the graphic takes.
  json atlas = qvtest::HeroAtlas("hero.png");
  atlas["pages"][0]["alphaTexture"] = "hero_alpha.png";
  engine::SkeletonDataAsset* asset = MakeHero(qvtest::HeroSkeleton(), 0, MakeAtlas(atlas));
  engine::Canvas* canvas = MakeCanvas();
  engine::SkeletonGraphic* ui = MakeUI(asset, canvas->transform());
  int rebuilt = 0;
  // The listener is added after MakeUI has initialized the graphic, so the count covers only the
  // later rebuilds.
  ui->AddRebuildListener([&rebuilt](engine::SkeletonGraphic&) { ++rebuilt; });
  ui->startingAnimation = "idle";
  ui->startingLoop = true;
  // The starting animation was set after the first Initialize, so a forced one is needed for it to
  // begin playing.
  ui->Initialize(true);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(ui->state()->GetCurrent(0)->animation().name, "idle");
  ASSERT_NE(ui->alphaTexture(), nullptr);
  EXPECT_EQ(ui->alphaTexture()->name(), "hero_alpha.png");
  Frames(1);
  const engine::CanvasRenderer* cr = ui->canvasRenderer();
  ASSERT_EQ(cr->materialCount(), 1);
  // Kept to compare against below: grey, glow and stencil changes must alter this same material
  // and not put another in its place.
  engine::Material* own = cr->GetMaterial(0);
  EXPECT_EQ(own, ui->pageMaterial(0));
  EXPECT_EQ(own->shaderName(), "UI/Default-Advanced");
  EXPECT_EQ(own->mainTexture()->name(), "hero.png");
  EXPECT_TRUE(own->IsKeywordEnabled("ALPHA_FLAG"));
  EXPECT_EQ(own->GetTexture("_AlphaTex"), ui->alphaTexture());
  EXPECT_FALSE(own->IsKeywordEnabled("UI_GREY"));

  // The flags apply at the next material rebuild, on the same material.
  ui->isGray = true;
  ui->isHighLight = true;
  // The two flags are assigned directly, so the rebuild that turns them into keywords is asked for
  // here.
  ui->SetMaterialDirty();
  Frames(1);
  EXPECT_EQ(cr->GetMaterial(0), own);
  EXPECT_TRUE(own->IsKeywordEnabled("UI_GREY"));
  EXPECT_TRUE(own->IsKeywordEnabled("UI_GLOW"));
  // Under a mask the masking step's stencil material is copied in, the keywords kept.
  engine::Image* maskImage = Make<engine::Image>("Mask", canvas->transform());
  maskImage->gameObject()->AddComponent<engine::Mask>();
  // The graphic is moved under the mask only after it has drawn unmasked, so an existing material
  // has to take on the stencil properties.
  ui->transform()->SetParent(maskImage->transform(), false);
  Frames(1);
  EXPECT_EQ(cr->GetMaterial(0), own);
  EXPECT_TRUE(own->HasProperty("_StencilComp"));
  EXPECT_TRUE(own->IsKeywordEnabled("UI_GREY"));
  // Without an alpha texture the keyword goes; Clear empties the graphic.
  ui->set_skeletonDataAsset(MakeHero());
  ui->Initialize(true);
  EXPECT_EQ(ui->alphaTexture(), nullptr);
  Frames(1);
  EXPECT_FALSE(cr->GetMaterial(0)->IsKeywordEnabled("ALPHA_FLAG"));
  ui->Clear();
  Frames(1);
  EXPECT_FALSE(ui->IsValid());
  EXPECT_EQ(cr->materialCount(), 0);
  // Two forced Initialize calls make two rebuilds; Clear does not notify the listener.
  EXPECT_EQ(rebuilt, 2);
}

TEST_F(RenderersTest, SkeletonAssetsPackedByTheContentBuilderLoadResetAndLoadAgain) {
  std::vector<engine::BundleAssetSource> assets;
  // Assets are appended in order, and the checks below rely on it: 0 is the image, 1 the atlas, 2
  // the skeleton, 3 the plain data.
  auto add = [&assets](const std::string& path, std::string bytes) {
    assets.push_back(qvcontent::MakeAsset(path, {bytes.begin(), bytes.end()}));
  };
  const std::vector<uint8_t> png = qvtest::HeroPng();
  add("Assets/Game/Spine/hero.png", {png.begin(), png.end()});
  add("Assets/Game/Spine/hero.atlas", qvtest::HeroAtlas("Assets/Game/Spine/hero.png").dump());
  add("Assets/Game/Spine/hero.asset", qvtest::HeroDataAsset("Assets/Game/Spine/hero.atlas", 0.1f).dump());
  add("Assets/Game/Spine/plain.asset", R"({"speed": 3})");
  // Both .asset files share an extension and still get different kinds, so the extension alone
  // does not decide it.
  EXPECT_EQ(assets[2].kind, "skeleton");
  EXPECT_EQ(assets[1].kind, "atlas");
  EXPECT_EQ(assets[3].kind, "data");
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(qvcontent::BuildBundle("spine", assets));
  ASSERT_NE(bundle, nullptr);
  // Asked for any asset, the path gives skeleton data (what the UI helpers ask for).
  auto* asset = dynamic_cast<engine::SkeletonDataAsset*>(bundle->LoadAsset("Assets/Game/Spine/hero.asset"));
  ASSERT_NE(asset, nullptr);
  // The path in lower case finds the same object, so lookup ignores case and does not load a
  // second copy.
  EXPECT_EQ(bundle->LoadAsset<engine::SkeletonDataAsset>("assets/game/spine/hero.asset"), asset);
  EXPECT_FLOAT_EQ(asset->defaultMix(), 0.1f);
  std::shared_ptr<const engine::SkeletonData> data = asset->GetSkeletonData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->animations.size(), 3u);

  // Reset drops the data and the atlas's materials; a skeleton made before keeps its data.
  engine::Skeleton kept(data);
  engine::Ref<engine::Material> material = asset->PageMaterial(0);
  // Without this check a reference that was empty from the start would pass for a destroyed
  // material below.
  ASSERT_TRUE(material);
  asset->atlasAssets()[0]->Clear();
  asset->Clear();
  EXPECT_FALSE(material) << "the atlas's material is gone";
  EXPECT_EQ(kept.data().bones.size(), 9u);
  std::shared_ptr<const engine::SkeletonData> again = asset->GetSkeletonData();
  ASSERT_NE(again, nullptr);
  // The old data is still held by `data`, so its address cannot be reused, and a different pointer
  // proves that the file was read again.
  EXPECT_NE(again, data);
  EXPECT_NE(asset->PageMaterial(0), nullptr);

  // The builder refuses what the runtime would refuse.
  json broken = qvtest::HeroDataAsset("Assets/Game/Spine/hero.atlas");
  // The bone legR descends from root, so making it root's parent closes a loop.
  broken["skeleton"]["bones"][0]["parent"] = "legR";
  // This replaces entry 2, the skeleton. MakeAsset runs outside the try block, so the refusal has
  // to come from BuildBundle.
  assets[2] = qvcontent::MakeAsset("Assets/Game/Spine/hero.asset", [&] {
    const std::string text = broken.dump();
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  try {
    qvcontent::BuildBundle("spine", assets);
    FAIL() << "a cycle";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), HasSubstr("Assets/Game/Spine/hero.asset: bone \"root\": its parents form a cycle"));
  }
}

TEST_F(RenderersTest, TheBoneFollowerScalesTheBonePositionBeforeTheSkeletonsTransform) {
  engine::SkeletonAnimation* world = MakeWorld(MakeHero());
  world->transform()->localPosition = {10, 0, 5};
  world->transform()->localScale = {2, 2, 1};
  auto* follower = engine().CreateGameObject("Follower")->AddComponent<engine::BoneFollower>();
  follower->skeletonRenderer = world;
  follower->boneName = "head";  // at (0, 30), pointing along world x
  follower->posScale = 0.5f;
  Frames(1);
  // The head's (0, 30) is halved to (0, 15), doubled by the skeleton's scale to (0, 30), then
  // moved by (10, 0, 5). Halving after the transform would give x = 5 instead.
  EXPECT_VEC3_NEAR(follower->transform()->position(), 10, 30, 5);
  follower->followZPosition = false;
  follower->transform()->set_position({0, 0, -3});
  // The name changes after a bone was already found. A follower that held on to the old bone would
  // move back to (10, 30).
  follower->boneName = "tail";
  Frames(1);
  EXPECT_VEC3_NEAR(follower->transform()->position(), 0, 0, -3);  // an unknown bone leaves it alone
}

}  // namespace
}  // namespace skeletontest
