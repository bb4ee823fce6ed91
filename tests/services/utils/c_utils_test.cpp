/*
 * Checks a set of mostly independent helpers: text and byte formatting, digests, compression,
 * files, platform codes, low-memory callbacks, device id and language. Pure functions are tested
 * without an engine, mainly from tables of inputs and results. The rest use a fixture with the
 * platform hooks installed, because their answers come from the engine, the local database or the
 * simulated Android side. The device id test builds on its own earlier steps, so their order
 * matters.
 */
#include "services/utils/c_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/android/android_simulator.h"
#include "platform/android_customer.h"
#include "platform/platform_hooks.h"
#include "services/database/game_local_db.h"
#include "services/utils/saturating_cast.h"
#include "support/engine_test.h"

namespace {

using qv::CUtils;

class CUtilsTest : public qvtest::EngineTest {
 protected:
  CUtilsTest() { qv::InstallPlatformHooks(); }
  void ScriptSdkDeviceId(const std::string& id) {
    // The signature is the JNI form for a method without arguments that returns a String. Until
    // this is called, the simulated SDK has no id to give.
    engine::AndroidSimulator::Current().SetStaticResult(qv::AndroidCustomer::ANDROID_UTILS_CLASS_NAME, "getDeviceID",
                                                        "()Ljava/lang/String;", id);
  }
  // Compared before and after a lookup, this shows whether the platform was asked again.
  size_t SdkCalls() { return engine::AndroidSimulator::Current().calls().size(); }
};

TEST(CUtilsColorTest, ColoursAreAARRGGBBAfterTheFirstCharacter) {
  struct Case {
    const char* text;
    engine::Color color;
  };
  // The first character is skipped whatever it is, as the row with "x" shows. Six digits are read
  // as one number with leading zeros, so "#00FF00" has alpha 0, not 1. An empty text gives opaque
  // black.
  const Case cases[] = {{"", {0, 0, 0, 1}},
                        {"#FF0000FF", {0, 0, 1, 1}},
                        {"#00FF00", {0, 1, 0, 0}},
                        {"#80ff0000", {1, 0, 0, 128 / 255.0f}},
                        {"x7f7f7f7f", {127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 127 / 255.0f}}};
  for (const Case& c : cases) EXPECT_EQ(CUtils::GetColor(c.text), c.color) << c.text;
  // No digits, wrong digits, a trailing space and a ninth digit are all refused, so the whole rest
  // of the text has to be a number of at most eight digits.
  for (const char* bad : {"#", "#zz", "#12345678 ", "#123456789"})
    EXPECT_THROW(CUtils::GetColor(bad), std::invalid_argument) << bad;
}

TEST(CUtilsFormatTest, ByteSizes) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  // Kilobytes are cut to whole numbers, so 1,048,575 bytes are 1023 KB, while megabytes get two
  // decimals. 1,179,648 / 1,048,576 is exactly 1.125, which tells rounding away from zero (1.13)
  // from rounding to even (1.12). Megabytes are the largest unit, even for 2^40 bytes.
  const Case cases[] = {{0, "0 B"},
                        {-5, "-5 B"},
                        {1023, "1023 B"},
                        {1024, "1 KB"},
                        {(1 << 20) - 1, "1023 KB"},
                        {1 << 20, "1.00 MB"},
                        {3 << 19, "1.50 MB"},
                        {1'179'648, "1.13 MB"},  // exactly 1.125: half away from zero
                        {int64_t{1} << 40, "1048576.00 MB"}};
  for (const Case& c : cases) EXPECT_EQ(CUtils::ByteFormat(c.bytes), c.text) << c.bytes;
}

TEST(CUtilsFormatTest, UrlEscapes) {
  struct Case {
    const char* text;
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {{"a/b", "a%2fb", "a%2Fb"},
                        {"x y&z=1", "x+y%26z%3d1", "x+y%26z%3D1"},
                        {"\xc3\xa9", "%c3%a9", "%C3%A9"},
                        {"plain-_.~", "plain-_.~", "plain-_.~"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CUtils::UrlEncode(c.text, false), c.lower) << c.text;
    EXPECT_EQ(CUtils::UrlDecode(c.lower), c.text);
    // Decoding takes hex digits of either case, so text escaped elsewhere can be read as well.
    EXPECT_EQ(CUtils::UrlDecode(c.upper), c.text);
  }
  EXPECT_EQ(CUtils::UrlEncode("x y", true), "x+y") << "only escapes change case";
  // "%zz" is not hex and "%4" ends too early; both are passed through unchanged instead of raising
  // an error.
  EXPECT_EQ(CUtils::UrlDecode("100%zz%4"), "100%zz%4") << "malformed escapes stay";
}

TEST(CUtilsTextTest, BytesDigestsAndGuids) {
  // Two bytes for the accented letter and one for "b". The literal is split because "b" is a hex
  // digit and would otherwise become part of the escape before it.
  EXPECT_EQ(CUtils::GetStrByteLength("\xc3\xa4"
                                     "b"),
            3);
  EXPECT_EQ(CUtils::MergeBytes(std::vector<std::vector<uint8_t>>{{1, 2}, {}, {3}}), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(CUtils::ComputeMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  const std::vector<uint8_t> abc{'a', 'b', 'c'};
  EXPECT_EQ(CUtils::ComputeMd5(abc), "900150983cd24fb0d6963f7d28e17f72");

  std::set<std::string> guids;
  for (int i = 0; i < 50; ++i) {
    std::string guid = CUtils::GenerateGUID();
    ASSERT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
    // Without dashes the version digit is the thirteenth, at index 12.
    EXPECT_EQ(guid[12], '4') << "a random (version 4) GUID";
    guids.insert(guid);
  }
  // The set drops duplicates, so a full count means that no two were equal.
  EXPECT_EQ(guids.size(), 50u);
}

TEST(CUtilsTextTest, GzipRoundTripsAndRaisesOnBadData) {
  const std::string text = "hello hello hello";
  const std::vector<uint8_t> raw(text.begin(), text.end());
  const std::vector<uint8_t> zipped = CUtils::Compress(raw);
  // A gzip header alone takes ten bytes and begins with 0x1f; the size is asserted first so that
  // the index below is valid.
  ASSERT_GE(zipped.size(), 10u);
  EXPECT_EQ(zipped[0], 0x1f);
  EXPECT_EQ(CUtils::DeCompress(zipped), raw);
  EXPECT_EQ(CUtils::DeCompressToString(zipped), text);
  std::istringstream stream(std::string(zipped.begin(), zipped.end()));
  EXPECT_EQ(CUtils::DeCompress(stream), raw);
  // The plain text has no gzip header, so it must raise an error rather than come back as it is.
  EXPECT_ANY_THROW(CUtils::DeCompress(raw));
}

TEST(SaturatingCastTest, ClampsInsteadOfWrapping) {
  EXPECT_EQ(qv::SaturatingCast<int32_t>(int64_t{12345}), 12345);
  EXPECT_EQ(qv::SaturatingCast<int32_t>(int64_t{3'000'000'000}), INT32_MAX);
  EXPECT_EQ(qv::SaturatingCast<int32_t>(int64_t{-5'000'000'000}), INT32_MIN);
  // Mixing signed and unsigned is the hard case: in a plain comparison the signed limits would be
  // converted to unsigned, and INT32_MIN would turn into a huge number.
  EXPECT_EQ(qv::SaturatingCast<int32_t>(UINT64_MAX), INT32_MAX);
  EXPECT_EQ(qv::SaturatingCast<int32_t>(uint64_t{INT32_MAX}), INT32_MAX);
  EXPECT_EQ(qv::SaturatingCast<uint8_t>(-1), 0);
}

TEST_F(CUtilsTest, FilesAreWrittenWithAByteOrderMark) {
  const auto path = temp_ / "note.txt";
  EXPECT_FALSE(CUtils::FileExist(path));
  // A missing file reads as empty text, without an error.
  EXPECT_EQ(CUtils::ReadFile(path), "");
  CUtils::WriteFile(path, "h\xc3\xa9");
  EXPECT_TRUE(CUtils::FileExist(path));
  // The test helper returns the raw bytes and so shows the three-byte mark, which CUtils::ReadFile
  // takes off again.
  EXPECT_EQ(qvtest::ReadFile(path), "\xef\xbb\xbfh\xc3\xa9");
  EXPECT_EQ(CUtils::ReadFile(path), "h\xc3\xa9");
}

TEST_F(CUtilsTest, PlatformCodes) {
  struct Case {
    const char* platform;
    int32_t code;
    const char* desc;
  };
  // For any other platform the two methods fall back differently: the code is 0, while the
  // description is the Android one.
  const Case cases[] = {{"Android", 1, "Android"}, {"IPhonePlayer", 2, "IOS"}, {"LinuxPlayer", 0, "Android"}};
  for (const Case& c : cases) {
    engine().mutable_app().platform = c.platform;
    EXPECT_EQ(CUtils::GetPlatform(), c.code) << c.platform;
    EXPECT_EQ(CUtils::GetPlatformDesc(), c.desc) << c.platform;
  }
}

TEST_F(CUtilsTest, LowMemoryCallsTheLatestCallbackWithSaturatedCounts) {
  CUtils::RunLowMemoryCallBack();  // nothing registered: nothing happens
  int first = 0, second = 0;
  int32_t allocated = -1, unused = -1;
  CUtils::RegisterLowMemory([&](int32_t, int32_t) { ++first; });
  // Replaces the first callback instead of joining it.
  CUtils::RegisterLowMemory([&](int32_t a, int32_t u) {
    ++second;
    allocated = a;
    unused = u;
  });
  // 5 << 30 is 5,368,709,120, more than twice the largest 32-bit value.
  engine().SetMemoryCounters(int64_t{5} << 30, 7);
  engine().RaiseLowMemory();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "attached to the device's notification once";
  EXPECT_EQ(allocated, INT32_MAX) << "5 GiB saturates instead of wrapping";
  EXPECT_EQ(unused, 7);
}

TEST_F(CUtilsTest, DeviceIdIsTheCachedTheStoredOrThePlatformOne) {
  // "0" stands for "no id cached", while a failed lookup returns an empty text and leaves the
  // cache as it was.
  EXPECT_EQ(CUtils::DeviceID(), "0");
  EXPECT_EQ(CUtils::GetDeivceID(), "") << "no stored id and the SDK has none";
  EXPECT_EQ(CUtils::DeviceID(), "0") << "nothing cached";

  ScriptSdkDeviceId("sdk-42");
  EXPECT_EQ(CUtils::GetDeivceID(), "sdk-42");
  EXPECT_EQ(CUtils::DeviceID(), "sdk-42");
  const size_t asked = SdkCalls();
  EXPECT_EQ(CUtils::GetDeivceID(), "sdk-42");
  EXPECT_EQ(SdkCalls(), asked) << "found once, not asked again";

  // Setting "0" empties the cache, so that the next lookup goes on to the stored id.
  CUtils::SetDeviceID("0");
  qv::GameLocalDB::INSTANCE()->SetValue("DeviceID", "stored-7");
  EXPECT_EQ(CUtils::GetDeivceID(), "stored-7");
  EXPECT_EQ(SdkCalls(), asked) << "the stored id comes first";

  CUtils::SetDeviceID("script-set");
  // The cached id wins even though the database still holds another one.
  EXPECT_EQ(CUtils::GetDeivceID(), "script-set");
}

TEST_F(CUtilsTest, TheChineseEditionFollowsTheStoredLanguageThenTheSystemOne) {
  struct Case {
    const char* stored;
    const char* locale;
    bool cn;
  };
  // The first two rows show a stored language overruling the system one in both directions.
  // Without one, plain Chinese, China and Singapore count, while Taiwan and Hong Kong do not. The
  // "zu" row shows that sharing the first letter is not enough.
  const Case cases[] = {
      {"13", "zh_CN.UTF-8", false}, {"2", "en_US.UTF-8", true}, {"", "zh_CN.UTF-8", true}, {"", "zh", true},
      {"", "zh_SG", true},          {"", "zh_TW.UTF-8", false}, {"", "zh_HK", false},      {"", "en_US.UTF-8", false},
      {"", "zu_ZA", false}};
  for (const Case& c : cases) {
    engine().mutable_app().systemLanguage = c.locale;
    qv::GameLocalDB::INSTANCE()->SetValue("Language", c.stored);
    EXPECT_EQ(CUtils::IsCNVersion(), c.cn) << "stored \"" << c.stored << "\", system " << c.locale;
  }
}

}  // namespace
