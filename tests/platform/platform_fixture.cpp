/*
 * Turns callbacks into lines of text and gives the platform tests their simulated Android side. A
 * callback made by the recorder appends its tag and arguments to one shared list, so a test can
 * check both the values and the order across several callbacks. Answers travel as messages to the
 * GameSDK object, while calls to Android are read back from the simulator's record. Classes have
 * to be defined before the code under test calls them, or those calls fail.
 */
#include "platform_fixture.h"

#include "platform/android_customer.h"
#include "platform/attribution_sdk.h"
#include "platform/crash_reporter.h"
#include "platform/quick_sdk.h"

namespace platformtest {

namespace {
// std::to_string would write a bool as 1 or 0, which could not be told from a code.
std::string Flag(bool b) { return b ? "true" : "false"; }
}  // namespace

qv::GameSDK::BoolTextCallBack CallbackRecorder::BoolText(std::string tag) {
  // The tag is copied but the recorder is held by pointer, so it must outlive the callbacks it
  // makes.
  return [this, tag](bool ok, const std::string& text) { got_.push_back(tag + "(" + Flag(ok) + "," + text + ")"); };
}

qv::GameSDK::TextCallBack CallbackRecorder::Text(std::string tag) {
  return [this, tag](const std::string& text) { got_.push_back(tag + "(" + text + ")"); };
}

qv::GameSDK::IntTextCallBack CallbackRecorder::IntText(std::string tag) {
  return [this, tag](int32_t code, const std::string& text) {
    got_.push_back(tag + "(" + std::to_string(code) + "," + text + ")");
  };
}

qv::GameSDK::IntBoolCallBack CallbackRecorder::IntBool(std::string tag) {
  return
      [this, tag](int32_t code, bool ok) { got_.push_back(tag + "(" + std::to_string(code) + "," + Flag(ok) + ")"); };
}

qv::GameSDK::IntIntCallBack CallbackRecorder::IntInt(std::string tag) {
  return [this, tag](int32_t a, int32_t b) {
    got_.push_back(tag + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
  };
}

qv::Action CallbackRecorder::None(std::string tag) {
  return [this, tag] { got_.push_back(tag + "()"); };
}

PlatformTest::PlatformTest() = default;

void PlatformTest::DefineSdk() {
  for (size_t i = 0; i < qv::kSdkClassCount; ++i)
    sim().DefineLenientClass(qv::AndroidCustomer::ClassName(static_cast<qv::SdkClass>(i)));
  sim().DefineLenientClass(qv::AttributionSdk::ANDROID_CLASS_NAME);
  sim().DefineLenientClass(qv::CrashReporter::ANDROID_CLASS_NAME);
  sim().DefineLenientClass(qv::QuickSDK::ANDROID_CLASS_NAME);
}

void PlatformTest::Answer(const std::string& receiver, const std::string& text) {
  engine::PlatformMessages::Current().Send(qv::GameSDK::kObjectName, receiver, text);
}

const engine::AndroidSimulator::Call& PlatformTest::LastCall() {
  // EXPECT does not end the test, so a reference is still needed when there was no call; the
  // static object lets it stay valid after the return.
  static const engine::AndroidSimulator::Call none;
  EXPECT_FALSE(sim().calls().empty()) << "no call reached the Android side";
  return sim().calls().empty() ? none : sim().calls().back();
}

std::vector<std::string> PlatformTest::CalledMethods() {
  std::vector<std::string> out;
  for (const auto& call : sim().calls()) out.push_back(call.method);
  return out;
}

}  // namespace platformtest
