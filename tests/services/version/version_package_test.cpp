/*
 * Checks the parsing of a version package from JSON and the look-ups by manifest name on the
 * result. Parse gives either a complete package or nothing plus an error text that names the
 * offending element. The look-ups then separate an unlisted manifest (no value) from a listed one
 * without content (an empty result). Most tests share one sample text, while the error cases use
 * small texts of their own.
 */
#include "services/version/version_package.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using qv::VersionPackage;

// The sample carries its edge cases on purpose: unknown keys (Released, Date), a size at the
// 32-bit maximum, a bundle without Urls, a manifest with neither Size nor lists, and a second Game
// entry that look-ups must pass over.
constexpr const char* kPackage = R"({
  "Name": "content-42", "Guid": "9f1c", "Released": "2024-05-01",
  "Manifests": [
    {"Name": "Game", "Size": 1024, "Md5": "aa11", "Urls": ["http://a/game", "http://b/game"],
     "Resources": [
       {"Name": "ui", "Size": 10, "Hash": "u1", "Urls": ["http://a/ui"], "Date": "ignored"},
       {"Name": "maps", "Size": 2147483647, "Hash": "m1"}
     ]},
    {"Name": "Empty", "Md5": "ee00"},
    {"Name": "Game", "Md5": "second entry", "Urls": ["http://never"]}
  ]
})";

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed parse
// it hands back an empty package, so the optional is never read without a value.
VersionPackage Parsed(const std::string& text) {
  std::string error;
  auto package = VersionPackage::Parse(text, &error);
  EXPECT_TRUE(package.has_value()) << error;
  return package.value_or(VersionPackage{});
}

TEST(VersionPackageTest, ReadsEveryFieldAndSkipsUnknownKeys) {
  VersionPackage p = Parsed(kPackage);
  EXPECT_EQ(p.Name, "content-42");
  EXPECT_EQ(p.Guid, "9f1c");
  ASSERT_EQ(p.Manifests.size(), 3u);
  const qv::ManifestItem& game = p.Manifests[0];
  EXPECT_EQ(game.Size, 1024);
  EXPECT_EQ(game.Urls, (std::vector<std::string>{"http://a/game", "http://b/game"}));
  ASSERT_EQ(game.Resources.size(), 2u);
  EXPECT_EQ(game.Resources[1].Size, 2147483647);
  // Urls is held through a pointer, and an absent list must still give a valid one, since callers
  // dereference it without a check.
  EXPECT_TRUE(game.Resources[1].Urls->empty()) << "an absent list is empty";
  EXPECT_TRUE(p.Manifests[1].Resources.empty());
}

TEST(VersionPackageTest, LookUpsUseTheFirstEntryOfAName) {
  VersionPackage p = Parsed(kPackage);
  // Two entries are called Game; aa11 belongs to the first, and the second's Md5 must not show
  // through.
  EXPECT_EQ(p.GetManifestHash("Game"), "aa11");
  EXPECT_EQ(p.GetManifestUrls("Game"), (std::vector<std::string>{"http://a/game", "http://b/game"}));
  EXPECT_EQ(p.GetResHashes("Game"), (std::map<std::string, std::string>{{"maps", "m1"}, {"ui", "u1"}}));
  auto urls = p.GetResUrls("Game");
  ASSERT_TRUE(urls.has_value());
  EXPECT_EQ(*urls->at("ui"), std::vector<std::string>{"http://a/ui"});
  EXPECT_TRUE(urls->at("maps")->empty());
}

TEST(VersionPackageTest, AnUnlistedManifestGivesNoneAndAnEmptyOneGivesEmptyResults) {
  VersionPackage p = Parsed(kPackage);
  EXPECT_EQ(p.GetManifestHash("LuaPlugins"), std::nullopt);
  EXPECT_EQ(p.GetManifestUrls("LuaPlugins"), std::nullopt);
  EXPECT_EQ(p.GetResHashes("LuaPlugins"), std::nullopt);
  EXPECT_EQ(p.GetResUrls("LuaPlugins"), std::nullopt);
  EXPECT_EQ(p.GetManifestHash("game"), std::nullopt) << "names match exactly";
  // Empty is listed but has no Urls, so the optional holds an empty vector, unlike the nullopt for
  // LuaPlugins.
  EXPECT_EQ(p.GetManifestUrls("Empty"), std::vector<std::string>{});
  EXPECT_EQ(p.GetResHashes("Empty"), (std::map<std::string, std::string>{}));
  EXPECT_TRUE(p.GetResUrls("Empty").has_value());
}

TEST(VersionPackageTest, GetResUrlsSharesTheEntrysListsWhileManifestUrlsAreCopies) {
  VersionPackage p = Parsed(kPackage);
  // The returned map is a temporary, but its list is the package's own, so the added address shows
  // in later look-ups and in Manifests.
  p.GetResUrls("Game")->at("ui")->push_back("http://c/ui");
  EXPECT_EQ(p.GetResUrls("Game")->at("ui")->size(), 2u);
  EXPECT_EQ(p.Manifests[0].Resources[0].Urls->back(), "http://c/ui");
  // This push changes a copy that ends with the statement, so the count stays at 2.
  p.GetManifestUrls("Game")->push_back("http://c/game");
  EXPECT_EQ(p.GetManifestUrls("Game")->size(), 2u);
}

TEST(VersionPackageTest, AnEmptyObjectIsAnEmptyPackage) {
  VersionPackage p = Parsed("{}");
  EXPECT_TRUE(p.Manifests.empty());
  EXPECT_EQ(p.GetManifestHash("Game"), std::nullopt);
  // Md5 is null and the bundle has no Hash; the parse still succeeds and the hash reads as an
  // empty string.
  EXPECT_TRUE(Parsed(R"({"Manifests": [{"Name": "M", "Md5": null, "Resources": [{"Name": "r"}]}]})")
                  .GetResHashes("M")
                  ->at("r")
                  .empty())
      << "null and absent scalars read as empty";
}

TEST(VersionPackageTest, TextThatIsNotAPackageOfThisShapeIsAnErrorNotACrash) {
  // Each reason is searched for as a part of the error text, so wording around it may change but
  // the element path, such as Manifests[0].Urls[1], may not. Sizes are tried one step past either
  // 32-bit limit and at the unsigned 64-bit maximum, which a signed 64-bit read would wrap. A
  // repeated bundle is reported at the later index: r at 0 and 2 gives Resources[2].
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"Manifests\": [", "not valid JSON"},
      {"{\"Manifests\": [{\"Name\": \"A\"}]", "not valid JSON"},
      {"\xEF\xBB\xBF{\"Name\": \"\xFF\"}", "not valid JSON"},
      {"[]", "not a JSON object"},
      {"null", "not a JSON object"},
      {R"({"Manifests": null})", "Manifests: not an array"},
      {R"({"Manifests": [{"Name": "A", "Urls": null}]})", "Manifests[0].Urls: not an array"},
      {R"({"Manifests": [{"Name": "A", "Resources": null}]})", "Manifests[0].Resources: not an array"},
      {R"({"Manifests": [{"Name": "A", "Resources": [{"Name": "r", "Urls": null}]}]})",
       "Manifests[0].Resources[0].Urls: not an array"},
      {R"({"Manifests": [null]})", "Manifests[0]: not an object"},
      {R"({"Manifests": [{"Name": "A", "Urls": ["ok", 7]}]})", "Manifests[0].Urls[1]: not a string"},
      {R"({"Manifests": [{"Name": "A", "Size": 2147483648}]})", "Manifests[0].Size: beyond 32 bits"},
      {R"({"Manifests": [{"Name": "A", "Size": -2147483649}]})", "Manifests[0].Size: beyond 32 bits"},
      {R"({"Manifests": [{"Name": "A", "Size": 18446744073709551615}]})", "Manifests[0].Size: beyond 32 bits"},
      {R"({"Manifests": [{"Name": "A", "Size": 1e300}]})", "Manifests[0].Size: not a 32-bit integer"},
      {R"({"Manifests": [{"Name": "A", "Size": 1.5}]})", "Manifests[0].Size: not a 32-bit integer"},
      {R"({"Manifests": [{"Name": "A", "Size": "12"}]})", "Manifests[0].Size: not an integer"},
      {R"({"Manifests": [{"Name": 5}]})", "Manifests[0].Name: not a string"},
      {R"({"Name": ["x"]})", "package.Name: not a string"},
      {R"({"Manifests": [{"Name": "A", "Resources": [{"Name": "r"}, {"Name": "s"}, {"Name": "r"}]}]})",
       "Manifests[0].Resources[2].Name: repeats a bundle name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(VersionPackage::Parse(c.text, &error), std::nullopt);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // With a null error pointer the failure must still come back as nullopt, without a write through
  // the pointer.
  EXPECT_EQ(VersionPackage::Parse("{", nullptr), std::nullopt) << "the error text is optional";
}

TEST(VersionPackageTest, WholeSizesWrittenAsFloatsAreAccepted) {
  // What counts is the value, not the notation: 4096.0 is whole and accepted, while 1.5 in the
  // table above is refused.
  EXPECT_EQ(Parsed(R"({"Manifests": [{"Name": "A", "Size": 4096.0}]})").Manifests[0].Size, 4096);
}

TEST(VersionPackageTest, BundleNamesMayRepeatAcrossManifests) {
  // Bundle names need to be unique within one manifest only, as each look-up builds its map from a
  // single manifest.
  VersionPackage p = Parsed(R"({"Manifests": [{"Name": "A", "Resources": [{"Name": "r", "Hash": "1"}]},
                                               {"Name": "B", "Resources": [{"Name": "r", "Hash": "2"}]}]})");
  EXPECT_EQ(p.GetResHashes("B")->at("r"), "2");
}

TEST(VersionPackageTest, DeeplyNestedAndOversizedTextIsRefused) {
  // These brackets are never closed, so the text is invalid, but it must be refused without
  // exhausting the stack. The balanced 20000 levels below are accepted, so depth alone is no
  // reason to refuse.
  std::string deep(100000, '[');
  EXPECT_EQ(VersionPackage::Parse(R"({"Extra": )" + deep), std::nullopt);
  std::string deepValid = R"({"Extra": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
  EXPECT_TRUE(VersionPackage::Parse(deepValid).has_value()) << "unknown keys may hold anything";
  std::string error;
  // One byte over the limit. Spaces alone aren't valid JSON either, so the message is checked to
  // show that the size was the reason.
  EXPECT_EQ(VersionPackage::Parse(std::string(VersionPackage::kMaxTextBytes + 1, ' '), &error), std::nullopt);
  EXPECT_NE(error.find("larger than"), std::string::npos);
}

TEST(VersionPackageTest, APackageBuiltInCodeWithARepeatedBundleNameFailsItsMapLookUps) {
  VersionPackage p;
  qv::ResourceItem bundle;
  bundle.Name = "r";
  qv::ManifestItem manifest;
  manifest.Name = "A";
  manifest.Md5 = "h";
  // Filling the struct directly bypasses Parse and its check for repeated names. The two map
  // look-ups throw rather than pick one of the entries, while GetManifestHash doesn't need the
  // bundles and still answers.
  manifest.Resources = {bundle, bundle};
  p.Manifests.push_back(manifest);
  EXPECT_THROW(p.GetResHashes("A"), std::invalid_argument);
  EXPECT_THROW(p.GetResUrls("A"), std::invalid_argument);
  EXPECT_EQ(p.GetManifestHash("A"), "h");
}

}  // namespace
