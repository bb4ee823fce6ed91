/*
 * Exercises calls stored as data: a target, a method name and parameters held as type name plus
 * text or object reference. Param and Call build such records by hand, Invoke resolves them
 * against the type registry, and Recorder writes down what arrived. Failures do not reach the
 * caller but end up in the log, which the tests read. The later tests cover groups of calls, the
 * way back from values to text, and a whole scene document that carries such calls.
 */
#include "designer/function_persistent.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "designer/designer_events.h"
#include "designer/register_types.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "support/engine_test.h"

namespace {

using engine::Vector3;
using qv::UDesign::FuncParamPersistent;
using qv::UDesign::FunctionGroupPersistent;
using qv::UDesign::FunctionPersistent;
using qv::UDesign::TypeInternalUtil;

// The callee of the tests: methods of several parameter types that write what they got.
class Recorder : public engine::Behaviour {
 public:
  // Each method tags its entry with its own kind, so a test sees which method was reached as well
  // as the value.
  void Int(int v) { got.push_back("int " + std::to_string(v)); }
  void Long(int64_t v) { got.push_back("long " + std::to_string(v)); }
  void Flag(bool v) { got.push_back(v ? "bool true" : "bool false"); }
  void Text(std::string v) { got.push_back("text " + v); }
  void Position(Vector3 v) {
    // std::to_string writes floats with six decimals, which is why 2.5 is expected as 2.500000.
    got.push_back("vector " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z));
  }
  void Object(engine::GameObject* go) { got.push_back("object " + (go ? go->name() : std::string("null"))); }
  void Pair(int a, float b) { got.push_back("pair " + std::to_string(a) + "," + std::to_string(b)); }
  void Throw() { throw std::runtime_error("callee failed"); }
  // Empties the group while that group is invoking this very method.
  void Clear() { group->Clear(); }
  std::vector<std::string> got;
  // Not owned. A test points it at its own local group before the call to Clear runs.
  FunctionGroupPersistent* group = nullptr;
};

class PersistedCallTest : public qvtest::EngineTest {
 protected:
  PersistedCallTest() {
    // Stored calls find their method by these strings together with the parameter types, so a
    // method not listed here cannot be reached. The scene test also creates the component by the
    // name "Recorder".
    engine::TypeRegistry::Register<Recorder>("Recorder")
        .Method("Int", &Recorder::Int)
        .Method("Long", &Recorder::Long)
        .Method("Flag", &Recorder::Flag)
        .Method("Text", &Recorder::Text)
        .Method("Position", &Recorder::Position)
        .Method("Object", &Recorder::Object)
        .Method("Pair", &Recorder::Pair)
        .Method("Throw", &Recorder::Throw)
        .Method("Clear", &Recorder::Clear);
    qv::RegisterDesignerTypes();
  }
  static FuncParamPersistent Param(std::string typeName, std::string json, engine::Object* ref = nullptr) {
    FuncParamPersistent p;
    p._typename = std::move(typeName);
    p._json = std::move(json);
    p._refValue = ref;
    // Hand-built records skip the loader, so the step that follows loading is run here to turn the
    // type name and text into a value.
    p.OnAfterDeserialize();
    return p;
  }
  FunctionPersistent Call(std::string method, std::vector<FuncParamPersistent> params) {
    FunctionPersistent f;
    f._target = recorder;
    f._funcName = std::move(method);
    f._paramsPersistent = std::move(params);
    return f;
  }
  std::string Got() {
    std::string out;
    for (const std::string& g : recorder->got) out += (out.empty() ? "" : " | ") + g;
    // Reading also empties the record, so each check sees only the calls made since the previous
    // one.
    recorder->got.clear();
    return out;
  }

  engine::GameObject* go = engine::GameObject::Create("target");
  // Uses go and so must be declared after it. Both are set before the constructor body registers
  // the type.
  Recorder* recorder = go->AddComponent<Recorder>();
};

TEST_F(PersistedCallTest, ParametersPassTheirStoredValues) {
  struct Case {
    const char* method;
    const char* typeName;
    const char* json;
    const char* passes;
  };
  // A type name is the type, a comma and its module; further parts such as the version are
  // ignored, and so is a space after the comma. Text that does not parse, or that overflows like
  // 99999999999 for an int32, gives the type's default and the call still goes ahead. Strings are
  // passed as they stand, without being read as JSON. In the last row the type cannot be found at
  // all, so no call is made.
  const Case cases[] = {
      {"Int", "int32, base", "42", "int 42"},
      {"Int", "int32, base", "4x2", "int 0"},  // does not parse: the default
      {"Int", "int32, base", "99999999999", "int 0"},
      {"Long", "int64, base, Version=1.0, Culture=neutral", "-9000000000", "long -9000000000"},
      {"Flag", "bool, base", "", "bool false"},
      {"Flag", "bool,base", "true", "bool true"},
      {"Text", "string, base", R"({"a": 1})", R"(text {"a": 1})"},
      {"Position", "engine.Vector3, engine", R"({"x": 1, "y": 2.5, "z": -3})", "vector 1.000000,2.500000,-3.000000"},
      {"Position", "engine.Vector3, engine", "[1, 2", "vector 0.000000,0.000000,0.000000"},
      // Not in the module the name gives (or no such module): the fallback modules are searched.
      {"Int", "int32, qv", "7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typeName) + " " + c.json);
    FunctionPersistent f = Call(c.method, {Param(c.typeName, c.json)});
    f.Invoke();
    EXPECT_EQ(Got(), c.passes);
  }
  EXPECT_TRUE(log_.Contains("Invoke method failed:Int")) << "int32 is no type of the fallback modules";

  engine::GameObject* other = engine::GameObject::Create("other");
  // For an object type the reference is what counts and the text plays no part.
  FunctionPersistent byRef = Call("Object", {Param("engine.GameObject, engine", "ignored", other)});
  byRef.Invoke();
  EXPECT_EQ(Got(), "object other");
  // The call has already run once with this reference, so the second run shows that destruction is
  // noticed even after the arguments were first taken.
  engine::DestroyImmediate(other);
  byRef.Invoke();
  EXPECT_EQ(Got(), "object null") << "a destroyed reference passes null";

  // Several parameters pass in the order stored.
  FunctionPersistent two = Call("Pair", {Param("int32, base", "3"), Param("float, base", "0.5")});
  two.Invoke();
  EXPECT_EQ(Got(), "pair 3,0.500000");
}

TEST_F(PersistedCallTest, BadTypeNamesMissingMethodsAndThrowingCalleesAreLoggedAndSwallowed) {
  struct Case {
    const char* name;
    FunctionPersistent call;
    const char* logged;
  };
  FunctionPersistent noTarget = Call("Int", {Param("int32, base", "1")});
  // Call always fills in the recorder, so the target is taken away afterwards.
  noTarget._target = nullptr;
  // An int64 parameter does not match Int(int): parameter types must agree, and no conversion is
  // tried.
  const Case cases[] = {
      {"no module", Call("Int", {Param("int32", "1")}), "unknow typename:int32"},
      {"unknown type", Call("Int", {Param("nosuch.Type, base", "1")}), "a parameter's type is unknown"},
      {"no such method", Call("Missing", {}), "no method Missing"},
      {"other parameter types", Call("Int", {Param("int64, base", "1")}), "no method Int"},
      {"no target", noTarget, "no target"},
      {"throwing callee", Call("Throw", {}), "callee failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table was built before the loop, and building it may log as well. Clearing here makes
    // sure that the texts checked below come from Invoke.
    log_.Clear();
    FunctionPersistent f = c.call;
    f.Invoke();
    EXPECT_TRUE(log_.Contains(c.logged)) << c.logged;
    EXPECT_TRUE(log_.Contains("Invoke method failed:" + f._funcName));
  }
  // None of the failing calls reached a recording method, not even those that name Int.
  EXPECT_EQ(Got(), "");
}

TEST_F(PersistedCallTest, ValuesAreTakenAtTheFirstCallAndAGroupGoesOnAfterAFailure) {
  FunctionGroupPersistent group;
  group.Add(Call("Int", {Param("int32, base", "1")}));
  group.Add(Call("Throw", {}));
  group.Add(Call("Text", {Param("string, base", "third")}));
  group.Invoke();
  EXPECT_EQ(Got(), "int 1 | text third");
  // The first Invoke already fixed the arguments, so this changes the record without changing what
  // is passed.
  group.Get(0)._paramsPersistent[0].value = 5;
  group.Invoke();
  EXPECT_EQ(Got(), "int 1 | text third") << "edits after the first call change nothing";
  EXPECT_EQ(group.Count(), 3);
  // With three calls the valid indexes are 0 to 2.
  EXPECT_THROW(group.Get(3), std::out_of_range);

  recorder->group = &group;
  group.Add(Call("Clear", {}));
  group.Add(Call("Int", {Param("int32, base", "9")}));
  // Brings the Clear call to the front, giving Clear, Throw, Text, Int 1, Int 9. The group is
  // emptied by its first call, so the four behind it must not run, and Invoke has to cope with its
  // list vanishing under it.
  std::swap(group._actions[0], group._actions[3]);
  group.Invoke();
  EXPECT_EQ(group.Count(), 0) << "a call may clear its own group";
  EXPECT_EQ(Got(), "");
}

TEST_F(PersistedCallTest, WritingBackStoresTheTextForms) {
  struct Case {
    const char* typeName;
    std::any value;
    const char* json;
  };
  // The value held must have exactly the type that the name stands for, hence int32_t and the
  // explicit std::string. Strings are stored without quotes, and floats in a vector keep a decimal
  // part, as in 1.0.
  const Case cases[] = {
      {"int32, base", std::any(int32_t{-12}), "-12"},
      {"bool, base", std::any(true), "true"},
      {"double, base", std::any(0.25), "0.25"},
      {"uint8, base", std::any(), "0"},  // missing: the default, stored as the value too
      {"string, base", std::any(std::string("hi")), "hi"},
      {"engine.Vector3, engine", std::any(Vector3{1, 2, 3}), R"({"x":1.0,"y":2.0,"z":3.0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    FuncParamPersistent p;
    p._typename = c.typeName;
    p.value = c.value;
    p.OnBeforeSerialize();
    EXPECT_EQ(p._json, c.json);
    EXPECT_TRUE(p.value.has_value());
  }
  FuncParamPersistent unknown;
  unknown._typename = "nosuch, base";
  // Old text does not survive a type that cannot be found: it is replaced by an empty string.
  unknown._json = "kept?";
  unknown.OnBeforeSerialize();
  EXPECT_TRUE(log_.Contains("type is null"));
  EXPECT_EQ(unknown._json, "");

  FuncParamPersistent typed;
  typed.set_type(TypeInternalUtil::GetType("int16, base"));
  EXPECT_EQ(typed._typename, "int16, base");
  // any_cast throws unless the type matches exactly, so this also proves that set_type stored an
  // int16 and not a plain int.
  EXPECT_EQ(std::any_cast<int16_t>(typed.value), 0);
  // Object types have no default value, so the result is an empty any.
  EXPECT_FALSE(TypeInternalUtil::GetDefaultValue(TypeInternalUtil::GetType("engine.GameObject, engine")).has_value());
}

TEST_F(PersistedCallTest, DocumentsCarryGroupsWithReferencesToTheirObjects) {
  // The first call passes the object "f", which is the one that contains the call, so a reference
  // may point back to an object whose own fields are being read. A "component" entry picks a
  // component of the referenced object, as the target needs. The name target2 keeps it apart from
  // the fixture's own "target".
  const char* scene = R"({"objects": [
    {"id": "t", "name": "target2", "components": [{"type": "Recorder"}]},
    {"id": "f", "name": "firer", "components": [{"type": "UDesign.EventFirer", "fields": {"_events": {"_eventList": [
      {"_eventName": "go", "_persistentCalls": [
        {"_target": {"ref": "t", "component": "Recorder"}, "_funcName": "Object",
         "_paramsPersistent": [{"_typename": "engine.GameObject, engine", "_refValue": {"ref": "f"}}]},
        {"_target": {"ref": "t", "component": "Recorder"}, "_funcName": "Int",
         "_paramsPersistent": [{"_typename": "int32, base", "_json": "5"}]}]}]}}}]}]})";
  engine().SetBuildScenes({{"Designed", ""}});
  engine().LoadSceneFromJson("Designed", scene, engine::LoadSceneMode::Additive);
  Frames(1);
  auto* firer = engine().FindByName("firer")->GetComponent<qv::UDesign::EventFirer>();
  auto* target = engine().FindByName("target2")->GetComponent<Recorder>();
  ASSERT_NE(firer, nullptr);
  firer->Fire("go");
  // An event name that the list does not hold calls nothing, so the count below stays at two.
  firer->Fire("nothing");
  ASSERT_EQ(target->got.size(), 2u);
  EXPECT_EQ(target->got[0], "object firer");
  EXPECT_EQ(target->got[1], "int 5");
}

}  // namespace
