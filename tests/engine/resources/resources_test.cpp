/*
 * Checks how resource names turn into texts and data assets. A name is looked up among the
 * registered texts first, then as a file in the resource folder. Load builds an asset from the
 * JSON text and runs its after-load hook, and a later Load returns the same object while it lives.
 * Registrations and assets both end with their engine, which some tests show by replacing the
 * engine within the test.
 */
#include "engine/assets/resources.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::Resources;

// A data asset with one saved field and one derived in the hooks.
class Note final : public engine::DataAsset {
 public:
  std::string text = "default";
  std::string derived;
  int saves = 0;

 private:
  void Read(const nlohmann::json& document) override { ReadField(document, "text", text); }
  void Write(nlohmann::json& document) const override { document["text"] = text; }
  void OnAfterLoad() override {
    // A text of "throw" makes the hook fail on demand, before `derived` is set.
    if (text == "throw") throw std::runtime_error("hook refused");
    derived = text + "!";
  }
  void OnBeforeSave() override { ++saves; }
};

class ResourcesTest : public qvtest::EngineTest {
 protected:
  std::filesystem::path Folder() const { return temp_.path() / "streaming" / "Resources"; }
};

TEST_F(ResourcesTest, NamesResolveToRegistrationsThenFilesByExtensionOrder) {
  qvtest::WriteFile(Folder() / "LuaEnv" / "plugin.txt", "txt");
  qvtest::WriteFile(Folder() / "LuaEnv" / "plugin.bytes", "bytes");
  qvtest::WriteFile(Folder() / "both.json", "json");
  qvtest::WriteFile(Folder() / "both.txt", "txt");
  // The length is given because the first byte is a NUL, which would otherwise end the string at
  // once.
  qvtest::WriteFile(Folder() / "raw.bytes", std::string("\0\1\2", 3));
  EXPECT_EQ(Resources::LoadText("LuaEnv/plugin"), "txt");
  // .json is preferred to .txt here, as .txt was to .bytes above.
  EXPECT_EQ(Resources::LoadText("both"), "json");
  EXPECT_EQ(Resources::LoadText("raw"), std::string("\0\1\2", 3));
  EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("both.json"), std::nullopt) << "names carry no extension";

  Resources::Register("both", "registered");
  EXPECT_EQ(Resources::LoadText("both"), "registered");
  // Clear drops registrations only, so the file that was hidden behind one is found again.
  Resources::Clear();
  EXPECT_EQ(Resources::LoadText("both"), "json");
}

TEST_F(ResourcesTest, RegistrationsBelongToTheirEngine) {
  Resources::Register("only-here", "x");
  // The old engine is destroyed before the new one is built, so the two never exist side by side.
  // The new one uses the same folder, so only the registration can be missing.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  EXPECT_EQ(Resources::LoadText("only-here"), std::nullopt);
}

TEST_F(ResourcesTest, NamesThatLeaveTheResourceFolderAreRefused) {
  // This file really exists one level above the resource folder, so "../secret" would give
  // "outside" if the name were simply joined to the path.
  qvtest::WriteFile(temp_.path() / "streaming" / "secret.txt", "outside");
  // Covers parent steps, an absolute path, empty and "." segments, a backslash, an empty name and
  // a colon.
  for (const char* name : {"../secret", "/etc/passwd", "a//b", "./x", "a/../../secret", "a\\b", "", "c:x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Resources::LoadText(name), std::nullopt);
  }
  EXPECT_TRUE(log_.Contains("not a built-in resource name"));
}

TEST_F(ResourcesTest, DataAssetsLoadOnceAndAgainAfterTheyAreDestroyed) {
  // The key "unknown" has no field in Note and does not stop the load.
  Resources::Register("note", R"({"text": "hello", "unknown": 1})");
  Note* note = Resources::Load<Note>("note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->name(), "note");
  EXPECT_EQ(note->text, "hello");
  EXPECT_EQ(note->derived, "hello!") << "after-load hook ran";
  // The same pointer again: the second Load does not build a new asset.
  EXPECT_EQ(Resources::Load<Note>("note"), note);

  engine::Ref<Note> held = note;
  engine::DestroyImmediate(note);
  EXPECT_FALSE(held);
  // The text changes while no asset is alive, so the default text below proves that the document
  // was read again.
  Resources::Register("note", R"({})");
  Note* again = Resources::Load<Note>("note");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text, "default") << "missing keys keep their defaults";
}

TEST_F(ResourcesTest, SavingRunsTheBeforeSaveHook) {
  Note* note = Resources::CreateInstance<Note>();
  note->text = "saved";
  // ToJson runs the before-save hook once and then writes the fields; `derived` and `saves` are
  // not part of the document.
  EXPECT_EQ(note->ToJson(), nlohmann::json({{"text", "saved"}}));
  EXPECT_EQ(note->saves, 1);
}

TEST_F(ResourcesTest, MissingOrMalformedDataAssetsGiveNullAndLog) {
  const struct {
    const char* text;
    const char* logged;
  } cases[] = {
      {"{\"text\": ", "could not be loaded"},
      {"[1, 2]", "not a JSON object"},
      {R"({"text": 5})", "could not be loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The same name serves every case: registering again replaces the text, and a failed load does
    // not block the next one.
    Resources::Register("bad", c.text);
    EXPECT_EQ(Resources::Load<Note>("bad"), nullptr);
    EXPECT_TRUE(log_.Contains(c.logged));
  }
  EXPECT_EQ(Resources::Load<Note>("absent"), nullptr);
  EXPECT_TRUE(log_.Contains("built-in resource \"absent\" not found"));
}

TEST_F(ResourcesTest, AFailingAfterLoadHookIsLoggedAndTheAssetKept) {
  Resources::Register("note", R"({"text": "throw"})");
  Note* note = Resources::Load<Note>("note");
  ASSERT_NE(note, nullptr);
  // The fields are read before the hook runs, so they keep their loaded values when it throws.
  EXPECT_EQ(note->text, "throw");
  EXPECT_TRUE(log_.Contains("hook refused"));
}

TEST_F(ResourcesTest, AssetsDoNotOutliveTheirEngine) {
  Resources::Register("note", R"({"text": "hello"})");
  engine::Ref<Note> held = Resources::Load<Note>("note");
  engine_.reset();
  EXPECT_FALSE(held);
  // Gives the fixture an engine again after the test destroyed its own.
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
}

}  // namespace
