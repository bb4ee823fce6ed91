// The fixture of the resource-facade tests: the bundle fixture (engine, bundles made with the
// content builder, a loopback server) plus manifests packaged in the streaming-assets folder
// with or without their "_meta" setting bundle, and helpers that open and load groups.
#pragma once

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/text_asset.h"
#include "resources/bundles/bundles_fixture.h"
#include "resources/game_res/game_res.h"
#include "resources/game_res/virtual_bundles.h"

namespace qvtest {

class GameResTest : public BundlesTest {
 protected:
  using Group = qv::CrossAssetBundleGroup;
  using GroupPtr = std::shared_ptr<Group>;

  // A setting bundle of `manifestName` whose first asset holds `settingJson`.
  static TestBundle SettingBundle(const std::string& manifestName, const std::string& settingJson) {
    std::string name = manifestName + "_meta";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return MakeBundle(name, {{"Assets/Game/Meta/" + manifestName + ".asset", settingJson}});
  }
  // Packages the bundles and the manifest that lists them (in that order).
  void PackageManifest(const std::string& manifestName, const std::vector<TestBundle>& bundles) {
    for (const TestBundle& b : bundles) Package(b);
    Package(MakeManifest(manifestName, bundles));
  }

  // Opens the manifest through the facade and runs frames until its group is registered.
  GroupPtr Open(const std::string& manifestName, std::vector<std::string> fallback = {}) {
    GroupPtr opened;
    qv::GameRes::CreateAsync(
        manifestName, [&opened](GroupPtr g) { opened = std::move(g); }, std::move(fallback));
    EXPECT_TRUE(RunUntil([&] { return opened != nullptr; })) << manifestName;
    return opened;
  }
  // Loads every bundle of the group; the request's success.
  bool LoadAll(const GroupPtr& group) {
    const std::shared_ptr<Request> request = group->LoadAllBundlesAsync();
    EXPECT_TRUE(RunUntilDone(request));
    return request->success;
  }
  // The text of a text asset, or "<none>".
  static std::string TextOf(engine::Object* asset) {
    auto* text = dynamic_cast<engine::TextAsset*>(asset);
    return text ? std::string(text->text()) : "<none>";
  }
  static const engine::AssetType& Text() { return engine::AssetType::Of<engine::TextAsset>(); }
  // Error lines that contain `needle`.
  int Errors(std::string_view needle) const {
    int n = 0;
    for (const auto& line : log_.lines())
      n += line.type != engine::LogType::Log && line.condition.find(needle) != std::string::npos;
    return n;
  }
};

// The error text of `call`, or "" when it does not throw.
template <class F>
std::string ErrorOf(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace qvtest
