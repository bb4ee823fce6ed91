// Script-visible behaviour of the stateless services: the seeded generator, gzip, files,
// digests and ciphers, and the utilities.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "services_fixture.h"
#include "support/engine_test.h"

namespace servicestest {
namespace {

using testing::HasSubstr;

using ValuesBindingsTest = ServicesLuaTest;

// Seed 1 gives the multiplicative sequence with factor 16807 modulo 2147483647: the second draw is
// 16807 times 16807, or 282475249, still below the modulus. Bounds given in the wrong order are
// swapped, so NextInt(9, 3) draws from 3 up to but not including 9, and equal bounds give that
// value.
TEST_F(ValuesBindingsTest, RandomDrawsThroughInstanceAndStaticMembers) {
  // The literals join into one line without a separator. That parses only because each piece ends
  // in a closing parenthesis; one ending in a name or a number would run into the next word.
  ASSERT_TRUE(
      Run("r = QVRandom(); first = r:NextInt()"
          "s = QVRandom.Create(1); a, b, c = s:NextInt(), s:NextInt(), s:NextInt()"
          "same = s:NextInt(5, 5); ranged = s:NextInt(9, 3); f = s:NextFloat(2, 1)"));
  EXPECT_EQ(Eval("first"), "6365");  // never seeded: the first draw computes 0
  EXPECT_EQ(Eval("a .. ' ' .. b .. ' ' .. c"), "16807 282475249 1622650073");
  EXPECT_EQ(Eval("same"), "5");
  EXPECT_EQ(Eval("ranged >= 3 and ranged < 9"), "true");
  EXPECT_EQ(Eval("f >= 1 and f < 2"), "true");
  EXPECT_EQ(Eval("QVRandom.DEFAULT_RANDOM_SEED .. ' ' .. QVRandom.RANDOM_INT_MAX"), "6365 2147483647");
  // Reseeding an instance gives the same sequence as a fresh one.
  ASSERT_TRUE(Run("s:Initialize(1); again = s:NextInt()"));
  EXPECT_EQ(Eval("again"), "16807");
}

TEST_F(ValuesBindingsTest, RandomOverloadsAndBatches) {
  EXPECT_EQ(Try("QVRandom():NextInt(1)"), "No matched override function to call");
  EXPECT_EQ(Try("QVRandom():NextInt(1, 2, 3)"), "No matched override function to call");
  EXPECT_THAT(Try("QVRandom.NextInt({})"), HasSubstr("QVRandom"));  // not an instance
  // Tag 7 remembers the values handed out. Three unique draws from 0 up to but not including 3 use
  // up the range, so one more gives nil. After ClearUniqueRecord the range from 0 to 1 holds only
  // 0, which makes the last draw predictable. The table is sorted because the order of the draws
  // is not part of the check.
  ASSERT_TRUE(
      Run("r = QVRandom.Create(3); batch = r:MultiNextInt(4)"
          "u = r:MultiNextUniqueInt(7, 3, 0, 3); table.sort(u)"
          "none = r:MultiNextUniqueInt(7, 1, 0, 3)"
          "r:ClearUniqueRecord(7); back = r:NextUniqueInt(7, 0, 1)"));
  EXPECT_EQ(Eval("#batch"), "4");
  EXPECT_EQ(Eval("table.concat(u, ',')"), "0,1,2");
  EXPECT_EQ(Eval("none"), "nil");  // every value of the range is taken under tag 7
  EXPECT_EQ(Eval("back"), "0");
}

TEST_F(ValuesBindingsTest, CompressRoundTripsByteStrings) {
  // The zero byte in the middle of data shows that lengths are carried across and the text is not
  // cut at the first zero.
  ASSERT_TRUE(
      Run("data = 'hello\\0world'; z = GameCompress.Compress(data, false)"
          "back = GameCompress.DeCompress(z); text = GameCompress.DeCompressToString(GameCompress.Compress(''))"
          "stamp = str(z):sub(5, 8)"));
  EXPECT_EQ(Eval("str(back) == data"), "true");
  EXPECT_EQ(Eval("text"), "");
  // A gzip header keeps its time in bytes 5 to 8, counted from one as Lua does, and Lua's
  // backslash escapes are decimal.
  EXPECT_EQ(Eval("stamp == '\\0\\80\\112\\93'"), "true");  // the fixed header time, little-endian
  // With a fixed time in the header, equal input gives equal bytes on every call.
  EXPECT_EQ(Eval("str(GameCompress.Compress(data, false)) == str(z)"), "true");
  // A host error becomes the script error, with its text.
  EXPECT_FALSE(Try("GameCompress.DeCompress('not gzip')").empty());
}

TEST_F(ValuesBindingsTest, MultiDeCompressReadsTextPacks) {
  // A pack is a row of entries, each a four-byte little-endian length followed by that many bytes.
  // The flags tell, entry by entry, whether the bytes are gzip: ab is plain and cd compressed. A
  // third flag asks for an entry the pack does not have, and the whole result is then nil.
  ASSERT_TRUE(
      Run("local gz = str(GameCompress.Compress('cd')); "
          "pack = string.pack('<i4', 2) .. 'ab' .. string.pack('<i4', #gz) .. gz; "
          "texts = GameCompress.MultiDeCompress(pack, {false, true}); "
          "missing = GameCompress.MultiDeCompress(pack, {false, true, false})"));
  EXPECT_EQ(Eval("table.concat(texts, ',')"), "ab,cd");
  EXPECT_EQ(Eval("missing"), "nil");
}

TEST_F(ValuesBindingsTest, FilesThroughGameIO) {
  const std::string dir = temp_.str();
  SetGlobal("dir", dir);
  // AppendFile adds to an existing file but does not create one, which is why none.txt must still
  // be absent afterwards.
  ASSERT_TRUE(
      Run("p = dir .. '/a.txt'; GameIO.WriteFile(p, 'one'); GameIO.AppendFile(p, ' two')"
          "GameIO.AppendFile(dir .. '/none.txt', 'x')"
          "text = GameIO.ReadFile(p); exists = GameIO.FileExist(p); absent = GameIO.FileExist(dir .. '/none.txt')"
          "GameIO.CopyDirectoryFiles(dir, dir .. '/copy', '*.txt')"));
  EXPECT_EQ(Eval("text"), "one two");
  EXPECT_EQ(Eval("exists"), "true");
  EXPECT_EQ(Eval("absent"), "false");
  // The raw bytes on disk start with the UTF-8 byte-order mark that ReadFile left out of its text
  // above. The word after the mark may not begin with a hex digit, or the last escape would
  // swallow it.
  EXPECT_EQ(qvtest::ReadFile(temp_ / "copy/a.txt"), "\xEF\xBB\xBFone two");
  EXPECT_FALSE(Try("GameIO.CopyDirectoryFiles(dir .. '/missing', dir .. '/x', '*.*', true)").empty());
}

TEST_F(ValuesBindingsTest, DigestsAndCiphers) {
  EXPECT_EQ(Eval("GameSecurity.ComputeStringMd5('')"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Eval("GameSecurity.ComputeBytesMd5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
  // AESEncrypt returns Base64 text. The final true tells the decrypting calls to take their input
  // as the bytes of such text and decode it first.
  ASSERT_TRUE(
      Run("key = '0123456789abcdef'; enc = GameSecurity.AESEncrypt('secret\\0bytes', key)"
          "dec = GameSecurity.AESDecryptToString(enc, key)"
          "raw = GameSecurity.AESDecrypt(enc, key, true)"  // the Base64 text's bytes, decoded first
          "viaBytes = GameSecurity.AESDecryptToString(enc, key, true)"));
  // The comparison is made inside Lua, so the zero byte in the plain text never has to pass
  // through an expected C string.
  EXPECT_EQ(Eval("dec == 'secret\\0bytes'"), "true");
  EXPECT_EQ(Eval("str(raw) == 'secret\\0bytes'"), "true");
  EXPECT_EQ(Eval("viaBytes == 'secret\\0bytes'"), "true");
  EXPECT_FALSE(Try("GameSecurity.AESEncrypt('x', 'short')").empty());
  // A key that cannot be read is reported in two ways: loading it returns false, whereas checking
  // a signature with it raises an error.
  EXPECT_EQ(Eval("GameSecurity.LoadRSAFromPublicKey('AAAA')"), "false");
  EXPECT_FALSE(Try("GameSecurity.RSACheckSign('data', 'sign', 'AAAA')").empty());
}

TEST_F(ValuesBindingsTest, UtilitiesForScripts) {
  ASSERT_TRUE(Run("blue = CUtils.GetColor('#FF0000FF'); black = CUtils.GetColor('')"));
  // Eight digits are read with alpha first: FF alpha, 00 red, 00 green, FF blue. An empty text
  // still gives an opaque colour.
  EXPECT_EQ(Eval("blue.b .. ' ' .. blue.a .. ' ' .. blue.r"), "1.0 1.0 0.0");
  EXPECT_EQ(Eval("black.a"), "1.0");
  EXPECT_FALSE(Try("CUtils.GetColor('#zz')").empty());
  struct Case {
    const char* expression;
    const char* expected;
  };
  // ByteFormat changes unit at 1024, and 1572864 divided by 1048576 is 1.50. The second argument
  // of UrlEncode chooses upper-case hex digits. The accented letter takes two bytes in UTF-8, so
  // with the h the length is 3.
  const Case cases[] = {
      {"CUtils.ByteFormat(1023)", "1023 B"},
      {"CUtils.ByteFormat(1024)", "1 KB"},
      {"CUtils.ByteFormat(1572864)", "1.50 MB"},
      {"CUtils.UrlEncode('a/b', false)", "a%2fb"},
      {"CUtils.UrlEncode('a/b', true)", "a%2Fb"},
      {"CUtils.UrlDecode('a%2Fb+c')", "a/b c"},
      {"CUtils.GetStrByteLength('h\\u{E9}')", "3"},
      {"str(CUtils.MergeBytes({'ab', '', 'c\\0d'})) == 'abc\\0d'", "true"},
      {"CUtils.ComputeMd5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
      {"#CUtils.GenerateGUID()", "32"},
      {"CUtils.DeCompressToString(CUtils.Compress('zip'))", "zip"},
      {"CUtils.GetPlatformDesc()", "Android"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(ValuesBindingsTest, UtilitiesDeviceIdAndLowMemoryCallback) {
  // The default is read before the assignment below replaces it.
  EXPECT_EQ(Eval("CUtils.DeviceID"), "0");
  ASSERT_TRUE(Run("CUtils.DeviceID = 'dev-7'"));
  EXPECT_EQ(Eval("CUtils.DeviceID"), "dev-7");
  EXPECT_EQ(Eval("CUtils.GetDeivceID()"), "dev-7");
  // The callback notes the Lua subtype of its arguments, because the sizes themselves vary from
  // run to run while both must arrive as integers.
  ASSERT_TRUE(
      Run("calls = 0; CUtils.RegisterLowMemory(function(used, unused) calls = calls + 1;"
          " kinds = math.type(used) .. ',' .. math.type(unused) end)"
          "CUtils.RunLowMemoryCallBack()"));
  EXPECT_EQ(Eval("calls"), "1");
  EXPECT_EQ(Eval("kinds"), "integer,integer");
  // A file written by the utility reads back without its byte-order mark.
  SetGlobal("path", (temp_ / "u.txt").string());
  ASSERT_TRUE(Run("CUtils.WriteFile(path, 'text'); back = CUtils.ReadFile(path); there = CUtils.FileExist(path)"));
  EXPECT_EQ(Eval("back"), "text");
  EXPECT_EQ(Eval("there"), "true");
}

TEST_F(ValuesBindingsTest, ScreenshotsReportThroughAScriptCallback) {
  std::filesystem::create_directories(engine::Application::temporaryCachePath());
  ASSERT_TRUE(
      Run("CUtils.CaptureScreenshot('shot.png', 90, function(path, ok) saved = path; good = ok end)"
          "CUtils.CaptureScreenshot('../out.png', 90, function(path, ok) refused = ok end)"));
  // The name with two dots leads out of the cache directory, and its callback has already reported
  // false before any frame has run. The accepted shot is checked after a frame.
  EXPECT_EQ(Eval("refused"), "false");
  Frames(1);
  EXPECT_EQ(Eval("good"), "true");
  EXPECT_EQ(Eval("saved"), engine::Application::temporaryCachePath() + "/shot.png");
}

}  // namespace
}  // namespace servicestest
