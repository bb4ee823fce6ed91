// What the software renderer draws of posed skeletons: the world form through a camera and the
// UI form in an overlay canvas, compared with a golden image.
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"
#include "engine/ui/camera/camera.h"
#include "skeleton_test.h"

namespace skeletontest {
namespace {

class SkeletonGoldenTest : public SkeletonTest {};

TEST_F(SkeletonGoldenTest, BothFormsDrawTheHeroInItsPose) {
  engine::SkeletonDataAsset* hero = MakeHero();
  // The world: one unit a pixel, the hero on the left with its right arm raised by the idle
  // swing (40 degrees at 1 s).
  engine::Canvas* canvas = MakeCanvas(96, 64);
  auto* cameraObject = engine().CreateGameObject("Camera");
  cameraObject->transform()->localPosition = {0, 20, -10};
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 32;
  camera->backgroundColor = {0.15f, 0.15f, 0.2f, 1};
  auto* world = engine().CreateGameObject("World")->AddComponent<engine::SkeletonAnimation>();
  world->transform()->localPosition = {-24, 0, 0};
  world->set_skeletonDataAsset(hero);
  world->AnimationName = "idle";
  world->loop = true;
  world->Initialize(false);
  // The canvas: the hero mirrored on the right, waving (120 degrees at the end of "wave").
  auto* ui = Make<engine::SkeletonGraphic>("UI", canvas->transform());
  ui->rectTransform()->set_anchoredPosition({24, -20});
  ui->set_skeletonDataAsset(hero);
  ui->Initialize(false);
  ui->state()->SetAnimation(0, "wave", false);
  ui->skeleton()->flipX = true;
  Frames(60, 1.0 / 60);
  ExpectGolden("posed_skeleton", *Shot());
}

}  // namespace
}  // namespace skeletontest
