/*
 * Checks the static register of on-demand bundles: how a JSON list fills it, how a separate table
 * maps asset paths to its records, and how records leave it once fetched. Its state carries over
 * from call to call, so order matters: the list has to come before the table. The last test brings
 * in the loader, whose loaded bundle makes an asset count as loaded while its record stays.
 */
#include "resources/downloads/game_async_res.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "downloads_fixture.h"

namespace {

using qv::GameAsyncRes;

class AsyncResTest : public qvtest::DownloadTest {};

TEST_F(AsyncResTest, InitRegistersEachRecordOfTheListInOrder) {
  GameAsyncRes::Init(R"([
    {"bundleName": "b1", "manifestName": "Extra", "size": 120, "hash": "0123456789abcdef0123456789abcdef",
     "loadSource": "Package", "urls": ["http://x/b1", "http://y/b1"], "comment": "keys the record lacks are ignored"},
    {"bundleName": "b2"}
  ])");
  ASSERT_TRUE(GameAsyncRes::IsAsyncEnable());
  const auto all = GameAsyncRes::GetAll();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->bundleName, "b1");
  EXPECT_EQ(all[0]->manifestName, "Extra");
  EXPECT_EQ(all[0]->size, 120);
  EXPECT_EQ(all[0]->hash, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(all[0]->loadSource, "Package");
  EXPECT_EQ(all[0]->urls, (std::vector<std::string>{"http://x/b1", "http://y/b1"}));
  EXPECT_EQ(all[1]->bundleName, "b2");
  EXPECT_EQ(all[1]->size, 0) << "missing keys keep their defaults";
  EXPECT_TRUE(all[1]->urls.empty());

  GameAsyncRes::Init("null");
  EXPECT_FALSE(GameAsyncRes::IsAsyncEnable()) << "null is no list: the register is replaced by nothing";
}

TEST_F(AsyncResTest, BadListsFailInitWithAClearError) {
  struct Case {
    const char* json;
    size_t kept;      // records registered despite the failure
    const char* why;  // part of the error text
  };
  // A failing list keeps the records read before the fault. In the duplicate case "a" and "b" are
  // registered, the second "a" throws and "c" is not reached, so 2 are kept. The size 3000000000
  // is a valid JSON integer but lies above 2147483647, the largest signed 32-bit value.
  const Case cases[] = {
      {"[{\"bundleName\": \"a\"", 0, "no valid JSON"},
      {"{\"bundleName\": \"a\"}", 0, "array"},
      {"[\"a\"]", 0, "object"},
      {R"([{"bundleName": "a"}, {"bundleName": "b"}, {"bundleName": "a"}, {"bundleName": "c"}])", 2,
       "\"a\" occurs twice"},
      {R"([{"bundleName": "a", "size": "big"}])", 0, "size"},
      {R"([{"bundleName": "a", "size": 3000000000}])", 0, "out of range"},
      {R"([{"bundleName": "a", "size": 1.5}])", 0, "size"},
      {R"([{"bundleName": 7}])", 0, "bundleName"},
      {R"([{"bundleName": "a", "urls": "http://x/a"}])", 0, "urls"},
      {R"([{"bundleName": "a", "urls": [1]}])", 0, "urls"},
  };
  for (const Case& c : cases) {
    // Leaves one old record behind, so a kept count of 0 proves that even a failing Init drops the
    // previous register.
    GameAsyncRes::Init(R"([{"bundleName": "old"}])");
    try {
      GameAsyncRes::Init(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
    EXPECT_EQ(GameAsyncRes::GetAll().size(), c.kept) << c.json;
  }
}

TEST_F(AsyncResTest, AssetsAreLookedUpThroughTheTableWithThePathRule) {
  GameAsyncRes::InitBundleConfig(GameAsyncRes::BundleConfig{{"Assets/Game/ui/a.prefab", "b1"}});
  GameAsyncRes::Init(R"([{"bundleName": "b1", "manifestName": "Extra", "hash": "x"}, {"bundleName": "b2"}])");
  // b1 is registered by now, so the miss can come only from the lost table.
  EXPECT_EQ(GameAsyncRes::GetAsyncBundleName("Assets/Game/ui/a.prefab"), std::nullopt)
      << "a table given before the register was filled is dropped";

  GameAsyncRes::InitBundleConfig(
      GameAsyncRes::BundleConfig{{"Assets/Game/ui/a.prefab", "b1"}, {"Assets/Game/ui/gone.prefab", "b9"}});
  // The short path "ui/a.prefab" is looked up as "Assets/Game/ui/a.prefab", the key the table
  // holds.
  EXPECT_EQ(GameAsyncRes::GetAsyncBundleName("ui/a.prefab"), "b1") << "short paths get the default folder";
  EXPECT_EQ(GameAsyncRes::GetAsyncBundleName("Assets/Game/ui/a.prefab"), "b1");
  EXPECT_EQ(GameAsyncRes::GetAsyncBundleName("ui/other.prefab"), std::nullopt);
  ASSERT_NE(GameAsyncRes::Get("ui/a.prefab"), nullptr);
  EXPECT_EQ(GameAsyncRes::Get("ui/a.prefab")->bundleName, "b1");
  // The table knows this path and names b9, but no record b9 exists; the path below is not in the
  // table at all. Both give null.
  EXPECT_EQ(GameAsyncRes::Get("ui/gone.prefab"), nullptr) << "a bundle that is not registered";
  EXPECT_EQ(GameAsyncRes::Get("ui/other.prefab"), nullptr);

  EXPECT_TRUE(GameAsyncRes::IsAssetLoaded("ui/other.prefab")) << "not on demand";
  EXPECT_FALSE(GameAsyncRes::IsAssetLoaded("ui/a.prefab")) << "on demand and not loaded";

  // A reported success removes the record. The unknown name that follows changes nothing, so b2
  // still keeps the register enabled until it is reported too.
  GameAsyncRes::OnAsyncResDownloadSuccess("b1");
  GameAsyncRes::OnAsyncResDownloadSuccess("never");
  EXPECT_EQ(GameAsyncRes::Get("ui/a.prefab"), nullptr);
  EXPECT_TRUE(GameAsyncRes::IsAssetLoaded("ui/a.prefab")) << "fetched";
  EXPECT_TRUE(GameAsyncRes::IsAsyncEnable());
  GameAsyncRes::OnAsyncResDownloadSuccess("b2");
  EXPECT_FALSE(GameAsyncRes::IsAsyncEnable());
  EXPECT_EQ(GameAsyncRes::GetAsyncBundleName("ui/a.prefab"), std::nullopt) << "nothing is on demand any more";

  GameAsyncRes::Init(R"([{"bundleName": "b1"}])");
  GameAsyncRes::InitBundleConfig(std::nullopt);
  EXPECT_EQ(GameAsyncRes::GetAsyncBundleName("ui/a.prefab"), std::nullopt) << "no table, no look-ups";
}

TEST_F(AsyncResTest, AnAssetOfALoadedBundleCountsAsLoaded) {
  const qvtest::TestBundle b = MakeBundle("b1", {{"Assets/Game/ui/a.txt", "a"}});
  Serve(b);
  Register({{b, "Assets/Game/ui/a.txt"}});
  EXPECT_FALSE(GameAsyncRes::IsAssetLoaded("ui/a.txt"));
  // This load goes through the loader alone, without OnAsyncResDownloadSuccess, so the record
  // stays. "Extra" is the manifest name Register writes by default.
  ASSERT_TRUE(LoadFromUrls(b, {Url("/cdn/", "b1")}, "Extra").ok);
  EXPECT_TRUE(GameAsyncRes::IsAssetLoaded("ui/a.txt"));
  EXPECT_NE(GameAsyncRes::Get("ui/a.txt"), nullptr) << "loading elsewhere does not unregister it";
}

}  // namespace
