/*
 * Takes bundle manifests from encoding to lookup: a payload is wrapped as the single asset of an
 * in-memory bundle, loaded back through the bundle loader, and then asked for names, hashes and
 * dependencies. Well-formed payloads come from the manifest's own encoder. Broken ones are raw
 * JSON text that the loader has to refuse.
 */
#include "engine/assets/bundle_manifest.h"

#include <gtest/gtest.h>

#include "bundle_fixture.h"
#include "engine/assets/asset_bundle.h"

namespace {

using engine::AssetBundleManifest;
using engine::Hash128;

class BundleManifestTest : public qvtest::EngineTest {
 protected:
  // Null comes back both when the bundle fails to load and when the asset inside it does, so the
  // malformed cases also look at the log.
  AssetBundleManifest* Load(std::vector<uint8_t> payload) {
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(engine::EncodeBundle(
        "m", {{"assetbundlemanifest", "AssetBundleManifest", "manifest", std::move(payload)}}, true));
    return b ? b->LoadAsset<AssetBundleManifest>("assetbundlemanifest") : nullptr;
  }
  std::vector<uint8_t> Json(const std::string& text) { return {text.begin(), text.end()}; }
  const Hash128 h1 = Hash128(1, 1), h2 = Hash128(2, 2), h3 = Hash128(3, 3), h4 = Hash128(4, 4);
};

TEST_F(BundleManifestTest, ListsBundlesInOrderWithHashesAndDependencies) {
  AssetBundleManifest* m = Load(AssetBundleManifest::Encode({
      {"ui.hd", h1, {"fonts", "atlas"}},
      {"ui.sd", h2, {}},
      {"fonts", h3, {"atlas"}},
      {"atlas", h4, {}},
  }));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetAllAssetBundles(), (std::vector<std::string>{"ui.hd", "ui.sd", "fonts", "atlas"}));
  EXPECT_EQ(m->GetAssetBundleHash("fonts"), h3);
  EXPECT_FALSE(m->GetAssetBundleHash("none").isValid());
  EXPECT_EQ(m->GetDirectDependencies("fonts"), std::vector<std::string>{"atlas"});
  // atlas is reached twice, directly and through fonts, yet is listed a single time.
  EXPECT_EQ(m->GetAllDependencies("ui.hd"), (std::vector<std::string>{"fonts", "atlas"})) << "each bundle once";
  EXPECT_TRUE(m->GetAllDependencies("none").empty());
}

TEST_F(BundleManifestTest, DependencyCyclesEndAndNeverListTheBundleItself) {
  AssetBundleManifest* m = Load(AssetBundleManifest::Encode({{"a", h1, {"b"}}, {"b", h2, {"c"}}, {"c", h3, {"a"}}}));
  ASSERT_NE(m, nullptr);
  // The walk goes a, b, c and back to a, where it has to stop.
  EXPECT_EQ(m->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));
}

TEST_F(BundleManifestTest, MalformedManifestsDoNotLoad) {
  const std::string h = h1.ToString();
  // Among the faults are a list that is no array, a malformed hash, a repeated name, and
  // dependencies that are unknown, name their own bundle or are not strings.
  const std::vector<std::string> texts = {
      R"({"bundles": 3})",
      R"({"other": []})",
      R"({"bundles": [{"name": "a", "hash": "xyz"}]})",
      R"({"bundles": [{"name": "", "hash": ")" + h + R"("}]})",
      R"({"bundles": [{"name": "a", "hash": ")" + h + R"("}, {"name": "a", "hash": ")" + h + R"("}]})",
      R"({"bundles": [{"name": "a", "hash": ")" + h + R"(", "dependencies": ["b"]}]})",
      R"({"bundles": [{"name": "a", "hash": ")" + h + R"(", "dependencies": ["a"]}]})",
      R"({"bundles": [{"name": "a", "hash": ")" + h + R"(", "dependencies": [1]}]})",
  };
  for (const std::string& text : texts) {
    // Without this, a message left by the previous text could satisfy the log check.
    log_.Clear();
    EXPECT_EQ(Load(Json(text)), nullptr) << text;
    EXPECT_TRUE(log_.Contains("does not load")) << text;
  }
}

}  // namespace
