// The fixture of the skeletal-animation helper suites: the download fixture (engine, resource
// loader, bundles made by the content builder, a loopback server) with the canvas UI and the
// skeletal runtime set up, and the hero (with an "Idle" animation besides its "idle") packed
// into bundles.
#pragma once

#include <string>
#include <vector>

#include "anim/spine/register_types.h"
#include "anim/spine/spine_render_helper.h"
#include "anim/spine/spine_ui_helper.h"
#include "engine/skeleton/skeleton_setup.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "resources/downloads/downloads_fixture.h"
#include "support/hero_skeleton.h"

namespace spinetest {

using qvtest::TestBundle;

// Every report a load's onDone gave.
struct Heard {
  std::vector<bool> reports;
  qv::SpineHelper::LoadDoneCallback Callback() {
    return [this](bool ok) { reports.push_back(ok); };
  }
};

class SpineTest : public qvtest::DownloadTest {
 protected:
  SpineTest() {
    engine::SetUpEngineUI();
    engine::SetUpSkeletons();
    qv::RegisterSpineTypes();
  }

  // The hero's skeleton with "Idle", a copy of "idle".
  static nlohmann::json Skeleton() {
    nlohmann::json s = qvtest::HeroSkeleton();
    nlohmann::json idle = s["animations"][0];
    idle["name"] = "Idle";
    s["animations"].push_back(idle);
    return s;
  }
  // The hero packed as "Assets/Game/<folder>/hero.asset" (with its atlas and texture), or a
  // bundle of the texture alone with `withSkeleton` false.
  static TestBundle HeroBundle(const std::string& name, const std::string& folder = "Spine", bool withSkeleton = true) {
    const std::string dir = "Assets/Game/" + folder + "/";
    const std::vector<uint8_t> png = qvtest::HeroPng();
    Files files = {{dir + "hero.png", std::string(png.begin(), png.end())}};
    if (withSkeleton) {
      nlohmann::json data = qvtest::HeroDataAsset(dir + "hero.atlas");
      data["skeleton"] = Skeleton();
      files.push_back({dir + "hero.atlas", qvtest::HeroAtlas(dir + "hero.png").dump()});
      files.push_back({dir + "hero.asset", data.dump()});
    }
    return MakeBundle(name, files);
  }
  void LoadPackaged(const TestBundle& b) {
    Package(b);
    EXPECT_TRUE(LoadFromPackage(b).ok);
  }
  // The hero's bundle registered as on demand for "Spine/hero", served from `route`.
  void OnDemand(const TestBundle& b, const std::string& route = "/cdn/") {
    Serve(b);
    Register({{b, "Assets/Game/Spine/hero", {Url(route, b.name)}}});
  }

  qv::SpineRenderHelper* MakeWorld(const std::string& name = "World") {
    engine::GameObject* go = engine().CreateGameObject(name);
    go->AddComponent<engine::SkeletonAnimation>();
    return go->AddComponent<qv::SpineRenderHelper>();
  }
  qv::SpineUIHelper* MakeUI(const std::string& name = "UI") {
    if (canvas_ == nullptr) canvas_ = engine().CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine().CreateGameObject(name, canvas_->transform());
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::SkeletonGraphic>();
    return go->AddComponent<qv::SpineUIHelper>();
  }

  engine::Canvas* canvas_ = nullptr;
};

}  // namespace spinetest
