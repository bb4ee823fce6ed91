// The fixture of the bundle-loader and bundle-group tests: the resource-loader fixture (engine,
// bundles made with the content builder, a loopback server that serves, fails and stalls) plus
// helpers for requests, and the stall time-out restored after each test.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_store.h"
#include "resources/bundles/asset_bundle_group.h"
#include "resources/bundles/asset_bundle_loader.h"
#include "resources/loader/loader_fixture.h"

namespace qvtest {

class BundlesTest : public LoaderTest {
 protected:
  using Request = qv::AssetBundleGroupRequest;
  using LoaderPtr = std::shared_ptr<qv::AssetBundleLoader>;

  ~BundlesTest() override { qv::AssetBundleLoader::wwwTimeOut = kDefaultTimeOut; }

  static constexpr double kDefaultTimeOut = 10.0;

  bool RunUntilDone(const std::shared_ptr<Request>& request, double seconds = 1.0 / 60.0) {
    return RunUntil([&] { return request->isDone; }, seconds);
  }
  // A loader in hash mode for `b`, with the given URLs.
  static LoaderPtr HashLoader(const TestBundle& b, std::vector<std::string> urls) {
    return std::make_shared<qv::AssetBundleLoader>(b.name, engine::Hash128::Parse(b.hash), std::move(urls));
  }
  // Warning lines that contain `needle`.
  int Warnings(std::string_view needle) const {
    int n = 0;
    for (const auto& line : log_.lines())
      n += line.type == engine::LogType::Warning && line.condition.find(needle) != std::string::npos;
    return n;
  }
  static size_t LiveAssets() { return engine::AssetStore::Current().liveCount(); }
  // A bundle of one text asset of `size` bytes that do not compress, so downloads take pieces.
  static TestBundle BigBundle(const std::string& name, size_t size = 8 * kTricklePiece) {
    std::string bytes(size, '\0');
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x);
    }
    return MakeBundle(name, {{"Assets/Game/" + name + "/blob.txt", bytes}}, false);
  }
};

}  // namespace qvtest
