/*
 * Loads JSON scripts that stand in for Java classes into the simulator, then calls those classes
 * through AndroidJavaClass. A method is keyed by its name and signature together and may give a
 * result, messages to post, or both. The script must be loaded before the calls, and a frame must
 * run before the posted messages reach the listener. Scripts of the wrong shape are expected to
 * throw with the place of the mistake.
 */
#include "engine/android/simulated_sdk_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/android_java_class.h"
#include "engine/core/component.h"
#include "support/engine_test.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidSimulator;
using nlohmann::json;

// Takes every receiver name and keeps it in front of the text, so a test can check both in one
// string.
class Listener : public engine::Behaviour, public engine::PlatformMessageReceiver {
 public:
  bool ReceivePlatformMessage(std::string_view name, const std::string& text) override {
    got.push_back(std::string(name) + ":" + text);
    return true;
  }
  std::vector<std::string> got;
};

class SimulatedSdkScriptTest : public qvtest::EngineTest {
 protected:
  AndroidSimulator& sim() { return AndroidSimulator::Current(); }
};

TEST_F(SimulatedSdkScriptTest, AScriptDefinesResultsAndAnswersNamingTheArguments) {
  auto* listener = engine().CreateGameObject("GameSDK")->AddComponent<Listener>();
  engine::LoadSimulatedSdk(sim(), json::parse(R"({"classes": {
      "com.example.Utils": {"methods": {
          "getDeviceID()Ljava/lang/String;": {"result": "demo-1"},
          "ping(Ljava/lang/String;II)V": {"answers": [
              {"target": "GameSDK", "receiver": "OnPing", "text": "{\"Url\":\"{0}\",\"PingTime\":\"{1}{9}\"}"}]}}},
      "com.example.Store": {"lenient": true}}})"));
  AndroidJavaClass utils("com.example.Utils");
  EXPECT_EQ(utils.CallStatic<std::string>("getDeviceID"), "demo-1");
  utils.CallStatic("ping", std::string("10.0.0.1"), 3, 1);
  // This class lists no methods; being lenient, it answers an unknown call with the default of the
  // result type, false for bool.
  EXPECT_EQ(AndroidJavaClass("com.example.Store").CallStatic<bool>("anything"), false);
  EXPECT_THROW(utils.CallStatic("other"), engine::AndroidJavaException) << "only lenient classes take any call";
  Frames(1);
  EXPECT_EQ(listener->got, (std::vector<std::string>{R"(OnPing:{"Url":"10.0.0.1","PingTime":"3{9}"})"}));
}

TEST_F(SimulatedSdkScriptTest, ScriptsOfAnotherShapeAreRefusedWithThePlace) {
  const std::vector<std::pair<const char*, const char*>> bad = {
      {R"([])", "holds an object \"classes\""},
      {R"({"classes": {"A": 1}})", "A: a class is an object"},
      {R"({"classes": {"A": {"methods": {"nosignature": {}}}}})", "A.nosignature"},
      {R"({"classes": {"A": {"methods": {"f()Z": {"result": "yes"}}}}})", "does not fit the result kind Z"},
      {R"({"classes": {"A": {"methods": {"f()V": {"answers": [{"target": 1}]}}}}})", "an answer is"},
  };
  for (const auto& [script, message] : bad) {
    try {
      engine::LoadSimulatedSdk(sim(), json::parse(script));
      // Reached only when loading did not throw. An exception of another type is not caught here
      // and fails the test too.
      ADD_FAILURE() << script;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
