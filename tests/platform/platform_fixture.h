// A fresh engine with the platform SDK object, a simulated Android SDK whose classes take every
// call (see AndroidSimulator::DefineLenientClass), and a recorder of the callbacks scripts would
// get.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/android/android_simulator.h"
#include "platform/game_sdk.h"
#include "support/engine_test.h"

namespace platformtest {

// Makes callbacks that write what they got, as "tag(true,text)", "tag(2,text)" or "tag()".
class CallbackRecorder {
 public:
  qv::GameSDK::BoolTextCallBack BoolText(std::string tag);
  qv::GameSDK::TextCallBack Text(std::string tag);
  qv::GameSDK::IntTextCallBack IntText(std::string tag);
  qv::GameSDK::IntBoolCallBack IntBool(std::string tag);
  qv::GameSDK::IntIntCallBack IntInt(std::string tag);
  qv::Action None(std::string tag);
  // What the callbacks got, oldest first; Take empties it.
  const std::vector<std::string>& got() const { return got_; }
  std::vector<std::string> Take() { return std::exchange(got_, {}); }

 private:
  std::vector<std::string> got_;
};

class PlatformTest : public qvtest::EngineTest {
 protected:
  PlatformTest();

  engine::AndroidSimulator& sim() { return engine::AndroidSimulator::Current(); }
  qv::GameSDK& sdk() { return *qv::GameSDK::INSTANCE(); }
  // Makes every class of the maker's SDK and of the SDK wrappers exist and take every call.
  void DefineSdk();
  // A platform result message to "GameSDK", delivered by the next frame.
  void Answer(const std::string& receiver, const std::string& text);
  // The last static call, or fails the test when there was none.
  const engine::AndroidSimulator::Call& LastCall();
  // The names of the methods called, oldest first.
  std::vector<std::string> CalledMethods();

  CallbackRecorder recorder;
};

}  // namespace platformtest
