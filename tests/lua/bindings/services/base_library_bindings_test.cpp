// The base library's lists and text helpers, the game clock, the probe switcher and component
// events, as scripts reach them.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "lua/bindings/services/lua_event_list.h"
#include "lua/bindings/services/lua_lists.h"
#include "services/perf/game_perf_switcher.h"
#include "services_fixture.h"

namespace servicestest {
namespace {

using testing::HasSubstr;

using BaseLibraryBindingsTest = ServicesLuaTest;

// Each row pairs the body of a script function with the text its result must have. Indexes count
// from zero, not from one as in a Lua table: the {5, 6} row becomes 4, 5, 6 after Insert(0, 4),
// RemoveAt(2) drops the 6, and IndexOf then gives 1 for 5 and -1 for the absent 9. A Sort callback
// returns a number whose sign orders the pair.
TEST_F(BaseLibraryBindingsTest, ListsOfEachElementTypeOfferTheListMembers) {
  const struct {
    const char* code;
    const char* expected;
  } cases[] = {
      {"l = ListInt(); l:Add(3); l:Add(1); l:Add(2); l:Sort(); return table.concat(l:ToArray(), ',')", "1,2,3"},
      {"l = ListInt.FromArray({1, 2, 3}); l:Sort(function(a, b) return b - a end); return table.concat(l:ToArray(), "
       "',')",
       "3,2,1"},
      {"l = ListInt.FromArray({5, 6}); l:Insert(0, 4); l:RemoveAt(2); return l.Count .. ' ' .. l:getItem(0) .. ' ' .. "
       "l:IndexOf(5) .. ' ' .. l:IndexOf(9)",
       "2 4 1 -1"},
      {"d = ListDouble.FromArray({1.5, 2.5}); d:setItem(0, 0.25); return d:getItem(0) + d:getItem(1)", "2.75"},
      {"t = ListString.FromArray({'a', 'bb', 'a'}); return t:Find(function(x) return #x == 2 end) .. ' ' .. "
       "t:FindIndex(function(x) return x == 'bb' end) .. ' ' .. tostring(t:Exists(function(x) return x == 'c' end))",
       "bb 1 false"},
      {"t = ListString.FromArray({'a', 'bb', 'a'}); n = t:RemoveAll(function(x) return x == 'a' end); "
       "return n .. ' ' .. t.Count .. ' ' .. tostring(t:Contains('bb')) .. ' ' .. tostring(t:Remove('zz'))",
       "2 1 true false"},
      {"t = ListString.FromArray({'b', 'a', 'c'}); t:Sort(function(a, b) return String.CompareOrdinal(a, b) end); "
       "t:Reverse(); return table.concat(t:FindAll(function(x) return x ~= 'b' end):ToArray(), ',')",
       "c,a"},
      {"return tostring(ListString.FromArray({}):Find(function() return true end))", "nil"},
  };
  for (const auto& c : cases) {
    // Eval takes an expression, while a row is several statements ending in a return, so each row
    // becomes the body of a global function that Eval then calls. The ASSERT stops the test when a
    // row does not compile, because case() would still be the function of the row before.
    ASSERT_TRUE(Run("function case() " + std::string(c.code) + " end")) << c.code;
    EXPECT_EQ(Eval("case()"), c.expected) << c.code;
  }
}

TEST_F(BaseLibraryBindingsTest, ListMisuseIsAScriptErrorAndCallbacksThatEditTheListAreHarmless) {
  // With one item the only valid index is 0, so index 1 is already past the end.
  EXPECT_THAT(Try("ListInt.FromArray({1}):getItem(1)"), HasSubstr("index 1 is out of range (count 1)"));
  EXPECT_THAT(Try("ListInt():RemoveAt(-1)"), HasSubstr("out of range"));
  EXPECT_THAT(Try("ListInt():Find(nil)"), HasSubstr("match is nil"));
  EXPECT_THAT(Try("ListInt():Add('x')"), HasSubstr("number expected"));
  // A comparison that grows the list and orders inconsistently: the sort ends, with the items it
  // started with.
  ASSERT_TRUE(
      Run("l = ListInt.FromArray({4, 1, 3, 2}); l:Sort(function(a, b) l:Add(0) return 1 end);"
          "s = {}; for i = 0, l.Count - 1 do s[#s + 1] = l:getItem(i) end; table.sort(s)"));
  // Each comparison adds a 0, yet the list ends with only its four items. The script sorts its
  // copy first because a comparison that returns 1 for every pair settles no order, so only the
  // set of items can be checked.
  EXPECT_EQ(Eval("table.concat(s, ',')"), "1,2,3,4");
  // A predicate that clears the list walks the items it started with.
  EXPECT_EQ(Eval("ListInt.FromArray({1, 2, 3}):FindIndex(function(x) l:Clear() return x == 3 end)"), "2");
}

TEST_F(BaseLibraryBindingsTest, AListCrossesByReference) {
  const qv::ListString hostList = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"ui", "map"});
  SetGlobal("shared", hostList);
  ASSERT_TRUE(Run("shared:Add('audio'); same = shared"));
  EXPECT_EQ(*hostList, (std::vector<std::string>{"ui", "map", "audio"}));
  // The erase happens on the host side after the script kept its own reference: of ui, map and
  // audio the last two remain, hence count 2 with map in front.
  hostList->erase(hostList->begin());
  EXPECT_EQ(Eval("same.Count .. ' ' .. same:getItem(0)"), "2 map");
}

TEST_F(BaseLibraryBindingsTest, StringHelpersTreatNilAsTheEmptyText) {
  EXPECT_EQ(Eval("String.IsNullOrEmpty(nil)"), "true");
  EXPECT_EQ(Eval("String.IsNullOrEmpty(' ')"), "false");
  EXPECT_EQ(Eval("String.IsNullOrWhiteSpace(' \\t')"), "true");
  EXPECT_EQ(Eval("String.Empty == ''"), "true");
  EXPECT_EQ(Eval("String.Join('+', {'a', 'b'}) .. ' ' .. String.Join(',', ListString.FromArray({'x', 'y'}))"),
            "a+b x,y");
  // Three results run together here: ab with the nil adding nothing, -1 for a before b, and 0 for
  // equal texts.
  EXPECT_EQ(Eval("String.Concat('ab', nil) .. String.CompareOrdinal('a', 'b') .. String.CompareOrdinal('b', 'b')"),
            "ab-10");
}

TEST_F(BaseLibraryBindingsTest, TheGameClockRunsOnFromTheServerTimeAndIsOneInstance) {
  ASSERT_TRUE(Run("clock = UGameTime.INSTANCE; clock:InitServerTime(1000000)"));
  // Three frames of one second each take the clock from 1000000 to 1000003.
  Frames(3, 1.0);
  EXPECT_EQ(Eval("UGameTime.INSTANCE:GetNowTime() - clock:GetNowTime()"), "0");
  EXPECT_EQ(Eval("clock:GetNowTime()"), "1000003");
  // A server time of 0 puts the clock back on the client's time.
  ASSERT_TRUE(Run("clock:InitServerTime(0)"));
  EXPECT_EQ(Eval("clock:GetNowTime() == clock:GetNowClientTime()"), "true");
}

TEST_F(BaseLibraryBindingsTest, TheProbeSwitcherIsReadOnlyForScripts) {
  auto* object = engine::GameObject::Create("Probed");
  auto* switcher = object->AddComponent<qv::GamePerfSwitcher>();
  switcher->isSingle = false;
  SetGlobal("switcher", switcher);
  EXPECT_EQ(Eval("tostring(switcher.isOpen) .. ' ' .. tostring(switcher.isSingle)"), "true false");
  EXPECT_THAT(Try("switcher.isOpen = false"), HasSubstr("read-only"));
}

class Signals : public engine::Behaviour {
 public:
  qv::EventList onSignal;
};

TEST_F(BaseLibraryBindingsTest, AComponentsEventIsTheComponentsOwnAndGoesWithIt) {
  auto* object = engine::GameObject::Create("Signals");
  auto* signals = object->AddComponent<Signals>();
  // The wrapper is made from the component and a pointer to its member, so a listener added by the
  // script is heard when host code invokes the component's field directly.
  SetGlobal("event", qv::EventListOf(*signals, &Signals::onSignal));
  ASSERT_TRUE(Run("heard = 0; event:AddListener(function() heard = heard + 1 end)"));
  signals->onSignal.Invoke();
  EXPECT_EQ(Eval("heard"), "1");
  // The first Invoke raises heard from 1 to 2; the second finds no listeners and leaves it there.
  ASSERT_TRUE(Run("event:Invoke(); event:RemoveAllListeners(); event:Invoke()"));
  EXPECT_EQ(Eval("heard .. ' ' .. event:GetPersistentEventCount()"), "2 0");
  // The script still holds its event after the component is gone, so the call has to end in a
  // script error rather than reach a destroyed field.
  engine::DestroyImmediate(object);
  EXPECT_THAT(Try("event:Invoke()"), HasSubstr("the object of this event was destroyed"));
}

}  // namespace
}  // namespace servicestest
