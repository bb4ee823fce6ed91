/*
 * Feeds JSON object documents to the engine by two routes, as objects of a scene and as templates,
 * and checks what is built and what is logged. A fault in a document's structure refuses the whole
 * document, while a field value that does not fit is logged and the object is still built with
 * that field's default. One table of faults serves both routes, and a helper rewrites the expected
 * text to the path each route reports. The fixture registers the component type before a document
 * names it. The log gathers lines through a test, so loops over cases clear it before each one.
 */
#include "engine/core/object_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/build_scene_list.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

class Holder : public engine::Behaviour {
 public:
  // The default is not 0, so a test can tell a field that was left alone from one overwritten with
  // a zero.
  int count = 7;
  float scale = 1;
  engine::Vector3 offset;
  engine::Ref<GameObject> target;
};

// Object documents of every kind of fault, as a scene's first object; each names where it is
// wrong ("objects[0]..." as a scene's first object, "object..." as a template) and what.
struct BadObject {
  std::string object;
  std::string problem;  // "objects[0]<where>: <what>"
};

// What the log holds for the object at `root` after `prefix`; of a problem too deep to write
// out, only its end.
std::string Logged(const BadObject& c, const std::string& prefix, const std::string& root) {
  // The problem text contains this phrase only for the depth fault; for the others find gives npos
  // and the path is rewritten in full.
  const size_t deep = c.problem.find(": objects nested");
  // 10 is the length of "objects[0]", which each problem passed here must start with. With the
  // root "object", "objects[0].name: must be a text" becomes the prefix followed by "object.name:
  // must be a text".
  return deep != std::string::npos ? c.problem.substr(deep) : prefix + root + c.problem.substr(10);
}

// What was logged, one line each, for failure messages.
std::string LogText(const engine::LogRecorder& log) {
  std::string text;
  for (const auto& line : log.lines()) text += line.condition + "\n";
  return text;
}

// Wraps an empty object in depth parents, so the result is depth + 1 objects deep: Nested(1) is
// {"children": [{}]}. Built by loops, it can go to 30000 levels without recursing itself.
std::string Nested(int depth) {
  std::string json;
  for (int i = 0; i < depth; ++i) json += R"({"children": [)";
  json += "{}";
  for (int i = 0; i < depth; ++i) json += "]}";
  return json;
}

const std::vector<BadObject>& BadObjects() {
  // Each object is valid JSON with one fault, so the expected path is unambiguous. 4294967296 is 2
  // to the 32nd and would turn into 0 if merely cut to 32 bits; 1e300 fits a double but not a
  // float. In the last case the dashes stand in for 64 steps of ".children[0]", 12 characters
  // each, and Logged cuts them off before comparing.
  static const std::vector<BadObject> cases = {
      {R"({"name": 0})", "objects[0].name: must be a text"},
      {R"({"name": [{}]})", "objects[0].name: must be a text"},  // found by fuzz_scene_document
      {R"({"layer": 1e20})", "objects[0].layer: must be an integer that fits 32 bits"},
      {R"({"layer": 4294967296})", "objects[0].layer: must be an integer that fits 32 bits"},
      {R"({"layer": 1.5})", "objects[0].layer: must be an integer that fits 32 bits"},
      {R"({"active": "yes"})", "objects[0].active: must be true or false"},
      {R"({"tag": null})", "objects[0].tag: must be a text"},
      {R"({"id": 5})", "objects[0].id: must be a text"},
      {R"({"position": [0, 0]})", "objects[0].position: must be [x, y, z] within float range"},
      {R"({"scale": [1, 1, 1e300]})", "objects[0].scale: must be [x, y, z] within float range"},
      {R"({"rotation": "flat"})", "objects[0].rotation: must be [x, y, z] within float range"},
      {R"({"components": {}})", "objects[0].components: must be an array"},
      {R"({"components": [7]})", "objects[0].components[0]: must be an object"},
      {R"({"components": [{"type": 3}]})", "objects[0].components[0].type: must be a text"},
      {R"({"components": [{"type": "Holder", "enabled": 1}]})",
       "objects[0].components[0].enabled: must be true or false"},
      {R"({"components": [{"type": "Holder", "fields": []}]})", "objects[0].components[0].fields: must be an object"},
      {R"({"children": {}})", "objects[0].children: must be an array"},
      {R"({"children": [5]})", "objects[0].children[0]: must be an object"},
      {R"({"children": [{}, {"children": [{"tag": 1}]}]})", "objects[0].children[1].children[0].tag: must be a text"},
      {Nested(30000), "objects[0]" + std::string(64 * 12, '-') + ": objects nested deeper than 64"},
  };
  return cases;
}

class ObjectDocumentTest : public qvtest::EngineTest {
 protected:
  // The test framework builds a new fixture for each test, so this registration runs again each
  // time. The names given here are the keys that "fields" in a document uses.
  ObjectDocumentTest() {
    engine::TypeRegistry::Register<Holder>("Holder")
        .Field("count", &Holder::count)
        .Field("scale", &Holder::scale)
        .Field("offset", &Holder::offset)
        .Field("target", &Holder::target);
  }
};

TEST_F(ObjectDocumentTest, ScenesWithAFaultAreLoggedAndRefusedLeavingTheLoadedScenes) {
  engine().LoadSceneFromJson("Kept", R"({"objects": [{"name": "kept"}]})", engine::LoadSceneMode::Single);
  // A copy, because the case added below has no object of its own and makes no sense for
  // templates, which read the shared table.
  std::vector<BadObject> cases = BadObjects();
  cases.push_back({"", "objects: must be an array"});  // the scene itself
  for (const BadObject& c : cases) {
    SCOPED_TRACE(c.problem);
    // The faulty object comes second, after a good one, which is why the expected root is
    // objects[1]. The good one must not be left behind when its neighbour is refused.
    const std::string scene =
        c.object.empty() ? R"({"objects": {}})" : R"({"objects": [{"name": "ok"}, )" + c.object + "]}";
    log_.Clear();
    const engine::Scene loaded = engine().LoadSceneFromJson("Bad", scene, engine::LoadSceneMode::Single);
    EXPECT_FALSE(loaded.IsValid());
    EXPECT_TRUE(
        log_.Contains(c.object.empty() ? "refused: " + c.problem : Logged(c, "scene \"Bad\" refused: ", "objects[1]")))
        << LogText(log_);
    // The load was Single, which replaces the loaded scenes when it succeeds. Finding "Kept" still
    // active shows the document was refused before anything was unloaded.
    EXPECT_EQ(engine().GetActiveScene().name(), "Kept");
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("ok"), nullptr);
  }
}

TEST_F(ObjectDocumentTest, TemplatesWithAFaultInstantiateAsNone) {
  for (const BadObject& c : BadObjects()) {
    SCOPED_TRACE(c.problem);
    // Parsing succeeds here, since the text is well formed. The log is cleared after the template
    // is made, so the expected line has to come from Instantiate.
    engine::Template templ("Bad", nlohmann::json::parse(c.object));
    log_.Clear();
    EXPECT_EQ(engine().Instantiate(templ), nullptr);
    EXPECT_TRUE(log_.Contains(Logged(c, "object document refused: ", "object"))) << LogText(log_);
  }
  // 63 wrappers and the innermost object make exactly 64 levels, the deepest that is accepted.
  engine::Template templ("Good", nlohmann::json::parse(Nested(63)));
  EXPECT_NE(engine().Instantiate(templ), nullptr) << "64 levels are within the limit";
}

TEST_F(ObjectDocumentTest, FieldValuesThatDoNotFitAreLoggedAndLeaveTheField) {
  struct Case {
    const char* fields;
    const char* logged;
  };
  // The limits are those of the member types: 2147483648 is one more than a 32-bit int holds, and
  // 1e39 is above the largest float, about 3.4e38. In the offset case one bad element out of three
  // is enough to be logged. For target only the start of the message is fixed.
  const Case cases[] = {
      {R"({"count": 1e20})", "Holder.count: number out of range for an integer field"},
      {R"({"count": 2147483648})", "Holder.count: number out of range for an integer field"},
      {R"({"count": "many"})", "Holder.count: expected a number for an integer field"},
      {R"({"scale": 1e300})", "Holder.scale: number out of range for a number field"},
      {R"({"offset": [1, 2, 1e39]})", "Holder.offset: number out of range for a number field"},
      {R"({"target": {"ref": 4}})", "Holder.target: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    log_.Clear();
    engine::Template templ(
        "Item",
        nlohmann::json::parse(std::string(R"({"components": [{"type": "Holder", "fields": )") + c.fields + "}]}"));
    GameObject* item = engine().Instantiate(templ);
    // A bad field value does not refuse the document: both the object and its component must
    // exist.
    ASSERT_NE(item, nullptr);
    const Holder* holder = item->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    // Both numbers are checked in each case, so a bad value may neither change its own field nor
    // disturb the other.
    EXPECT_EQ(holder->count, 7);
    EXPECT_EQ(holder->scale, 1);
    EXPECT_TRUE(log_.Contains(c.logged)) << LogText(log_);
  }
}

TEST_F(ObjectDocumentTest, AReferenceToAMissingObjectIsLogged) {
  // A reference names another object's "id", and no object here has one. The template's name plus
  // "(Clone)" is how the log line says which object holds the reference.
  engine::Template templ("Item", nlohmann::json::parse(R"({"components": [{"type": "Holder",
      "fields": {"target": {"ref": "nobody"}}}]})"));
  GameObject* item = engine().Instantiate(templ);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->GetComponent<Holder>()->target);
  EXPECT_TRUE(log_.Contains("reference to an object that does not exist: \"nobody\" (on \"Item(Clone)\")"))
      << LogText(log_);
}

TEST_F(ObjectDocumentTest, SceneListsWithANonTextNameOrPathAreRefusedWhole) {
  struct Case {
    const char* list;
    const char* logged;  // empty: the list reads
  };
  const Case cases[] = {
      {R"([{"name": "Start", "path": "Scenes/Start.json"}, {"name": "Main", "path": "Scenes/Main.json"}])", ""},
      {R"([{"name": "Start", "path": "Scenes/Start.json"}, {"name": 1, "path": "Scenes/Main.json"}])",
       "entry 1 has no text \"name\""},
      {R"([{"name": "Start", "path": ["Scenes"]}])", "entry 0 has no text \"path\""},
      {R"([{"name": "Start"}])", "entry 0 has no text \"path\""},
      {R"([7])", "entry 0 is not a JSON object"},
      {R"({"name": "Start"})", "not a JSON array"},
      {"[", "not a JSON array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    qvtest::WriteFile(temp_ / "scenes.json", c.list);
    log_.Clear();
    const std::vector<engine::BuildScene> scenes = engine::ReadBuildSceneList(temp_.path());
    // An empty expected text marks the case that must read.
    if (*c.logged == '\0') {
      ASSERT_EQ(scenes.size(), 2u);
      EXPECT_EQ(scenes[1].name, "Main");
      // Paths in the list are relative to the folder it was read from and come back joined to it.
      EXPECT_EQ(scenes[1].path, (temp_ / "Scenes/Main.json").string());
    } else {
      // One bad entry empties the result even when the entries before it are good, as "Start" is
      // in the second case.
      EXPECT_TRUE(scenes.empty());
      EXPECT_TRUE(log_.Contains(c.logged)) << LogText(log_);
    }
  }
  EXPECT_TRUE(engine::ReadBuildSceneList(temp_ / "missing").empty());
  EXPECT_TRUE(log_.Contains("cannot be read"));
}

}  // namespace
