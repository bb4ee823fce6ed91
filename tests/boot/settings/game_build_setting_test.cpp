/*
 * Checks build settings that are reached through static accessors but live in one instance, filled
 * from the "buildSetting" resource when first needed. A test must therefore provide its resource
 * before the first access, or destroy the instance so that the next access loads again. Setters
 * change the running instance only. Missing or malformed input falls back to defaults and leaves a
 * log line, which the tests read through the fixture's log. The release password held by RELEASEPW
 * goes its own way: it starts from the configured value with each engine.
 */
#include "boot/settings/game_build_setting.h"

#include <stdexcept>

#include "boot/settings/release_password.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using qv::GameBuildSetting;

using GameBuildSettingTest = qvtest::EngineTest;

TEST_F(GameBuildSettingTest, ReadsTheBuiltInResourceFile) {
  // Writes a real file where the engine looks for built-in resources, while the other tests
  // register the text in memory. It leaves out "channel" to show a default beside loaded values,
  // and adds an unknown key that must not stop the load.
  qvtest::WriteFile(temp_.path() / "streaming" / "Resources" / "buildSetting.json",
                    R"({"mode": "release", "appVersion": "2.3.4.5", "channelList": ["main", "store"],
                        "isAuditVersion": true, "isResAsyncEnable": true, "releasePassword": "from-asset",
                        "defineSymbols": "A;DEBUG;B", "someNewField": 1})");
  EXPECT_EQ(GameBuildSetting::mode(), "release");
  EXPECT_EQ(GameBuildSetting::appVersion(), "2.3.4.5");
  EXPECT_EQ(GameBuildSetting::channelList(), (std::vector<std::string>{"main", "store"}));
  EXPECT_EQ(GameBuildSetting::channel(), "main") << "absent keys keep their defaults";
  EXPECT_EQ(GameBuildSetting::releasePassword(), "from-asset");
  EXPECT_EQ(GameBuildSetting::auditExt(), ".Audit");
  // The suffix comes from isResAsyncEnable in the file above; without it the plain names are
  // returned.
  EXPECT_EQ(GameBuildSetting::LZ4(), "LZ4_Async");
  EXPECT_EQ(GameBuildSetting::LZMA(), "LZMA_Async");
  EXPECT_TRUE(GameBuildSetting::hasSymbol("DEBUG"));
  EXPECT_FALSE(GameBuildSetting::hasSymbol(""));
}

TEST_F(GameBuildSettingTest, TheScriptKeysComeFromTheResourceAndAreEmptyWithoutIt) {
  EXPECT_EQ(GameBuildSetting::luaKey(), "");
  EXPECT_EQ(GameBuildSetting::luaPublicKey(), "");
  // The two getters above already created an instance with defaults. Without destroying it the
  // resource registered next would not be read, and both keys would stay empty.
  engine::DestroyImmediate(GameBuildSetting::INSTANCE());
  engine::Resources::Register("buildSetting",
                              R"({"luaKey": "0123456789ABCDEF0123456789ABCDEF", "luaPublicKey": "MIGfMA0G"})");
  EXPECT_EQ(GameBuildSetting::luaKey(), "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(GameBuildSetting::luaPublicKey(), "MIGfMA0G");
}

TEST_F(GameBuildSettingTest, TheErrorStatisticsHostHasNoDefault) {
  EXPECT_EQ(GameBuildSetting::errorStatisticsHost(), "");
  engine::DestroyImmediate(GameBuildSetting::INSTANCE());
  engine::Resources::Register("buildSetting", R"({"errorStatisticsHost": "stats.example.net"})");
  EXPECT_EQ(GameBuildSetting::errorStatisticsHost(), "stats.example.net");
  GameBuildSetting::set_errorStatisticsHost("127.0.0.1");
  // Reading the value back through the saved form shows that the setter changes the field that
  // gets written, not a copy beside it.
  EXPECT_EQ(GameBuildSetting::INSTANCE()->ToJson()["errorStatisticsHost"], "127.0.0.1");
}

TEST_F(GameBuildSettingTest, AMissingResourceGivesTheDefaultsAndIsLogged) {
  EXPECT_EQ(GameBuildSetting::mode(), "dev");
  EXPECT_EQ(GameBuildSetting::channelList(), std::vector<std::string>{"main"});
  EXPECT_EQ(GameBuildSetting::channel(), "main");
  EXPECT_FALSE(GameBuildSetting::development());
  EXPECT_FALSE(GameBuildSetting::connectProfiler());
  EXPECT_EQ(GameBuildSetting::appVersion(), "1.0.0.0");
  EXPECT_EQ(GameBuildSetting::assetOutputPath(), "Assets/Output");
  // Derived from the output path with the file name appended, so it is not a setting of its own.
  EXPECT_EQ(GameBuildSetting::assetVersionFilePath(), "Assets/Output/AssetsVersion.json");
  EXPECT_FALSE(GameBuildSetting::isAuditVersion());
  EXPECT_EQ(GameBuildSetting::auditExt(), "");
  EXPECT_EQ(GameBuildSetting::releasePassword(), "");
  EXPECT_FALSE(GameBuildSetting::isResUnCompressEnable());
  EXPECT_EQ(GameBuildSetting::LZ4(), "LZ4");
  EXPECT_EQ(GameBuildSetting::LZMA(), "LZMA");
  EXPECT_TRUE(GameBuildSetting::hasSymbol("")) << "the empty text is one symbol, the empty one";
  // The first getter of this test caused the load and with it this line, so the check can wait
  // until the end.
  EXPECT_TRUE(log_.Contains("built-in resource \"buildSetting\" not found"));
}

TEST_F(GameBuildSettingTest, PropertiesChangeTheRunningInstanceUntilItIsLoadedAgain) {
  // Has to be registered before the first setter, because a setter needs the instance as well and
  // so loads it. The value 1.1 is read first and then replaced by 9.9.
  engine::Resources::Register("buildSetting", R"({"appVersion": "1.1"})");
  GameBuildSetting::set_appVersion("9.9");
  GameBuildSetting::set_isAuditVersion(true);
  GameBuildSetting::set_assetOutputPath("Out");
  EXPECT_EQ(GameBuildSetting::appVersion(), "9.9");
  EXPECT_EQ(GameBuildSetting::auditExt(), ".Audit");
  // Put together from the current output path on reading, so changing the path is enough to change
  // it.
  EXPECT_EQ(GameBuildSetting::assetVersionFilePath(), "Out/AssetsVersion.json");
  engine::DestroyImmediate(GameBuildSetting::INSTANCE());
  EXPECT_EQ(GameBuildSetting::appVersion(), "1.1") << "destroyed: loaded again from the resource";
}

TEST_F(GameBuildSettingTest, DefineSymbolsRebuildTheSetAndStopAtARepeatedSymbol) {
  GameBuildSetting::set_defineSymbols("A;DEBUG;B");
  EXPECT_TRUE(GameBuildSetting::hasSymbol("DEBUG"));
  EXPECT_FALSE(GameBuildSetting::hasSymbol("")) << "no empty part";
  // The old set is dropped before the new text is split, which is why DEBUG is gone. "A;B;" gives
  // three parts: A, B and an empty one after the last separator.
  GameBuildSetting::set_defineSymbols("A;B;");
  EXPECT_TRUE(GameBuildSetting::hasSymbol("")) << "a trailing ';' adds the empty symbol";
  EXPECT_FALSE(GameBuildSetting::hasSymbol("DEBUG"));

  // The parts are added from left to right: A and B go in, the second A throws, and DEBUG is never
  // reached. The call is thus not all or nothing, and the set keeps what was added before the
  // throw.
  EXPECT_THROW(GameBuildSetting::set_defineSymbols("A;B;A;DEBUG"), std::invalid_argument);
  EXPECT_TRUE(GameBuildSetting::hasSymbol("B")) << "symbols before the repeat stay";
  EXPECT_FALSE(GameBuildSetting::hasSymbol("DEBUG"));
  // Splits into A, two empty parts and B, so the second empty part is the repeat.
  EXPECT_THROW(GameBuildSetting::set_defineSymbols("A;;;B"), std::invalid_argument) << "two empty parts";
}

// The same repeat that makes the setter throw is only logged during a load, so one bad list does
// not cost the other fields. X and Y are kept, the second X ends the list, and Z is not added.
TEST_F(GameBuildSettingTest, ARepeatedSymbolInTheSavedAssetKeepsTheOtherSettings) {
  engine::Resources::Register("buildSetting", R"({"appVersion": "3.0", "defineSymbols": "X;Y;X;Z"})");
  EXPECT_EQ(GameBuildSetting::appVersion(), "3.0");
  EXPECT_TRUE(GameBuildSetting::hasSymbol("Y"));
  EXPECT_FALSE(GameBuildSetting::hasSymbol("Z"));
  EXPECT_TRUE(log_.Contains("\"X\" is listed twice"));
}

TEST_F(GameBuildSettingTest, AMalformedResourceGivesTheDefaults) {
  // The value is a number where a text is expected. The type error must not reach the caller of
  // the getter, who sees the default instead.
  engine::Resources::Register("buildSetting", R"({"appVersion": 5})");
  EXPECT_EQ(GameBuildSetting::appVersion(), "1.0.0.0");
  EXPECT_TRUE(log_.Contains("could not be loaded"));
}

TEST_F(GameBuildSettingTest, ReleasePwStartsAsTheConfiguredPasswordInEveryEngineAndIsNeverLogged) {
  const std::string configured(qv::ConfiguredReleasePassword());
  EXPECT_EQ(GameBuildSetting::RELEASEPW(), configured);
  GameBuildSetting::set_RELEASEPW("ab1234-changed");
  EXPECT_EQ(GameBuildSetting::RELEASEPW(), "ab1234-changed");
  // Makes sure that the instance exists while the changed password is set, so that anything logged
  // by loading it is among the lines scanned below.
  GameBuildSetting::INSTANCE();
  // The old engine has to be gone before the new one is built. Assigning alone would construct the
  // second while the first is still alive.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  EXPECT_EQ(GameBuildSetting::RELEASEPW(), configured);
  for (const auto& line : log_.lines()) {
    EXPECT_EQ(line.condition.find("ab1234-changed"), std::string::npos);
    // No password may be configured, and an empty text is found at position 0 of any line, so the
    // check would fail without this condition.
    if (!configured.empty()) {
      EXPECT_EQ(line.condition.find(configured), std::string::npos);
    }
  }
}

TEST_F(GameBuildSettingTest, SavingWritesEveryFieldUnderItsName) {
  // Only one key is given, so the others found in the saved form show that fields at their
  // defaults are written too.
  engine::Resources::Register("buildSetting", R"({"defineSymbols": "A;B"})");
  nlohmann::json saved = GameBuildSetting::INSTANCE()->ToJson();
  for (const char* key :
       {"mode", "channelList", "channel", "development", "connectProfiler", "appVersion", "assetOutputPath",
        "isAuditVersion", "releasePassword", "defineSymbols", "isResAsyncEnable", "isResUnCompressEnable", "luaKey",
        "luaPublicKey", "errorStatisticsHost", "chatGroupKey", "chatGroupHost"}) {
    EXPECT_TRUE(saved.contains(key)) << key;
  }
  EXPECT_EQ(saved["defineSymbols"], "A;B");
  // The total also counts the two saved keys that the list above does not name. A new saved field
  // has to raise this number, and a derived value that slips into the saved form is caught by it.
  EXPECT_EQ(saved.size(), 19u) << "the symbol set is derived, not saved";
}

}  // namespace
