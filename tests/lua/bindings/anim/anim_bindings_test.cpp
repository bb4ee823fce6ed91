// The tween engine's bound types: their member counts, and scripts that make, chain and run
// tweens, pick eases, follow paths, install curve loaders and flip cards.
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "anim/custom_ease.h"
#include "anim/ease_curve.h"
#include "anim/ease_type.h"
#include "anim/players/tween_player.h"
#include "anim/players/tween_serialized.h"
#include "anim/roll_over_animation.h"
#include "anim/tween.h"
#include "anim/tween_ext.h"
#include "engine/assets/resources.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/anim/anim_bindings.h"
#include "lua/bindings/anim/lua_anim_values.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"

namespace {

using qv::UAnimation::Tween;
using testing::HasSubstr;

// The script interface of one class, as its tables hold it.
struct Shape {
  // A property that can be read and written counts under both readable and writable; static and
  // instance properties are added together.
  int statics = 0, instance = 0, readable = 0, writable = 0, constants = 0;
  bool constructor = false;
  friend bool operator==(const Shape&, const Shape&) = default;
  // GoogleTest uses this operator to print a mismatch, so a failed comparison shows the counts in
  // words.
  friend std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.statics << " static, " << s.instance << " instance, " << s.readable << " readable, " << s.writable
               << " writable, " << s.constants << " constants" << (s.constructor ? ", constructor" : "");
  }
};

class AnimCountsTest : public luatest::LuaTest {
 protected:
  // Only the tween engine's own wrappers: no base is registered, so every name is the class's own.
  AnimCountsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_RollOverAnimation::reg,
                          &qv::Lua_UAnimation_Tween::reg,
                          &qv::Lua_UAnimation_Tween_EaseFunction::reg,
                          &qv::Lua_UAnimation_Tween_EaseFunc::reg,
                          &qv::Lua_UAnimation_TweenMode::reg,
                          &qv::Lua_UAnimation_PathTo::reg,
                          &qv::Lua_UAnimation_TweenExt::reg,
                          &qv::Lua_TweenPlayer::reg,
                          &qv::Lua_TweenPlayer_TweenActionSerialized::reg,
                          &qv::Lua_TweenPlayer_TweenEventSerialized::reg,
                          &qv::Lua_UAnimation_TweenEventSender::reg,
                          &qv::Lua_UAnimation_EaseType::reg,
                          &qv::Lua_UAnimation_EaseCurve::reg,
                          &qv::Lua_UAnimation_CustomEase::reg};
    Start(options);
  }
  // Functions (or integers) of one table, its metamethods left out.
  int Count(int tableRef, int type) {
    // A class without a table of this kind holds LUA_NOREF here and counts as 0.
    if (tableRef == LUA_NOREF) return 0;
    int n = 0;
    lua_rawgeti(L(), LUA_REGISTRYINDEX, tableRef);
    // A nil key starts the walk. From then on lua_next takes the key from the stack and pushes the
    // next key with its value.
    lua_pushnil(L());
    while (lua_next(L(), -2) != 0) {
      // The key's type is tested first because lua_tostring converts a number key in place, which
      // would confuse lua_next. The rfind is 0 just for names that begin with two underscores, and
      // those are left out.
      const bool named = lua_type(L(), -2) == LUA_TSTRING && std::string(lua_tostring(L(), -2)).rfind("__", 0) != 0;
      // Numbers count only if they are integers, the form in which enum constants are held; other
      // values are taken by their type alone.
      if (named && lua_type(L(), -1) == type && (type != LUA_TNUMBER || lua_isinteger(L(), -1))) ++n;
      // Drops the value and leaves the key, which the next lua_next needs.
      lua_pop(L(), 1);
    }
    // At the end lua_next has already removed the last key, so only the table is left to pop.
    lua_pop(L(), 1);
    return n;
  }
  // Looks the class up by its C++ type; the script name serves only the constructor check. A type
  // that is not registered gives an empty Shape, which then differs from the expected row.
  template <class T>
  Shape ShapeOf(const std::string& scriptName) {
    const engine::LuaClassInfo* c = engine::lua_detail::FindClass(L(), engine::LuaKeyOf<T>());
    if (c == nullptr) return {};
    Shape s;
    s.statics = Count(c->classTable, LUA_TFUNCTION);
    s.instance = Count(c->members, LUA_TFUNCTION);
    s.readable = Count(c->getters, LUA_TFUNCTION) + Count(c->staticGetters, LUA_TFUNCTION);
    s.writable = Count(c->setters, LUA_TFUNCTION) + Count(c->staticSetters, LUA_TFUNCTION);
    // Constants share the class table with the static functions and are told apart by their value
    // type.
    s.constants = Count(c->classTable, LUA_TNUMBER);
    // Calls the class without arguments under pcall. Any outcome other than the "has no
    // constructor" message counts as having one, even an error about the arguments.
    s.constructor = Eval("select(2, pcall(" + scriptName + "))").find("has no constructor") == std::string::npos;
    return s;
  }
};

TEST_F(AnimCountsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  using namespace qv::UAnimation;
  const std::map<std::string, Shape> counts = {
      {"RollOverAnimation", ShapeOf<RollOverAnimation>("RollOverAnimation")},
      {"UAnimation.Tween", ShapeOf<Tween>("UAnimation.Tween")},
      {"UAnimation.Tween.EaseFunc", ShapeOf<EaseFunc>("UAnimation.Tween.EaseFunc")},
      {"UAnimation.TweenMode", ShapeOf<TweenMode>("UAnimation.TweenMode")},
      {"UAnimation.PathTo", ShapeOf<qv::anim_values::PathToPtr>("UAnimation.PathTo")},
      {"UAnimation.TweenExt", ShapeOf<TweenExt>("UAnimation.TweenExt")},
      {"TweenPlayer", ShapeOf<TweenPlayer>("TweenPlayer")},
      {"UAnimation.EaseType", ShapeOf<EaseType>("UAnimation.EaseType")},
      {"UAnimation.EaseCurve", ShapeOf<EaseCurve>("UAnimation.EaseCurve")},
      {"UAnimation.CustomEase", ShapeOf<CustomEase>("UAnimation.CustomEase")},
  };
  // The numbers follow the field order of Shape: static, instance, readable, writable, constants,
  // constructor. TweenMode, for example, has four constants and nothing else. The order of the
  // rows is free, as the map sorts them by name.
  const std::map<std::string, Shape> expected = {
      {"RollOverAnimation", {0, 4, 0, 0, 0, false}},         {"UAnimation.Tween", {4, 41, 7, 4, 0, false}},
      {"UAnimation.Tween.EaseFunc", {46, 0, 0, 0, 0, true}}, {"UAnimation.TweenMode", {0, 0, 0, 0, 4, false}},
      {"UAnimation.PathTo", {0, 2, 0, 0, 0, true}},          {"UAnimation.TweenExt", {14, 0, 0, 0, 0, false}},
      {"UAnimation.EaseType", {34, 0, 0, 0, 0, true}},       {"UAnimation.EaseCurve", {0, 1, 1, 1, 0, true}},
      {"UAnimation.CustomEase", {1, 0, 0, 1, 0, false}},     {"TweenPlayer", {0, 12, 10, 4, 0, false}},
  };
  EXPECT_EQ(counts, expected);
  // Scripts may see these modes as plain numbers, so the values are checked and not only how many
  // there are.
  EXPECT_EQ(Eval("UAnimation.TweenMode.PingPong"), "2");
  EXPECT_EQ(Eval("UAnimation.TweenMode.Clamp"), "3");
}

class AnimBindingsTest : public luatest::LuaTest {
 protected:
  AnimBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    // The full lists are needed here, because the scripts also use vectors, objects and animation
    // curves from outside the tween engine.
    options.registrars = qv::AllBindLists();
    Start(options);
    // The scripts reach this object as the global obj, and the C++ side finds the same one by its
    // name, "Animated".
    SetGlobal("obj", engine().CreateGameObject("Animated"));
  }
  // Gives the error text of a call, or an empty string if it succeeds. The outcome travels through
  // the globals okText and err, since the locals of one chunk are gone when Eval runs the next.
  // The expectation covers text that does not even compile, which pcall inside the chunk could not
  // catch.
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("local ok, e = pcall(function() " + call + " end) okText = tostring(ok) err = tostring(e)"));
    return Eval("okText") == "true" ? "" : Eval("err");
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
};

TEST_F(AnimBindingsTest, ScriptsChainATweenAndHearItsCallbacks) {
  ASSERT_TRUE(Run(R"(
    calls = {}
    local function note(text) calls[#calls + 1] = text end
    local ease = UAnimation.Tween.EaseFunc.GetFunction("EaseOutQuad")
    tween = UAnimation.Tween.Make(obj):Duration(0.5):Ease(ease):MoveTo(Vector3(10, 0, 0))
        :OnStart(function() note("start") end)
        :OnUpdate(function(n) note(string.format("update %.2f", n)) end)
        :AddEvent(0.25, function() note("event") end)
    tween:Go(function() note("complete") end)
  )"));
  // Two steps of 0.25 s cover the whole 0.5 s, so the updates report 0.50 and 1.00. The event set
  // at 0.25 s is due in the first step and comes after that step's update.
  Frames(2, 0.25);
  // The update callback gets the plain share of time and not the eased value, which for
  // EaseOutQuad would be 0.75 at the half.
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "start,update 0.50,event,update 1.00,complete");
  EXPECT_EQ(Eval("obj.transform.localPosition.x"), "10.0");
  EXPECT_EQ(Eval("UAnimation.Tween.GetAnimation(obj) == nil"), "true") << "gone after its run";
  EXPECT_EQ(Eval("tween.isRunning"), "<error>") << "a destroyed tween is a script error";
}

TEST_F(AnimBindingsTest, AdderFormsPropertiesAndTheExtensionTable) {
  // Setting the time applies the tween at once, so the script can read the transform right after
  // it and no frame has to run. This also leaves the first tween on the object when the second one
  // is made.
  ASSERT_TRUE(Run(R"(
    local a = UAnimation.Tween.Make(obj, {obj})
    UAnimation.TweenExt.ScaleTo(a, Vector3(2, 2, 2)):Duration(1):Go()
    a.normalizedTime = 0.5
    half = obj.transform.localScale.x
    followers = #a.tweenFollowers
    a.currentTime = 1
    whole = obj.transform.localScale.x
    running = a.isRunning
    local b = UAnimation.Tween.Make(obj, false):MoveTo(Vector3(0, 0, 0), Vector3(4, 0, 0)):RotateTo(Vector3(0, 0, 90))
    b:Duration(2):SetMatrixLocal():Go()
    b:SetNormalizedTime(0.5)
    x = obj.transform.localPosition.x
    count = #UAnimation.Tween.GetAnimtions(obj)
    matrixOn = b.enableMatrix
    m = b.matrix:Get(0, 0)
  )"));
  // The scale runs from 1 to 2, so half the time gives 1.5.
  EXPECT_EQ(Eval("half"), "1.5");
  EXPECT_EQ(Eval("whole"), "2.0");
  EXPECT_EQ(Eval("followers"), "1");
  // Moving the time to the very end does not finish the tween: it is still running, and its
  // completion is left to a later frame.
  EXPECT_EQ(Eval("running"), "true");
  // The two-vector form of MoveTo gives start and end: half way from 0 to 4 is 2.
  EXPECT_EQ(Eval("x"), "2.0");
  // Both tweens made so far are still there, so making the second with false did not remove the
  // first.
  EXPECT_EQ(Eval("count"), "2");
  EXPECT_EQ(Eval("matrixOn"), "false");
  EXPECT_EQ(Eval("m"), "1.0");
  // One frame runs before the count, so a removal that takes effect only at the end of a frame is
  // seen too.
  ASSERT_TRUE(Run("UAnimation.Tween.Make(obj, true) UAnimation.Tween.RemoveAllAnimations(obj)"));
  Frames(1);
  EXPECT_EQ(Eval("#UAnimation.Tween.GetAnimtions(obj)"), "0");
}

TEST_F(AnimBindingsTest, APathFollowsAScriptFunctionThroughItsAction) {
  // The class table itself names the kind of action wanted from the tween. At a quarter of the
  // time the script function gets 0.25 and returns x = 25, while y = 7 comes from the anchor. The
  // last line builds a path without any tween.
  ASSERT_TRUE(Run(R"(
    local t = UAnimation.Tween.Make(obj):Duration(1)
    local path = t:GetAction(UAnimation.PathTo)
    path:SetPathFunc(function(s) return Vector3(s * 100, 0, 0) end)
    path:SetAnchor(Vector3(0, 7, 0))
    t:Go()
    t.normalizedTime = 0.25
    px = obj.transform.localPosition.x
    py = obj.transform.localPosition.y
    same = t:GetAction(UAnimation.PathTo) ~= nil
    alone = UAnimation.PathTo():SetPathFunc(function(s) return Vector3() end) ~= nil
  )"));
  EXPECT_EQ(Eval("px"), "25.0");
  EXPECT_EQ(Eval("py"), "7.0");
  EXPECT_EQ(Eval("same"), "true");
  EXPECT_EQ(Eval("alone"), "true");
  // A bound class that is no action and a value that is no class at all are both refused with the
  // same message.
  EXPECT_THAT(Try("UAnimation.Tween.Make(obj):GetAction(UAnimation.TweenExt)"), HasSubstr("action type expected"));
  EXPECT_THAT(Try("UAnimation.Tween.Make(obj):GetAction(5)"), HasSubstr("action type expected"));
}

TEST_F(AnimBindingsTest, EasesByNameFromBothFamiliesAndCurves) {
  // Ease-out cubic is 1 - (1 - t)^3, so 0.5 gives 1 - 0.125 = 0.875.
  EXPECT_EQ(Eval("UAnimation.Tween.EaseFunc.EaseOutCubic(0.5)"), "0.875");
  // This ease is 2^(10 * (t - 1)) with no special case for the start, so at 0 it gives 2^-10 and
  // not 0.
  EXPECT_EQ(Eval("UAnimation.EaseType.EaseInExpo(0)"), "0.0009765625");
  EXPECT_EQ(Eval("UAnimation.Tween.EaseFunc() ~= nil and UAnimation.EaseType() ~= nil"), "true");
  // The move covers a distance of 1, so the x position equals the eased value. Each ease is set
  // before Go and then read at a fixed time. The loader must be installed before GetEaseFunc,
  // which passes it the asked name and uses the curve it returns.
  ASSERT_TRUE(Run(R"(
    local t = UAnimation.Tween.Make(obj):Duration(1):MoveTo(Vector3(0, 0, 0), Vector3(1, 0, 0))
    t:Ease(UAnimation.Tween.EaseFunc.EaseInQuad):Go()          -- a bound function, called as a script function
    t.normalizedTime = 0.5
    quad = obj.transform.localPosition.x
    t:Ease(UAnimation.Tween.EaseFunc.GetFunction("nope")):Go() -- unknown: linear
    t.normalizedTime = 0.5
    linear = obj.transform.localPosition.x
    local curve = UAnimation.EaseCurve()
    local keys = AnimationCurve()
    keys:AddKey(0, 0)
    keys:AddKey(1, 3)
    curve.curve = keys
    atEnd = curve:Ease(1)
    UAnimation.CustomEase.loader = function(name) asked = name return curve end
    t:Ease(UAnimation.CustomEase.GetEaseFunc("Curves/Three")):Go()
    t.normalizedTime = 1
    curved = obj.transform.localPosition.x
  )"));
  // Ease-in quad squares the time: 0.5 gives 0.25.
  EXPECT_EQ(Eval("quad"), "0.25");
  EXPECT_EQ(Eval("linear"), "0.5");
  EXPECT_EQ(Eval("atEnd"), "3.0");
  EXPECT_EQ(Eval("asked"), "Curves/Three");
  // The curve ends at 3, and the tween follows it past its target of 1: an eased value is not
  // limited to the range 0 to 1.
  EXPECT_EQ(Eval("curved"), "3.0");
  // The loader has a setter but no getter, in line with the one writable and no readable member
  // counted for CustomEase above.
  EXPECT_THAT(Try("return UAnimation.CustomEase.loader"), HasSubstr("write-only"));
}

TEST_F(AnimBindingsTest, BadNumbersAndModesFromScriptsChangeNothing) {
  // In Lua 0/0 is NaN. The calls ignore NaN and infinite values without raising an error and still
  // return the tween, so the chain goes on and the values from the first line must survive.
  ASSERT_TRUE(Run(R"(
    t = UAnimation.Tween.Make(obj):Duration(2):TimeScale(1.5)
    t:Duration(0/0):Duration(math.huge):TimeScale(-math.huge):TimeScale(0/0):Delay(0/0)
    t.currentTime = 0/0
  )"));
  Tween* tween = Tween::GetAnimation(engine().FindByName("Animated"));
  ASSERT_NE(tween, nullptr);
  // Both 2 and 1.5 are exact as floats, so plain equality is enough.
  EXPECT_EQ(tween->duration(), 2.0f);
  EXPECT_EQ(tween->timeScale(), 1.5f);
  EXPECT_EQ(tween->currentTime(), 0.0f);
  // Unlike a bad number, a mode outside the enum raises a script error.
  EXPECT_THAT(Try("t:Mode(7)"), HasSubstr("TweenMode 7 is not a play mode"));
  EXPECT_EQ(Try("t:Mode(UAnimation.TweenMode.Loop)"), "");
  // Followers are checked one by one, and the message counts them from 1 as Lua does.
  EXPECT_THAT(Try("UAnimation.Tween.Make(obj, {1, 2})"), HasSubstr("follower 1 is not a GameObject"));
  EXPECT_THAT(Try("UAnimation.Tween()"), HasSubstr("has no constructor"));
  // A missing object is no error: the script gets nil back.
  EXPECT_EQ(Eval("UAnimation.Tween.Make(nil) == nil"), "true");
}

TEST_F(AnimBindingsTest, ACardFlipsFromAScriptAndCallsBack) {
  engine::GameObject* card = engine().CreateGameObject("Card");
  auto* flip = card->AddComponent<qv::UAnimation::RollOverAnimation>();
  // The two faces are children of the card and are assigned by hand, in place of what a loaded
  // scene would fill in.
  flip->_objFront = engine().CreateGameObject("Front", card->transform());
  flip->_objBack = engine().CreateGameObject("Back", card->transform());
  SetGlobal("card", flip);
  // IsFront is read before any frame has run: the card counts as turned as soon as the flip
  // begins, not when it ends.
  ASSERT_TRUE(Run("done = 0 card:RollToBack(function() done = done + 1 end) front = card:IsFront()"));
  EXPECT_EQ(Eval("front"), "false");
  // Fourteen steps of 0.05 s give 0.7 s, enough for the flip to end and call back exactly once.
  Frames(14, 0.05);
  EXPECT_EQ(Eval("done"), "1");
  // Tries the accepted argument forms of Play, among them a nil callback; three arguments match
  // none of them.
  ASSERT_TRUE(Run("card:Play(true) card:Play() card:Play(false, nil) card:RollToFront()"));
  EXPECT_THAT(Try("card:Play(1, 2, 3)"), HasSubstr("No matched override"));
}

TEST_F(AnimBindingsTest, ScriptsPlayATweenPlayerAndHearItsEndAndEvents) {
  auto* player = engine().FindByName("Animated")->AddComponent<qv::UAnimation::TweenPlayer>();
  auto* preset = engine::Resources::CreateInstance<qv::UAnimation::TweenDataObject>();
  auto sender = std::make_shared<qv::UAnimation::TweenEventSender>();
  // This event belongs to the preset, so the script does not add it but listens for it by its
  // name.
  sender->_time = 0.25f;
  sender->_eventName = "hit";
  preset->tweenData._events.push_back(sender);
  player->_tweenInheritedData = preset;
  // A duration of 0 makes the player fall back to the preset's, which is why preferDuration reads
  // 1.0 below.
  player->_duration = 0;  // the preset's second
  SetGlobal("player", player);
  // Only one listener per event name is accepted, so the second call returns false. Event entries
  // are numbered from 0, and an index past the end gives nil.
  ASSERT_TRUE(Run(R"(
    calls = {}
    player:SetTweenEndEvent(function() calls[#calls + 1] = "end" end)
    player:AddEvent(0.5, function() calls[#calls + 1] = "half" end)
    ok = player:AddEventListener("hit", function(e) calls[#calls + 1] = e.eventName .. "@" .. e.time end)
    again = player:AddEventListener("hit", function(e) end)
    player.delay = 0
    player:Play()
    entries = player.eventCount
    entry = player:GetEvent(0)
    missing = player:GetEvent(5)
  )"));
  EXPECT_EQ(Eval("ok"), "true");
  EXPECT_EQ(Eval("again"), "false");
  EXPECT_EQ(Eval("player.preferDuration"), "1.0");
  // Only the entry added by AddEvent is counted, not the event that comes from the preset.
  EXPECT_EQ(Eval("entries"), "1");
  EXPECT_EQ(Eval("missing == nil and entry ~= nil"), "true");
  // Four steps of 0.25 s play the whole second: the preset's event falls due at 0.25, the added
  // one at 0.5 and the end at 1.
  Frames(4, 0.25);
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "hit@0.25,half,end");
  // The player lets go of its tween when the run is over, yet its event entry stays until the
  // script removes it.
  EXPECT_EQ(Eval("player.tween == nil"), "true");
  // PlayInverse gives the player a tween again, and without one there would be no time to set and
  // read back here.
  ASSERT_TRUE(Run("removed = player:RemoveEvent(entry) player:PlayInverse() player.normalizedTime = 0.5"));
  EXPECT_EQ(Eval("removed"), "true");
  EXPECT_EQ(Eval("player.eventCount"), "0");
  EXPECT_EQ(Eval("player.tween.normalizedTime"), "0.5");
  EXPECT_THAT(Try("return player.time"), HasSubstr("write-only"));
  EXPECT_THAT(Try("TweenPlayer()"), HasSubstr("has no constructor"));
}

}  // namespace
