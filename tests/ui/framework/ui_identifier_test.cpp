// Identifiers and reference collections built from template documents: parameters, stored
// lists that do not match, repeated keys, copies at run time.
#include "ui/framework/ui_identifier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "support/engine_test.h"
#include "ui/framework/register_types.h"

namespace {

using qv::UIIdentifier;

// Components are built from JSON templates and then instantiated, so the tests cover how stored
// fields are read and not only the setters.
class UIIdentifierTest : public qvtest::EngineTest {
 protected:
  UIIdentifierTest() { qv::RegisterUIFrameworkTypes(); }
  // Wraps a component list in a one-object template and returns the instance; callers fetch their
  // component from it.
  engine::GameObject* Build(const nlohmann::json& components) {
    auto* templ =
        engine::NewAsset<engine::Template>("t", nlohmann::json{{"name", "Tagged"}, {"components", components}});
    return engine().Instantiate(*templ);
  }
};

TEST_F(UIIdentifierTest, ParametersComeFromTheStoredListsAndEveryIdentifierIsAnnounced) {
  std::vector<std::string> announced;
  // Set before Build, because the identifier announces itself while it is being instantiated.
  UIIdentifier::onLoaded() = [&announced](UIIdentifier* id) { announced.push_back(id->ID()); };
  // Four names meet three values. The pairs are a=1, b=2 and a=3; the third is dropped as a repeat
  // and "extra" has no partner, which leaves two parameters.
  auto* id = Build(nlohmann::json::parse(R"([{"type": "UIIdentifier", "fields": {"_identifier": "shop",
      "_pNames": ["a", "b", "a", "extra"], "_pValues": ["1", "2", "3"]}}])"))
                 ->GetComponent<UIIdentifier>();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(announced, std::vector<std::string>{"shop"});
  EXPECT_EQ(id->Get("a"), "1") << "a repeated name keeps its first value";
  EXPECT_EQ(id->Get("b"), "2");
  EXPECT_FALSE(id->Contains("extra")) << "a name without a value is left out";
  EXPECT_EQ(id->Get("c"), std::nullopt);
  EXPECT_EQ(id->paramsCount(), 2);
  auto* copy = engine().CreateGameObject("Copy")->AddComponent<UIIdentifier>();
  // Copying the id at run time logs the editor-mode message, yet the id and the parameters still
  // arrive in the copy.
  copy->CopyFrom(*id);
  EXPECT_TRUE(log_.Contains("set_id only can be called in editorMode"));
  EXPECT_EQ(copy->ID(), "shop");
  EXPECT_EQ(copy->Get("b"), "2");
}

TEST_F(UIIdentifierTest, ACollectionMapsItsKeysAndRefusesARepeatedOne) {
  // Each "ref" names the "id" of a child in the same template, so the keys end up pointing at the
  // instantiated children.
  auto* templ = engine::NewAsset<engine::Template>("t", nlohmann::json::parse(R"({"name": "Root",
      "components": [{"type": "UICollections", "fields": {"_references": [
          {"_key": "icon", "_target": {"ref": "icon"}}, {"_key": "gone", "_target": {"ref": "gone"}}]}}],
      "children": [{"name": "Icon", "id": "icon"}, {"name": "Gone", "id": "gone"}]})"));
  engine::GameObject* root = engine().Instantiate(*templ);
  auto* collection = root->GetComponent<qv::UICollections>();
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->Count(), 2);
  EXPECT_EQ(collection->Get("icon")->name(), "Icon");
  EXPECT_EQ(collection->Get("none"), nullptr);
  EXPECT_TRUE(log_.Contains(root->name() + ",UICollections not contains :none"));
  // The key stays in the collection after its target is destroyed. The lookup then gives null with
  // its own message, different from the one for an unknown key.
  engine().DestroyImmediate(root->transform()->Find("Gone")->gameObject());
  EXPECT_EQ(collection->GetComponent<engine::Transform>("gone"), nullptr);
  EXPECT_TRUE(log_.Contains("Missing reference :gone"));

  // Both entries use key "k" and the same child, so only the repeated key can cause the message.
  // The logged text is matched letter for letter, spelling included.
  auto* twice = engine::NewAsset<engine::Template>("t2", nlohmann::json::parse(R"({"name": "Twice",
      "components": [{"type": "UICollections", "fields": {"_references": [
          {"_key": "k", "_target": {"ref": "c"}}, {"_key": "k", "_target": {"ref": "c"}}]}}],
      "children": [{"name": "C", "id": "c"}]})"));
  engine().Instantiate(*twice);
  EXPECT_TRUE(log_.Contains("dupliate key:k"));
}

}  // namespace
