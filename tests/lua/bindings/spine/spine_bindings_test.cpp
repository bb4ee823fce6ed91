// The script interface of skeletal animation: the sizes of the helpers' interfaces, the order of
// the binding list, and scripts driving the runtime's state, events and skeleton, the helpers'
// loads, hooks and checks, and the canvas-renderer switch with a script modifier.
#include "lua/bindings/spine/spine_bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/spine/register_types.h"
#include "anim/spine/spine_render_helper.h"
#include "anim/spine/spine_ui_helper.h"
#include "anim/spine/switch_to_canvas_renderer.h"
#include "engine/luart/lua_class.h"
#include "engine/skeleton/skeleton_renderer.h"
#include "engine/skeleton/skeleton_setup.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/hero_skeleton.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using testing::HasSubstr;

// Joins the engine, engine UI and custom lists in that order. The first list is copied into a
// local, so the appends leave the engine's own list as it was.
qv::BindList AllLists() {
  qv::BindList all = qv::BindEngine::GetBindList();
  for (const qv::BindList* more : {&qv::BindEngineUI::GetBindList(), &qv::BindCustom::GetBindList()})
    all.insert(all.end(), more->begin(), more->end());
  return all;
}

// Sets up the UI, the skeletons and the spine types before Start, then opens a Lua environment
// with every registrar from AllLists. Each test gets its own instance, so globals made by one
// script don't reach another test.
class SpineBindingsTest : public luatest::LuaTest {
 protected:
  SpineBindingsTest() {
    engine::SetUpEngineUI();
    engine::SetUpSkeletons();
    qv::RegisterSpineTypes();
    engine::LuaEnvironmentOptions options;
    options.registrars = AllLists();
    Start(options);
  }

  // A world-form hero named "Hero" with its skeleton made, handed to scripts as `helper`.
  qv::SpineRenderHelper* WorldHero() {
    std::string error;
    engine::SkeletonDataAsset* hero = qvtest::AdoptHero(error);
    EXPECT_NE(hero, nullptr) << error;
    engine::GameObject* go = engine().CreateGameObject("Hero");
    auto* animation = go->AddComponent<engine::SkeletonAnimation>();
    animation->set_skeletonDataAsset(hero);
    // The asset has to be assigned before this call, which makes the skeleton from it. The helper
    // is added afterwards, to an object that already carries a made skeleton for scripts to reach
    // through helper.Animation.
    animation->Initialize(true);
    auto* helper = go->AddComponent<qv::SpineRenderHelper>();
    engine::LuaPush(L(), helper);
    lua_setglobal(L(), "helper");
    return helper;
  }
};

TEST_F(SpineBindingsTest, TheHelpersHaveTheirInterfacesAndTheRuntimeTypesComeBeforeThem) {
  EXPECT_EQ(SurfaceOf<qv::SpineHelper>(L()), (Surface{0, 17, 8, 9}));
  EXPECT_EQ((SurfaceOf<qv::SpineUIHelper, qv::SpineHelper>(L())), (Surface{1, 22, 1, 0}));
  EXPECT_EQ((SurfaceOf<qv::SpineRenderHelper, qv::SpineHelper>(L())), (Surface{0, 17, 1, 0}));
  EXPECT_EQ(SurfaceOf<qv::SwitchToCanvasRenderer>(L()), (Surface{1, 3, 0, 0}));

  const qv::BindList& own = qv::BindCustom::GetBindList();
  // A registrar that isn't in the list yields own.size(), the end position. The ASSERT_LT in the
  // loop therefore stops on a missing entry before its position is used for ordering.
  auto at = [&own](engine::LuaRegistrar reg) { return std::find(own.begin(), own.end(), reg) - own.begin(); };
  const engine::LuaRegistrar order[] = {
      &qv::Lua_SpineHelper::reg,    &qv::Lua_SkeletonRenderer::reg,  &qv::Lua_SkeletonAnimation::reg,
      &qv::Lua_AnimationState::reg, &qv::Lua_SkeletonEvent::reg,     &qv::Lua_Skeleton::reg,
      &qv::Lua_SpineUIHelper::reg,  &qv::Lua_SpineRenderHelper::reg, &qv::Lua_SwitchToCanvasRenderer::reg};
  for (size_t i = 0; i < std::size(order); ++i) {
    ASSERT_LT(at(order[i]), static_cast<long>(own.size())) << "entry " << i << " is not in the list";
    // Comparing each entry with its predecessor is enough to fix the relative order of all nine;
    // other registrars may stand between them.
    if (i > 0) {
      EXPECT_LT(at(order[i - 1]), at(order[i])) << "entry " << i;
    }
  }
}

TEST_F(SpineBindingsTest, ScriptsPlayTracksHearEventsAndReadTheSkeleton) {
  WorldHero();
  ASSERT_TRUE(
      Run("anim = helper.Animation; state = anim.AnimationState; heard = {}\n"
          "id = state:AddEventListener(function(e)\n"
          "  heard[#heard + 1] = e.Name .. ':' .. e.Int .. ':' .. e.Float .. ':' .. e.String end)\n"
          "state:SetAnimation(1, 'wave', false)"));
  Frames(20);  // past the event at 0.25 s
  // One exact string checks two things: the listener ran once, and all four payload fields crossed
  // into Lua.
  EXPECT_EQ(Eval("table.concat(heard, ' ')"), "hit:7:0.5:ouch");
  EXPECT_EQ(Eval("state:GetCurrentAnimation(1)"), "wave");
  EXPECT_EQ(Eval("helper:GetCurrentAnimation()"), "wave");
  // The animation was started on track 1, so track 0 is empty and answers an empty string, while
  // the helper's own query above still finds it.
  EXPECT_EQ(Eval("state:GetCurrentAnimation(0)"), "");

  ASSERT_TRUE(
      Run("state:RemoveListener(id); state:ClearTracks(); state:AddAnimation(0, 'wave', false, 0, true)\n"
          "state.TimeScale = 2; anim.Skeleton.flipX = true"));
  Frames(20);
  // The same animation has passed its event again, now at double speed, yet the count stays 1
  // because the listener was removed. TimeScale was assigned the integer 2 and reads back as the
  // float 2.0.
  EXPECT_EQ(Eval("#heard .. ',' .. state.TimeScale .. ',' .. tostring(anim.Skeleton.flipX)"), "1,2.0,true");
  EXPECT_EQ(Eval("helper:GetBonePos('nothing').x"), "0.0");

  // The runtime refuses an animation the skeleton lacks; the world helper logs it instead.
  ASSERT_TRUE(Run("ok, err = pcall(state.SetAnimation, state, 0, 'fly', true)"));
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_THAT(Eval("err"), HasSubstr("fly"));
  // Run returns true only if the script raised no error, so this shows that the helper swallows
  // the unknown name.
  EXPECT_TRUE(Run("helper:PlayLoop('fly')"));
}

TEST_F(SpineBindingsTest, LoadsReportToScriptsAndHooksCrossAsTables) {
  WorldHero();
  ASSERT_TRUE(
      Run("got = {}\n"
          "local loaded = helper:SetSkeletonAsset('', function(ok) got[#got + 1] = 'done ' .. tostring(ok) end)\n"
          "got[#got + 1] = tostring(loaded)\n"
          "got[#got + 1] = tostring(helper:SetSkeletonAsset(''))\n"
          "helper.aniCompleteEvents = {{eventName = 'wave', eventAction = function() end}, {eventName = 'idle'}}\n"
          "helper.colorCachePool = {Color(1, 0, 0, 1)}; helper:SetSpineCacheColor(0)\n"
          "helper.onSpineActionEnd = function(name) got[#got + 1] = 'end ' .. name end; helper:OnActionEnd('wave')"));
  // The order matters: "done false" stands before the first "false", so the callback ran before
  // SetSkeletonAsset returned. The second call passes no callback and adds only its return value.
  EXPECT_EQ(Eval("table.concat(got, ' | ')"), "done false | false | false | end wave");
  // The second entry has no eventAction, and it still survives the trip to the helper and back.
  EXPECT_EQ(Eval("#helper.aniCompleteEvents .. helper.aniCompleteEvents[2].eventName"), "2idle");
  // The pool holds only red, so green reads 0 once the colour is applied. Index 0 names the first
  // entry, although Lua tables count from 1.
  EXPECT_EQ(Eval("helper.Animation.Skeleton.color.g"), "0.0");
  EXPECT_EQ(Eval("SpineUIHelper.CheckSpine('nothing')"), "Spine [nothing] Not Found");
  // With a list of animations to check, a missing skeleton gives the same message as without one.
  EXPECT_EQ(Eval("SpineUIHelper.CheckSpine('nothing', {'idle'})"), "Spine [nothing] Not Found");

  ASSERT_TRUE(Run("ui = SpineUIHelper(); world = SpineRenderHelper()"));
  // Helpers constructed by a script have an Animation at once, and HasAnimation answers false
  // instead of failing when no skeleton was assigned.
  EXPECT_EQ(Eval("ui.Animation ~= nil and world.Animation ~= nil and ui:HasAnimation('idle') == false"), "true");
}

TEST_F(SpineBindingsTest, TheCanvasSwitchTakesScriptModifiers) {
  WorldHero();
  ASSERT_TRUE(
      Run("SwitchToCanvasRenderer.Make(helper.gameObject)\n"
          "switch = helper.gameObject:GetComponent('SwitchToCanvasRenderer')\n"
          "first, err = pcall(switch.UnregisterMaterialModifier, switch, function(m) return m end)\n"
          "calls = 0; modifier = function(m) calls = calls + 1; return m end\n"
          "switch:RegisterMaterialModifier(modifier)"));
  EXPECT_EQ(Eval("first"), "false");
  // Removing a function that was never registered raises a script error, which pcall turns into
  // this message.
  EXPECT_THAT(Eval("err"), HasSubstr("Modifer has not been registered"));
  Frames(2);
  // Two frames pass but the modifier runs once: it is not called per frame.
  EXPECT_EQ(Eval("calls"), "1");
  // The same function value must be passed as at registration. Marking the materials dirty matters
  // here, since without it the count could stay at 1 merely because nothing asked for the
  // materials again.
  ASSERT_TRUE(Run("switch:UnregisterMaterialModifier(modifier); switch:SetMaterialsDirty()"));
  Frames(1);
  EXPECT_EQ(Eval("calls"), "1");
}

}  // namespace
