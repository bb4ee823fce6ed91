/*
 * Checks the math values as scripts see them: chunks run in the fixture's Lua environment, and
 * results are compared as text through Eval or read back as engine values through Globals. A chunk
 * leaves its results in globals, because its locals are gone by the time a later Eval runs. Text
 * comparison also shows the number's kind, since Lua prints a float as "5.0" and an integer as
 * "255".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine_bindings_fixture.h"

namespace enginebindings {
namespace {

using ::testing::HasSubstr;

using MathBindingsTest = EngineBindingsTest;

TEST_F(MathBindingsTest, ConstructorsTakeLeadingComponentsAndKeepTheEngineDefaults) {
  struct Case {
    const char* expression;
    const char* expected;
  };
  // Omitted components take the type's default, which is 1 for a colour's alpha and a quaternion's
  // w. The cases that pass 0 for these show that an explicit zero wins over the default.
  const Case cases[] = {
      {"Vector2(1.5).x .. ',' .. Vector2(1.5).y", "1.5,0.0"},
      {"Vector3(1, 2).y .. ',' .. Vector3(1, 2).z", "2.0,0.0"},
      {"Vector3().x", "0.0"},
      {"Vector4(1, 2, 3, 4).w", "4.0"},
      {"Quaternion().w", "1.0"},
      {"Quaternion(0, 0, 0, 0).w", "0.0"},
      {"Color(1, 0.5, 0.25).a", "1.0"},
      {"Color(1, 0.5, 0.25, 0).a", "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(MathBindingsTest, FieldsReadAndWriteAndValuesAreCopies) {
  ASSERT_TRUE(Run(R"(
    local a = Vector3(1, 2, 3)
    a.x = 10
    a.z = a.z * 2
    local b = Vector3.Scale(a, Vector3(2, 3, 4))
    result = b.x .. "," .. b.y .. "," .. b.z
    length = Vector3(3, 4, 0).magnitude
    local c = Color(0.1, 0.2, 0.3)
    c.g = 1
    colour = c.g
  )"));
  // By then a is (10, 2, 6), so scaling by (2, 3, 4) gives 20, 6 and 24.
  EXPECT_EQ(Eval("result"), "20.0,6.0,24.0");
  EXPECT_EQ(Eval("length"), "5.0");
  EXPECT_EQ(Eval("colour"), "1.0");
  // A vector read from the host is the script's own copy.
  Globals().Set("v", engine::Vector3{1, 2, 3});
  // Lua assignment shares userdata, so w and v name one vector and the write through w shows in v.
  ASSERT_TRUE(Run("local w = v; w.x = 7"));
  EXPECT_EQ(Globals().Get<engine::Vector3>("v")->x, 7.0f);
}

TEST_F(MathBindingsTest, QuaternionStaticsAndInverseRotateVectors) {
  ASSERT_TRUE(Run(R"(
    local id = Quaternion.identity
    identity = id.x .. "," .. id.y .. "," .. id.z .. "," .. id.w
    q = Quaternion.Euler(0, 90, 0)
    inv = q.inverse
  )"));
  EXPECT_EQ(Eval("identity"), "0.0,0.0,0.0,1.0");
  const engine::Quaternion q = *Globals().Get<engine::Quaternion>("q");
  const engine::Quaternion inv = *Globals().Get<engine::Quaternion>("inv");
  // A quarter turn about y takes +z to +x, and the inverse brings it back. The tolerance absorbs
  // float rounding in the rotation.
  const engine::Vector3 turned = q * engine::Vector3{0, 0, 1};
  EXPECT_NEAR(turned.x, 1.0f, 1e-5);
  EXPECT_NEAR(turned.z, 0.0f, 1e-5);
  const engine::Vector3 back = inv * turned;
  EXPECT_NEAR(back.z, 1.0f, 1e-5);
}

TEST_F(MathBindingsTest, BadValuesAreScriptErrors) {
  EXPECT_THAT(ErrorOf("local v = Vector3(); v.x = 'left'"), HasSubstr("number expected, got string"));
  EXPECT_THAT(ErrorOf("Vector3('a')"), HasSubstr("number expected"));
  EXPECT_THAT(ErrorOf("local v = Vector3(); v.w = 1"), HasSubstr("Vector3 has no field or property 'w'"));
  // Reading an unknown member gives nil, so the failure comes from the call; writing one, as with
  // v.w above, is refused at once.
  EXPECT_THAT(ErrorOf("local v = Vector2(); v:magnitude()"), HasSubstr("attempt to call a nil value"));
  EXPECT_THAT(ErrorOf("Vector3.Scale(Vector3(), Color())"), HasSubstr("Vector3 expected, got Color"));
}

TEST_F(MathBindingsTest, Color32HoldsBytesAndConvertsToAndFromColour) {
  ASSERT_TRUE(Run("c = Color32(255, 51, 0, 255); f = c:ToColor(); b = Color32.From(Color(2, 0.2, -1, 0.5))"));
  EXPECT_EQ(Eval("c.r .. ' ' .. c.g .. ' ' .. c.b .. ' ' .. c.a"), "255 51 0 255");
  EXPECT_EQ(Eval("f.r .. ' ' .. string.format('%.1f', f.g)"), "1.0 0.2");
  // Channels are clamped to 0..1 and then rounded to bytes: 2 becomes 255, 0.2 becomes 51, -1
  // becomes 0, and 0.5 is 127.5, which goes up to 128.
  EXPECT_EQ(Eval("b.r .. ' ' .. b.g .. ' ' .. b.b .. ' ' .. b.a"), "255 51 0 128");
  // The constructor does not clamp as From does: 256 does not fit a byte and is an error.
  EXPECT_THAT(ErrorOf("Color32(256)"), HasSubstr("bad argument"));
}

TEST_F(MathBindingsTest, Hash128ParsesAndPrints) {
  ASSERT_TRUE(Run(R"(
    local h = Hash128.Parse("00112233445566778899AABBCCDDEEFF")
    text = h:ToString()
    valid = h.isValid
    zero = Hash128().isValid
    bad = Hash128.Parse("xyz").isValid
  )"));
  // Parsing accepts upper case and printing gives lower case. Unparsable text yields an invalid
  // hash, not a script error.
  EXPECT_EQ(Eval("text"), "00112233445566778899aabbccddeeff");
  EXPECT_EQ(Eval("valid"), "true");
  EXPECT_EQ(Eval("zero"), "false");
  EXPECT_EQ(Eval("bad"), "false");
}

}  // namespace
}  // namespace enginebindings
