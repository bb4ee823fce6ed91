/*
 * Checks Java objects held from C++, with the simulator's hash map as the example, and classes
 * that accept calls nobody defined. A map is made and filled through AndroidJavaObject and handed
 * to a static method by reference. The simulator keeps the contents at each call, so later changes
 * do not alter the record. The rest covers the errors for what cannot be made or called.
 */
#include "engine/android/android_java_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/android_java_class.h"
#include "engine/android/android_simulator.h"
#include "support/engine_test.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidJavaObject;
using engine::AndroidSimulator;
using engine::JavaValue;
using Entries = AndroidSimulator::MapEntries;

constexpr const char* kSdk = "com.example.Sdk";

class AndroidJavaObjectTest : public qvtest::EngineTest {
 protected:
  AndroidSimulator& sim() { return AndroidSimulator::Current(); }
};

TEST_F(AndroidJavaObjectTest, MapsPassByReferenceAndCallsRecordWhatTheyHeldThen) {
  sim().DefineLenientClass(kSdk);
  AndroidJavaObject map("java.util.HashMap");
  map.Call("put", std::string("a"), std::string("1"));
  map.Call("put", std::string("b"), std::string("2"));
  // A second put under "a" replaces "1", so the first call records a as 3 and b as 2.
  map.Call("put", std::string("a"), std::string("3"));
  AndroidJavaClass sdk(kSdk);
  sdk.CallStatic("track", std::string("event"), map.ref());
  // Empties the same object instead of making a new one, which lets the test tell a stored copy
  // from a shared reference.
  map.Call("clear");
  map.Call("put", std::string("c"), std::string("4"));
  sdk.CallStatic("track", std::string("event"), map.ref());

  // Only the two static calls are listed; the puts and the clear on the map are not.
  ASSERT_EQ(sim().calls().size(), 2u);
  EXPECT_EQ(sim().calls()[0].signature, "(Ljava/lang/String;Ljava/util/HashMap;)V");
  // The outer list has one entry for each map passed, here one.
  EXPECT_EQ(sim().calls()[0].maps, (std::vector<Entries>{{{"a", "3"}, {"b", "2"}}}));
  EXPECT_EQ(sim().calls()[1].maps, (std::vector<Entries>{{{"c", "4"}}}));
  EXPECT_EQ(sim().calls()[0].args[1], sim().calls()[1].args[1]) << "the same Java object both times";
  // Reads the map as it is now, in contrast to the contents kept with each call.
  EXPECT_EQ(sim().MapContents(map.ref()), (Entries{{"c", "4"}}));
  EXPECT_EQ(sim().objectsMade(), 1);
}

TEST_F(AndroidJavaObjectTest, OnlyTheMapClassCanBeMadeAndItHasOnlyItsMethods) {
  // Gives the Java class of the exception raised, or an empty string if there is none.
  auto javaError = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const AndroidJavaException& e) {
      return e.javaClass();
    }
    return "";
  };
  EXPECT_EQ(javaError([] { AndroidJavaObject missing("com.example.Missing"); }), "java.lang.ClassNotFoundException");
  // From here the class itself is found, so the next error is about its constructor.
  sim().DefineClass(kSdk);
  EXPECT_EQ(javaError([] { AndroidJavaObject noConstructor(kSdk); }), "java.lang.NoSuchMethodError");
  // The map is made without arguments only; an initial size finds no constructor.
  EXPECT_EQ(javaError([] { AndroidJavaObject map("java.util.HashMap", 16); }), "java.lang.NoSuchMethodError");
  AndroidJavaObject map("java.util.HashMap");
  EXPECT_EQ(javaError([&] { map.Call("remove", std::string("a")); }), "java.lang.NoSuchMethodError");
}

TEST_F(AndroidJavaObjectTest, LenientClassesAnswerTheEmptyValueOfEachResultKind) {
  sim().DefineLenientClass(kSdk);
  // A scripted result may be added to a lenient class and takes precedence over the empty answer.
  sim().SetStaticResult(kSdk, "name", "()Ljava/lang/String;", "defined");
  AndroidJavaClass sdk(kSdk);
  EXPECT_FALSE(sdk.CallStatic<bool>("isReady"));
  EXPECT_EQ(sdk.CallStatic<int32_t>("count", 1), 0);
  EXPECT_EQ(sdk.CallStatic<int64_t>("stamp"), 0);
  EXPECT_EQ(sdk.CallStatic<double>("ratio"), 0.0);
  EXPECT_EQ(sdk.CallStatic<std::string>("text"), "");
  EXPECT_EQ(sdk.CallStatic<std::string>("name"), "defined") << "defined methods keep their answers";
  // Undefined methods are recorded like the defined one: five empty answers and "name" make six.
  EXPECT_EQ(sim().calls().size(), 6u);
  // The handle was made while the class existed, yet its next call fails, so the class is checked
  // at each call.
  sim().RemoveClass(kSdk);
  EXPECT_THROW(sdk.CallStatic("anything"), AndroidJavaException) << "a removed class is missing again";
}

}  // namespace
