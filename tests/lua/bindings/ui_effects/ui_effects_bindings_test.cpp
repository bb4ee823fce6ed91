// The script interface of the UI effects: the sizes of the bound types' interfaces, and scripts
// that grey a button through its group and slide a mask.
#include "lua/bindings/ui/ui_effects_bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/images/image.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/effects/ui_effect.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/effects/ui_mask_image.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;

// Sets up the engine UI and every binding list but makes no objects; each test builds its own.
class UIEffectsBindingsTest : public luatest::LuaTest {
 protected:
  UIEffectsBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
  }
  // Tells a missing constructor by its error text alone, so a type passes if calling it gives
  // anything else.
  bool HasConstructor(const std::string& scriptName) {
    return Eval("select(2, pcall(" + scriptName + "))").find("has no constructor") == std::string::npos;
  }
  // Publishes a C++ object under a script name. The type is taken from the pointer, so the script
  // gets the interface bound for that type.
  template <class T>
  void SetGlobal(const char* name, T* value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
};

// The second type is the base each interface is measured against, so inherited members stay out of
// the counts.
TEST_F(UIEffectsBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ((SurfaceOf<qv::UIEffect, engine::UIBehaviour>(L())), (Surface{0, 4, 5, 3}));
  EXPECT_EQ((SurfaceOf<qv::UIEffectGroup, engine::Behaviour>(L())), (Surface{0, 0, 5, 5}));
  EXPECT_EQ((SurfaceOf<qv::UIMaskImage, engine::Image>(L())), (Surface{0, 1, 2, 2}));
  EXPECT_TRUE(HasConstructor("UIEffect"));
  EXPECT_FALSE(HasConstructor("UIEffectGroup"));
  EXPECT_TRUE(HasConstructor("UIMaskImage"));
}

// The script reads and writes through the bindings, and the checks then look at both sides: C++
// getters for what the script set, script values for what C++ answered.
TEST_F(UIEffectsBindingsTest, ScriptsGreyAButtonThroughItsGroupAndSlideAMask) {
  engine::GameObject* button = engine().CreateGameObject("Button");
  button->AddComponent<engine::RectTransform>();
  auto* image = button->AddComponent<engine::Image>();
  // The effect is on the object before the group is added, and the script never connects the two;
  // the group and effect must find each other.
  auto* effect = button->AddComponent<qv::UIEffect>();
  SetGlobal("group", button->AddComponent<qv::UIEffectGroup>());
  SetGlobal("effect", effect);
  ASSERT_TRUE(Run(R"(
    group.syncAllChildGroup = true
    group.enableGrey = true
    group.glowFactor = 2
    driven = effect.drivenByGroup
    effect.glow = 1.5
    variant = effect:FindMaterial({"UI_GLOW"}, effect:GetModifiedMaterial(nil))
    mask = UIMaskImage()
    mask.offset = Vector2(0.25, 0.5)
  )"));
  EXPECT_EQ(Eval("tostring(driven)"), "true");
  // The script turns grey on at the group only, yet the image's material carries UI_GREY. It is
  // the sole keyword: setting glow to 1.5 does not bring in UI_GLOW.
  EXPECT_EQ(image->materialForRendering()->shaderKeywords(), std::vector<std::string>{"UI_GREY"});
  // The effect keeps the value the script gave it; the group's glowFactor of 2 does not replace or
  // scale it.
  EXPECT_FLOAT_EQ(effect->glow(), 1.5f);
  // The mask was made by calling its type, without an object, and 0.25 is exact in binary, so its
  // text can be compared.
  EXPECT_EQ(Eval("mask.offset.x"), "0.25");
  EXPECT_EQ(Eval("effect.effectGroup == group"), "true");
  EXPECT_EQ(Eval("variant"), "nil") << "no base material, no variant";
}

}  // namespace
