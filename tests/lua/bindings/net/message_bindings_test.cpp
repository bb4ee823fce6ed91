/*
 * Builds network messages in Lua and reads them back, covering the choice of constructor, the
 * exposed fields and the passage of raw bytes between Lua strings and byte arrays. No connection
 * is needed.
 */
#include <gmock/gmock.h>

#include "net/messages.h"
#include "net/support/game_server.h"
#include "net_bindings_fixture.h"

namespace nettest {
namespace {

using testing::HasSubstr;

TEST_F(NetBindingsTest, RequestAndPingConstructorsChooseTheirFormByCountAndTypes) {
  struct Case {
    const char* make;
    const char* expected;  // MessageType
  };
  // Two Request forms take three arguments, so the count alone cannot decide: (7, 'ab', 2) and (3,
  // 7, 'ab') differ in whether the second argument is a string.
  const Case cases[] = {
      {"Assets.Network.Request(7, 'ab')", "5"},
      {"Assets.Network.Request(3, 7, 'ab')", "5"},
      {"Assets.Network.Request(7, 'ab', 2)", "5"},
      {"Assets.Network.Request(3, 7, 'ab', 2)", "5"},
      {"Assets.Network.Ping()", "0"},
      {"Assets.Network.Ping(4)", "0"},
      {"Assets.Network.Ping(4, 1)", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    EXPECT_EQ(Eval(std::string(c.make) + ".MessageType"), c.expected);
  }
  for (const char* bad : {"Assets.Network.Request('x')", "Assets.Network.Request(1, 2, 3, 4, 5)",
                          "Assets.Network.Ping('x')", "Assets.Network.Request(1, {})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THAT(Try(std::string("return ") + bad), HasSubstr("No matched override function to call"));
  }
}

TEST_F(NetBindingsTest, AnswersExposeTheirFieldsAndDataAsAByteArray) {
  // The escapes make a three-byte payload with values 1, 2 and 255. Both Length and # give its
  // size, and indexing starts at 1.
  ASSERT_TRUE(Run(R"lua(
    r = Assets.Network.Response(5, 9, 0, "\1\2\255")
    r.MessageId = 6
    r.ResponeTime = 40
    fields = table.concat({r.MessageId, r.CommandId, r.ErrorCode, r.MessageType, r.ResponeTime}, ",")
    data = r.Data
    bytes = table.concat({type(data), data.Length, #data, data[1], data[2], data[3], tostring(data)}, ",")
    pong = Assets.Network.Pong(3, -1)
    pongFields = table.concat({pong.MessageId, pong.CommandId, pong.ErrorCode, pong.MessageType, #pong.Data}, ",")
    b = Assets.Network.Broadcast(12, "xyz")
    broadcast = table.concat({b.MessageId, b.CommandId, b.ErrorCode, b.MessageType, #b.Data}, ",")
    bv2 = Assets.Network.BroadcastV2(12, "xyz")
    broadcastV2 = table.concat({bv2.CommandId, bv2.MessageType}, ",")
  )lua"));
  EXPECT_EQ(Eval("fields"), "6,9,0,3,40");
  EXPECT_EQ(Eval("bytes"), "userdata,3,3,1,2,255,ByteArray[3]");
  EXPECT_EQ(Eval("pongFields"), "3,0,-1,1,0");
  EXPECT_EQ(Eval("broadcast"), "0,12,0,4,3");
  EXPECT_EQ(Eval("broadcastV2"), "12,4") << "reached through the base class";
  EXPECT_THAT(Try("r.CommandId = 1"), HasSubstr("read-only"));
  // Reading past the end raises an error, where a Lua table would give nil. Elements are bytes, so
  // 256 is refused too.
  EXPECT_THAT(Try("return data[4]"), HasSubstr("out of range"));
  EXPECT_THAT(Try("data[1] = 256"), HasSubstr("out of range"));
  ASSERT_TRUE(Run("data[1] = 65"));
  EXPECT_EQ(Eval("data[1] .. ',' .. r.Data[1]"), "65,1") << "a copy of the answer's bytes";
}

TEST_F(NetBindingsTest, ResponseV2InflatesAndABrokenPayloadIsTheConstructorsScriptError) {
  const qvtest::Bytes packed = qvtest::Gzip({'h', 'i'});
  // Built from iterators because compressed data may contain zero bytes, at which a C string would
  // end.
  SetGlobal("packed", std::string(packed.begin(), packed.end()));
  ASSERT_TRUE(Run("v2 = Assets.Network.ResponseV2(1, 2, 0, packed)"));
  // The two inflated bytes are "hi", and 104 is the code of 'h'.
  EXPECT_EQ(Eval("v2.MessageType .. ':' .. #v2.Data .. ':' .. v2.Data[1]"), "6:2:104");
  // A gzip header followed by garbage: the host's decompression error reaches the script.
  const std::string error = Try("return Assets.Network.ResponseV2(1, 2, 0, '\\31\\139\\8\\0garbage')");
  EXPECT_NE(error, "");
  // Shows that a constructor form was found and then failed on the data, which a plain check for
  // some error would not tell apart from a bad argument list.
  EXPECT_THAT(error, testing::Not(HasSubstr("No matched override")));
  ASSERT_TRUE(Run("x = 1"));  // the state is still usable
}

}  // namespace
}  // namespace nettest
