// The inert iOS bridge and the social facade.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "platform/fb_manager.h"
#include "platform/ios_customer.h"
#include "support/engine_test.h"

namespace {

using qv::FBManager;
using qv::IOSCustomer;
using qv::TextDictionary;

class InertBridgeTest : public qvtest::EngineTest {};

TEST_F(InertBridgeTest, TheIosBridgeAnswersFixedValuesAndConvertsAsAnIosBuildWould) {
  IOSCustomer& ios = IOSCustomer::INSTANCE();
  EXPECT_EQ(&IOSCustomer::INSTANCE(), &ios);
  EXPECT_EQ(ios.GetDeviceID(), "");
  EXPECT_EQ(ios.GetCountryCode(), "CN");
  EXPECT_EQ(ios.GetNetOperatorName(), "");
  // The JSON follows the order of insertion, so "b" stays ahead of "a"; sorted keys would fail
  // here.
  EXPECT_EQ(IOSCustomer::TableToJson(TextDictionary{{"b", "2"}, {"a", "1"}}), R"({"b":"2","a":"1"})");
  EXPECT_NO_THROW(ios.CountlyRecordEvent("k", 3, TextDictionary{{"a", "1"}}, 2.5));
  EXPECT_NO_THROW(ios.AdjustInit("t", 1, 2, 3, 4, 5, false));
  // The third argument takes a fraction at compile time and is checked at run time: 2 passes
  // above, while 2.5 throws instead of being cut to 2.
  EXPECT_THROW(ios.AdjustInit("t", 1, 2.5, 3, 4, 5, false), std::invalid_argument);
  EXPECT_THROW(ios.AdjustTrackEventMap("k", TextDictionary()), std::invalid_argument);
}

TEST_F(InertBridgeTest, TheSocialFacadeIsAKeptSingletonWhoseLogoutAnswersAtOnce) {
  FBManager* manager = FBManager::INSTANCE();
  EXPECT_EQ(FBManager::INSTANCE(), manager);
  EXPECT_EQ(manager->gameObject()->tag(), "FBManager");
  EXPECT_EQ(manager->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(manager->UserId(), "");
  EXPECT_EQ(manager->UserName(), "");
  EXPECT_EQ(manager->Email(), "");
  int logouts = 0;
  manager->CallFBLogout([&] { ++logouts; });
  // A null callback is accepted and leaves the count at 1. No frame runs before the check, so the
  // first callback must have run inside its own call.
  manager->CallFBLogout(nullptr);
  EXPECT_EQ(logouts, 1);
  // A callback that ran from here on, even in the two frames at the end, would fail the test.
  manager->ShareLink("u", "t", "d", "p", [](bool) { FAIL(); });
  manager->AppInvite("u", "p", [](bool) { FAIL(); });
  manager->onLogin = [](int32_t) { FAIL(); };
  manager->CallInit();
  manager->Init("app");
  manager->CallFBLogin();
  manager->CallFBLoginForPublish();
  Frames(2);
}

TEST_F(InertBridgeTest, ASecondManagerDestroysItsOwnObject) {
  FBManager* first = FBManager::INSTANCE();
  // The Ref reads null once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> later = engine().CreateGameObject("LaterScene");
  later->AddComponent<FBManager>();
  EXPECT_TRUE(log_.Contains("Duplicate manager detected. Destroying..."));
  Frames(1);
  EXPECT_EQ(later.get(), nullptr);
  EXPECT_EQ(FBManager::INSTANCE(), first);
}

TEST_F(InertBridgeTest, ADesignerPlacedTaggedObjectGetsTheManager) {
  engine::GameObject* placed = engine().CreateGameObject("Social");
  // The tag has to be set before the first INSTANCE() call, which puts the manager on the tagged
  // object whatever its name.
  placed->set_tag("FBManager");
  EXPECT_EQ(FBManager::INSTANCE()->gameObject(), placed);
}

}  // namespace
