// GOUtils from scripts: its member count, every operation on a missing object, and one table of
// cases per family with the keep-current rules.
#include <gmock/gmock.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/effects/ui_mask_image.h"
#include "ui/effects/ui_multi_mask_image.h"
#include "ui/widgets/go_utils.h"
#include "ui/widgets/ui_press_event.h"
#include "ui/widgets/ui_text_size_fitter.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;

// Fixture that starts a Lua environment with the full set of bind lists and one object, the script
// global `obj`. Scripts record what they heard through note, and the tests read the list back as
// one string through notes. Components are added by the individual tests, because several of them
// depend on a component being absent at first.
class GOUtilsBindingsTest : public luatest::LuaTest {
 protected:
  GOUtilsBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    // The registrars have to be in the options before Start, since scripts run right afterwards,
    // in this constructor, and use the bound types.
    options.registrars = qv::AllBindLists();
    Start(options);
    go_ = engine().CreateGameObject("Item");
    // lua_setglobal pops the value that LuaPush left on the stack, so the pair leaves the Lua
    // stack as it was.
    engine::LuaPush(L(), go_);
    lua_setglobal(L(), "obj");
    // note turns its argument into text, so numbers and booleans can be joined by notes. v prints
    // with %g, which drops trailing zeros: a position of (1, 5, 3) reads '1,5,3', the form the
    // tables expect.
    EXPECT_TRUE(
        Run("calls = {} function note(text) calls[#calls + 1] = tostring(text) end "
            "function notes() return table.concat(calls, ',') end "
            "function v(p) return string.format('%g,%g,%g', p.x, p.y, p.z) end"));
  }
  void RunTable(const std::vector<luatest::ScriptRow>& rows) { luatest::RunScriptTable(*env, rows); }
  engine::GameObject* go_ = nullptr;
};

TEST_F(GOUtilsBindingsTest, TheClassHasOneStaticFunctionPerOperationName) {
  // All 85 members are static functions; the other kinds of member are at zero. Overloads share
  // one name and count once, as with SetText with and without a colour. Binding or dropping a
  // function changes this number and also calls for a matching entry in the `missing` table of the
  // next test.
  EXPECT_EQ(SurfaceOf<qv::GOUtils>(L()), (Surface{85, 0, 0, 0}));
}

// Every bound function, called once with a missing object: no error and a neutral result.
TEST_F(GOUtilsBindingsTest, EveryOperationOnAMissingObjectDoesNothingAndAnswersNeutrally) {
  // `missing` maps each bound name to a call on a nil object. The script compares the two tables
  // in both directions: a bound function without an entry, or an entry without a bound function,
  // lands in `unlisted`. Each call goes through pcall, so one error is recorded and the rest still
  // run. Neutral means nil, false or an empty string; anything else is a failure. SetText and
  // TweenMoveTo make two calls to reach both of their forms, and PlaySpine checks that its
  // callback hears false exactly once.
  ASSERT_TRUE(Run(R"(
    local f = function() end
    local c = Color(1, 0, 0, 1)
    heardDownload = ''
    missing = {
      InitializePrefab = function() return GOUtils.InitializePrefab('', nil, false) end,
      InitializePrefabAsync = function() return GOUtils.InitializePrefabAsync('', nil, false, nil) end,
      GetChild = function() return GOUtils.GetChild(nil, 'a', true) end,
      GetChildComponent = function() return GOUtils.GetChildComponent(nil, 'a', 'Image') end,
      GetComponent = function() return GOUtils.GetComponent(nil, 'Image', true) end,
      RemoveComponent = function() return GOUtils.RemoveComponent(nil, 'Image') end,
      Destroy = function() return GOUtils.Destroy(nil, true) end,
      DestroyAllChildren = function() return GOUtils.DestroyAllChildren(nil) end,
      SetAllChildActive = function() return GOUtils.SetAllChildActive(nil, true) end,
      GetFullPath = function() return GOUtils.GetFullPath(nil, 'Canvas') end,
      GetTopComponentInParent = function() return GOUtils.GetTopComponentInParent(nil, 'Canvas') end,
      RefreshPoolContainer = function() return GOUtils.RefreshPoolContainer(nil, 'p', 1, 'n') end,
      SetLocalPosition = function() return GOUtils.SetLocalPosition(nil, 1, 2, 3) end,
      SetPosition = function() return GOUtils.SetPosition(nil, 1, 2, 3) end,
      SetLocalEulerAngles = function() return GOUtils.SetLocalEulerAngles(nil, 1, 2, 3) end,
      SetLocalScale = function() return GOUtils.SetLocalScale(nil, 1, 2, 3) end,
      SetParent = function() return GOUtils.SetParent(nil, obj, true, 1, 2, 3, 'n') end,
      SetText = function() GOUtils.SetText(nil, 't', c) return GOUtils.SetText(nil, 't') end,
      SetSizeFitterText = function() return GOUtils.SetSizeFitterText(nil, 't') end,
      SwitchTextColorToOld = function() return GOUtils.SwitchTextColorToOld(nil) end,
      SwitchTextColorToNew = function() return GOUtils.SwitchTextColorToNew(nil, c) end,
      SetImage = function() return GOUtils.SetImage(nil, 'ui/a', '', '', false) end,
      SetSprite = function() return GOUtils.SetSprite(nil, 'ui/a', '', '', true) end,
      SetMaskImage = function() return GOUtils.SetMaskImage(nil, 1, 2, 3, 4) end,
      SetMultiMaskImage = function() return GOUtils.SetMultiMaskImage(nil, 0, 1, 2, 3, 4) end,
      SetEffectGroup = function() return GOUtils.SetEffectGroup(nil, 1, 1) end,
      LayoutContentSize = function() return GOUtils.LayoutContentSize(nil, true, 2) end,
      LayoutUIContentSize = function() return GOUtils.LayoutUIContentSize(nil) end,
      LayoutElementSize = function() return GOUtils.LayoutElementSize(nil, 1, 5) end,
      SetGridLayoutGroupCellSize = function() return GOUtils.SetGridLayoutGroupCellSize(nil, 1, 2) end,
      AddClickEvent = function() return GOUtils.AddClickEvent(nil, f) end,
      RemoveClickEvent = function() return GOUtils.RemoveClickEvent(nil, f) end,
      SetObjectClickCallBack = function() return GOUtils.SetObjectClickCallBack(nil, f) end,
      SetInputFieldValueChangeListener = function() return GOUtils.SetInputFieldValueChangeListener(nil, f) end,
      SetDropDownValueChangeListener = function() return GOUtils.SetDropDownValueChangeListener(nil, f) end,
      SetSelectable = function() return GOUtils.SetSelectable(nil, 1) end,
      SetCanvasGroup = function() return GOUtils.SetCanvasGroup(nil, 1, 1, 1) end,
      AddDragEvent = function() return GOUtils.AddDragEvent(nil, f, f, f) end,
      SetPressEvent = function() return GOUtils.SetPressEvent(nil, 1, f, f, f, f) end,
      SetPressMoveEvent = function() return GOUtils.SetPressMoveEvent(nil, true, 1, function() end, f) end,
      SetLongPressTriggerEvent = function() return GOUtils.SetLongPressTriggerEvent(nil, 1, 1, f) end,
      LoadUIGroup = function() return GOUtils.LoadUIGroup(nil, f) end,
      SetUIGroupActive = function() return GOUtils.SetUIGroupActive(nil, true) end,
      SelectActionSelector = function() return GOUtils.SelectActionSelector(nil, 'way') end,
      SetCustomEvent = function() return GOUtils.SetCustomEvent(nil, function() return true end) end,
      ResetCustomEvent = function() return GOUtils.ResetCustomEvent(nil, 'e') end,
      FireCustomEvent = function() return GOUtils.FireCustomEvent(nil, 'e') end,
      TextValueTo = function() return GOUtils.TextValueTo(nil, 0, 1, 1, '', 0, f, true) end,
      ScrollBarValueTo = function() return GOUtils.ScrollBarValueTo(nil, 0, 1, 1, f, true) end,
      ImageValueTo = function() return GOUtils.ImageValueTo(nil, 0, 1, 1, f, true) end,
      MultiImageValueTo = function() return GOUtils.MultiImageValueTo(nil, 0, 0, 1, 2, 1, f, true) end,
      SetMultiImageSingleEndCallBack = function()
        return GOUtils.SetMultiImageSingleEndCallBack(nil, function() end)
      end,
      ResetMultiImageValueTo = function() return GOUtils.ResetMultiImageValueTo(nil) end,
      PlayTween = function() return GOUtils.PlayTween(nil, '', false, 0) end,
      StopTween = function() return GOUtils.StopTween(nil, '') end,
      SetTweenEvent = function() return GOUtils.SetTweenEvent(nil, '', f, f) end,
      TweenMoveTo = function()
        assert(GOUtils.TweenMoveTo(nil, obj, obj, 1, 0, 'Linear', true, f) == nil)
        return GOUtils.TweenMoveTo(nil, 1, 2, 3, 4, 1, 0, 'Linear', true, f)
      end,
      PlaySpine = function()
        local heard = {}
        GOUtils.PlaySpine(nil, 'hero', false, 'Idle', 0, function(ok) heard[#heard + 1] = ok end, false)
        assert(#heard == 1 and heard[1] == false, 'one false')
      end,
      StopSpine = function() return GOUtils.StopSpine(nil) end,
      SetSpineEvent = function() return GOUtils.SetSpineEvent(nil, f, f) end,
      SetSpineScale = function() return GOUtils.SetSpineScale(nil, 2, true) end,
      FollowRenderSpineBone = function()
        return GOUtils.FollowRenderSpineBone(nil, nil, 'head', 1, true, true, false, false)
      end,
      PlayRollOverAnimation = function() return GOUtils.PlayRollOverAnimation(nil, false, f) end,
      RollToFront = function() return GOUtils.RollToFront(nil, f) end,
      RollToBack = function() return GOUtils.RollToBack(nil, f) end,
      TextRun = function() return GOUtils.TextRun(nil, 't', 1, 1, 0, 0, f) end,
      TimerRunTask = function() return GOUtils.TimerRunTask(nil, 't', 0, 0, 0, f, f, f) end,
      TimeStartTask = function() return GOUtils.TimeStartTask(nil, 't') end,
      TimerStopTask = function() return GOUtils.TimerStopTask(nil, '') end,
      TimerBegin = function() return GOUtils.TimerBegin(nil) end,
      TimerSetTaskEvent = function() return GOUtils.TimerSetTaskEvent(nil, 't', f, f, f) end,
      ExecQueueTask = function() return GOUtils.ExecQueueTask(nil, function() return -1 end, nil, nil, nil, 0) end,
      ClearQueueTask = function() return GOUtils.ClearQueueTask(nil) end,
      SetQueueTaskState = function() return GOUtils.SetQueueTaskState(nil, 1) end,
      BeginUITaskQueue = function() return GOUtils.BeginUITaskQueue(nil) end,
      SetUITaskQueueCompleteCallBack = function() return GOUtils.SetUITaskQueueCompleteCallBack(nil, f) end,
      SetUITaskCallBack = function() return GOUtils.SetUITaskCallBack(nil, f) end,
      CancelUITask = function() return GOUtils.CancelUITask(nil) end,
      StartDownloadAsyncRes = function()
        return GOUtils.StartDownloadAsyncRes(nil, 'ui/a', function(s, p, n) heardDownload = s .. ',' .. p .. ',' .. n end)
      end,
      StopDownloadAsyncRes = function() return GOUtils.StopDownloadAsyncRes(nil) end,
      SetDownloadAsyncResEvent = function() return GOUtils.SetDownloadAsyncResEvent(nil, f, true) end,
      StartMultiDownloadAsyncRes = function()
        return GOUtils.StartMultiDownloadAsyncRes(nil, function() note('multi called') end, true)
      end,
      PauseMultiDownloadAsyncRes = function() return GOUtils.PauseMultiDownloadAsyncRes(nil, true) end,
      SetMultiDownloadAsyncResEvent = function() return GOUtils.SetMultiDownloadAsyncResEvent(nil, f, true) end,
      PlayVideo = function() return GOUtils.PlayVideo(nil, 'v', false, 0, f, f) end,
    }
    unlisted, failures = {}, {}
    for name, fn in pairs(GOUtils) do
      if type(fn) == 'function' and name:sub(1, 2) ~= '__' and missing[name] == nil then
        unlisted[#unlisted + 1] = name
      end
    end
    for name, call in pairs(missing) do
      if GOUtils[name] == nil then unlisted[#unlisted + 1] = 'not bound: ' .. name end
      local ok, result = pcall(call)
      if not ok then
        failures[#failures + 1] = name .. ': ' .. tostring(result)
      elseif result ~= nil and result ~= false and result ~= '' then
        failures[#failures + 1] = name .. ' answered ' .. tostring(result)
      end
    end
    table.sort(unlisted) table.sort(failures)
  )"));
  // A name shown here needs a new entry in `missing`, or has one left over for a function that is
  // no longer bound. Both lists are sorted because pairs gives no fixed order, which keeps the
  // failure message stable.
  EXPECT_EQ(Eval("table.concat(unlisted, ', ')"), "");
  // Each failure carries the function's name with its error or its unexpected answer, so one run
  // shows all of them.
  EXPECT_EQ(Eval("table.concat(failures, '; ')"), "");
  // The single download is the one that must call back: state 3, progress 0.0 and count 0, all
  // before any frame has run.
  EXPECT_EQ(Eval("heardDownload"), "3,0.0,0") << "FAILED at once";
  EXPECT_EQ(Eval("notes()"), "") << "the multi download's callback is not called";
  // A callback put off to a later frame would show up in the second look at the notes.
  Frames(3);
  EXPECT_EQ(Eval("notes()"), "");
}

// For positions, scales and angles -1 means "leave this component as it is". The starting position
// (1, 2, 3) has three different numbers so that a mixed-up component would be noticed.
TEST_F(GOUtilsBindingsTest, ObjectsAndTransformsKeepEveryComponentGivenAsMinusOne) {
  engine::Transform* t = go_->transform();
  t->localPosition = {1, 2, 3};
  t->localScale = {1, 1, 1};
  // Angles are compared with a tolerance because they are read back from the object's rotation,
  // not from the numbers passed in. The second call sets x to 30 and must keep the 90 that the
  // first call gave y.
  ASSERT_TRUE(Run("GOUtils.SetLocalEulerAngles(obj, -1, 90, -1)"));
  EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(t->localEulerAngles().x, 0, 1e-3);
  ASSERT_TRUE(Run("GOUtils.SetLocalEulerAngles(obj, 30, -1, -1)"));
  EXPECT_NEAR(t->localEulerAngles().x, 30, 1e-3);
  EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3);
  t->localRotation = {};
  // Each row builds on the last: (1, 2, 3) becomes 1,5,3, then 7,5,9, then 7,5,4. SetParent with
  // false keeps those local values under a parent at x = 10, and an empty name keeps "Item"; a nil
  // parent changes nothing, so 'Never' is not applied. GetFullPath runs from the root when no
  // ancestor has the component and starts below the one that does. With a CanvasGroup on both
  // Moved and Parent, GetTopComponentInParent picks the outermost, Parent.
  RunTable({
      {"GOUtils.SetLocalPosition(obj, -1, 5, -1)", "v(obj.transform.localPosition)", "1,5,3"},
      {"GOUtils.SetLocalPosition(obj, 7, -1, 9)", "v(obj.transform.localPosition)", "7,5,9"},
      {"GOUtils.SetLocalScale(obj, 2, -1, -1)", "v(obj.transform.localScale)", "2,1,1"},
      {"GOUtils.SetPosition(obj, -1, -1, 4)", "v(obj.transform.position)", "7,5,4"},
      {"parent = GameObject('Parent') parent.transform.localPosition = Vector3(10, 0, 0) "
       "GOUtils.SetParent(obj, parent, false, -1, -1, -1, '')",
       "v(obj.transform.localPosition) .. obj.name", "7,5,4Item"},
      {"GOUtils.SetParent(obj, parent, true, -1, 3, -1, 'Moved')", "v(obj.transform.localPosition) .. obj.name",
       "7,3,4Moved"},
      {"GOUtils.SetParent(obj, nil, true, 0, 0, 0, 'Never')", "obj.name", "Moved"},
      {"child = GameObject.Create('Leaf', obj.transform)", "GOUtils.GetChild(parent, 'Moved/Leaf', false).name",
       "Leaf"},
      {"", "tostring(GOUtils.GetChild(parent, '', true))", "nil"},
      {"", "tostring(GOUtils.GetChild(parent, 'Nowhere', false))", "nil"},
      {"", "GOUtils.GetFullPath(child, 'Canvas')", "Parent/Moved/Leaf"},
      {"GOUtils.GetComponent(parent, 'CanvasGroup', true)", "GOUtils.GetFullPath(child, 'CanvasGroup')", "Moved/Leaf"},
      {"", "tostring(GOUtils.GetComponent(child, 'CanvasGroup', false))", "nil"},
      {"GOUtils.GetComponent(obj, 'CanvasGroup', true)",
       "tostring(GOUtils.GetTopComponentInParent(child, 'CanvasGroup').gameObject.name)", "Parent"},
      {"GOUtils.RemoveComponent(parent, 'CanvasGroup')",
       "tostring(GOUtils.GetChildComponent(parent, 'Moved', 'CanvasGroup') ~= nil)", "true"},
      {"GOUtils.DestroyAllChildren(obj)", "obj.transform.childCount", "0"},
  });
  // The lookups above that passed false for the last argument failed silently, and so did the one
  // with an empty name although it passed true. Only a real name that is not found, with true,
  // logs the message checked next.
  EXPECT_FALSE(log_.Contains("Child Not Found"));
  ASSERT_TRUE(Run("GOUtils.GetChild(parent, 'Nowhere', true)"));
  EXPECT_TRUE(log_.Contains("Child Not Found Nowhere"));
}

TEST_F(GOUtilsBindingsTest, TextsGoThroughTheSizeFitterWhenThereIsOne) {
  go_->AddComponent<engine::RectTransform>();
  auto* text = go_->AddComponent<engine::Text>();
  // The object has a Text but no size fitter at this point, so both forms of SetText write
  // straight to the Text. The colour is checked from C++ just after the table.
  RunTable({
      {"GOUtils.SetText(obj, 'plain')", "obj:GetComponent('Text').text", "plain"},
      {"GOUtils.SetText(obj, 'red', Color(1, 0, 0, 1))", "obj:GetComponent('Text').text", "red"},
  });
  EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 1}));
  // From here on the object has a fitter as well, and the same SetText call has to reach it; the
  // check therefore reads the fitter's text.
  go_->AddComponent<engine::ContentSizeFitter>();
  auto* fitter = go_->AddComponent<qv::QuorvanUI::UITextSizeFitter>();
  ASSERT_TRUE(Run("GOUtils.SetText(obj, 'fitted')"));
  EXPECT_EQ(fitter->text(), "fitted");
  // The bare object has neither a Text nor a fitter. It must still be without a Text after both
  // calls, and neither call may raise an error.
  ASSERT_TRUE(Run("bare = GameObject('Bare') GOUtils.SetText(bare, 'x') GOUtils.SetSizeFitterText(bare, 'added')"));
  EXPECT_EQ(Eval("bare:GetComponent('Text') == nil"), "true") << "SetText finds, SetSizeFitterText adds";
}

TEST_F(GOUtilsBindingsTest, EffectsMasksAndLayoutKeepTheirCurrentValues) {
  go_->AddComponent<engine::RectTransform>();
  auto* masks = go_->AddComponent<qv::UIMultiMaskImage>();
  auto* grid = go_->AddComponent<engine::GridLayoutGroup>();
  auto* element = go_->AddComponent<engine::LayoutElement>();
  // The object has no UIEffectGroup before this call, so the call has to add one. For each switch
  // 1 turns it on, 0 turns it off and -1 keeps it: (1, -1) gives grey only, (-1, 1) then gives
  // both, and (0, -1) turns grey off again.
  ASSERT_TRUE(Run("GOUtils.SetEffectGroup(obj, 1, -1)"));
  auto* group = go_->GetComponent<qv::UIEffectGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->enableGrey());
  EXPECT_FALSE(group->enableGlow());
  ASSERT_TRUE(Run("GOUtils.SetEffectGroup(obj, -1, 1)"));
  EXPECT_TRUE(group->enableGrey());
  EXPECT_TRUE(group->enableGlow());
  ASSERT_TRUE(Run("GOUtils.SetEffectGroup(obj, 0, -1)"));
  EXPECT_FALSE(group->enableGrey());

  // An index outside the masks does nothing: no error reaches the script or the log.
  ASSERT_NE(masks, nullptr);
  EXPECT_TRUE(
      Run("GOUtils.SetMultiMaskImage(obj, 5, 1, 2, 3, 4) GOUtils.SetMultiMaskImage(obj, -1, 1, 2, 3, 4) "
          "GOUtils.SetMultiMaskImage(obj, 1, 3, 4, 2, 2)"));
  // "rror" matches both "Error" and "error", so the check does not depend on how a message is
  // capitalised.
  EXPECT_FALSE(log_.Contains("rror"));

  // 999999 keeps a mask offset or scale (-1 is a value there).
  engine::GameObject* maskObject = engine().CreateGameObject("Mask");
  maskObject->AddComponent<engine::RectTransform>();
  auto* mask = maskObject->AddComponent<qv::UIMaskImage>();
  engine::LuaPush(L(), maskObject);
  lua_setglobal(L(), "mask");
  // The first call sets the offset to (0.5, -1) and the scale to (2, 3). The second keeps both x
  // values through 999999 and writes 0.25 and -1 to the y values. The result is an offset of (0.5,
  // 0.25) and a scale of (2, -1), where -1 is stored like any other number.
  ASSERT_TRUE(Run("GOUtils.SetMaskImage(mask, 0.5, -1, 2, 3)"));
  ASSERT_TRUE(Run("GOUtils.SetMaskImage(mask, 999999, 0.25, 999999, -1)"));
  EXPECT_EQ(mask->offset(), (engine::Vector2{0.5f, 0.25f}));
  EXPECT_EQ(mask->scale(), (engine::Vector2{2, -1}));

  // -1 keeps the width, which is still the layout's initial 100; only the height becomes 40.
  ASSERT_TRUE(Run("GOUtils.SetGridLayoutGroupCellSize(obj, -1, 40)"));
  EXPECT_EQ(grid->cellSize(), (engine::Vector2{100, 40}));
  // Each type code gets ten times its number, so every field shows which code wrote it: 1 and 2
  // are the minimum width and height, 3 and 4 the preferred, 5 and 6 the flexible. Code 7 must run
  // without an error, and its 70 may not turn up in any of the six.
  for (int type = 1; type <= 7; ++type) {
    ASSERT_TRUE(Run("GOUtils.LayoutElementSize(obj, " + std::to_string(type) + ", " + std::to_string(type * 10) + ")"));
  }
  EXPECT_EQ(element->minWidth(), 10);
  EXPECT_EQ(element->minHeight(), 20);
  EXPECT_EQ(element->preferredWidth(), 30);
  EXPECT_EQ(element->preferredHeight(), 40);
  EXPECT_EQ(element->flexibleWidth(), 50);
  EXPECT_EQ(element->flexibleHeight(), 60);
}

TEST_F(GOUtilsBindingsTest, InputHelpersAddAndRemoveRunTimeListenersOnly) {
  go_->AddComponent<engine::RectTransform>();
  auto* button = go_->AddComponent<engine::Button>();
  // AddClickEvent answers true when the object has a Button and false when it has none. Removing
  // `a` relies on passing the same Lua function that was added; `b` has to survive, which the
  // first click then shows.
  RunTable({
      {"a = function() note('a') end b = function() note('b') end "
       "okA = GOUtils.AddClickEvent(obj, a) GOUtils.AddClickEvent(obj, b)",
       "tostring(okA)", "true"},
      {"", "tostring(GOUtils.AddClickEvent(GameObject('NoButton'), a))", "false"},
      {"GOUtils.RemoveClickEvent(obj, a)", "tostring(obj ~= nil)", "true"},
  });
  button->onClick().Invoke();
  EXPECT_EQ(Eval("notes()"), "b");
  // The callback takes the place of the listeners already there. `b` was still attached, yet this
  // click adds only 'a', so the notes read 'b,a'.
  ASSERT_TRUE(Run("GOUtils.SetObjectClickCallBack(obj, a)"));
  button->onClick().Invoke();
  EXPECT_EQ(Eval("notes()"), "b,a");
  // With nil instead of a function all the click listeners added by scripts go, so the next click
  // leaves the notes unchanged.
  ASSERT_TRUE(Run("GOUtils.RemoveClickEvent(obj, nil)"));
  button->onClick().Invoke();
  EXPECT_EQ(Eval("notes()"), "b,a");

  // 0 switches the control off. The -1 that follows must leave it off, so the keep rule is tested
  // on a value that differs from the usual one.
  ASSERT_TRUE(Run("GOUtils.SetSelectable(obj, 0)"));
  EXPECT_FALSE(button->interactable());
  ASSERT_TRUE(Run("GOUtils.SetSelectable(obj, -1)"));
  EXPECT_FALSE(button->interactable());
  // The call adds the CanvasGroup when the object has none. The three numbers are interactable,
  // blocksRaycasts and ignoreParentGroups, so 0, -1, 1 means off, left at its initial true, and
  // on.
  ASSERT_TRUE(Run("GOUtils.SetCanvasGroup(obj, 0, -1, 1)"));
  auto* group = go_->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_TRUE(group->ignoreParentGroups());

  // In SetPressEvent a time of 0 means "keep", so the second call must not overwrite 0.8.
  ASSERT_TRUE(Run("GOUtils.SetPressEvent(obj, 0.8, a, nil, nil, nil) GOUtils.SetPressEvent(obj, 0, a, nil, nil, nil)"));
  auto* press = go_->GetComponent<qv::UIPressEvent>();
  ASSERT_NE(press, nullptr);
  EXPECT_FLOAT_EQ(press->longPressTime(), 0.8f) << "0 keeps the time";
  // In these two calls -1 is the value that keeps: the move distance stays at 1 and the long press
  // time at 0.8. Only the direction and the trigger time of 0.3 change. A nil callback is accepted
  // in both.
  ASSERT_TRUE(
      Run("GOUtils.SetPressMoveEvent(obj, false, -1, nil, b) GOUtils.SetLongPressTriggerEvent(obj, -1, 0.3, nil)"));
  EXPECT_FALSE(press->isMoveHorizontal());
  EXPECT_FLOAT_EQ(press->minPressMoveDistance(), 1.f);
  EXPECT_FLOAT_EQ(press->longPressTime(), 0.8f);
  EXPECT_FLOAT_EQ(press->longPressTriggerTime(), 0.3f);
}

TEST_F(GOUtilsBindingsTest, TimersAndQueuesFollowTheirStateCodes) {
  // Adding a task and its events runs nothing by itself, and neither does TimerBegin within its
  // own call; the notes stay empty until frames pass.
  RunTable({
      {"GOUtils.TimerRunTask(obj, 't', 0.05, 0, 0, function() note('t') end, nil, nil) "
       "GOUtils.TimerSetTaskEvent(obj, 't', function() note('event') end, nil, nil)",
       "notes()", ""},
      {"GOUtils.TimerBegin(obj)", "notes()", ""},
  });
  // Ten frames of 0.02 seconds make 0.2 seconds, well past the task's delay of 0.05.
  Frames(10, 0.02);
  EXPECT_THAT(Eval("notes()"), testing::HasSubstr("t"));
  // The notes are emptied first, so whatever is found afterwards comes from starting the task
  // again by its name.
  ASSERT_TRUE(Run("calls = {} GOUtils.TimeStartTask(obj, 't')"));
  Frames(10, 0.02);
  EXPECT_THAT(Eval("notes()"), testing::HasSubstr("t"));

  // A step that asks to wait holds its task until a pulse.
  ASSERT_TRUE(
      Run("calls = {} GOUtils.ExecQueueTask(obj, function() note(1) GOUtils.SetQueueTaskState(obj, 1) "
          "return 0 end, function() note(2) return 0 end, nil, nil, 0)"));
  // The first step notes 1 and sets the queue to state 1, wait, while it is running. These frames
  // would be enough for the second step if the wait did not hold it.
  Frames(3);
  // 5 is not a state the queue acts on, so it may neither release the waiting task nor end it.
  ASSERT_TRUE(Run("GOUtils.SetQueueTaskState(obj, 5)"));
  Frames(3);
  // Read before the release, because the second step adds to the same list afterwards. The copy is
  // what proves that only '1' was there during the wait.
  const std::string held = Eval("notes()");
  // State 2 is the pulse that lets the queue go on, and the second step then adds its 2.
  ASSERT_TRUE(Run("GOUtils.SetQueueTaskState(obj, 2)"));
  Frames(3);
  EXPECT_EQ(Eval("notes()"), "1,2");
  EXPECT_EQ(held, "1") << "waiting holds the second step; 5 changes nothing";
}

TEST_F(GOUtilsBindingsTest, ValueAnimatorsAreAddedExceptTheLayeredBar) {
  go_->AddComponent<engine::RectTransform>();
  go_->AddComponent<engine::Text>();
  // With a duration of 0 the text goes straight to its end value, 10, and the end callback is
  // called in the same row. The object had only a Text, so the animator is added on demand. The
  // layered bar is the exception: MultiImageValueTo on an object without that component adds none,
  // and resetting it afterwards is harmless.
  RunTable({
      {"GOUtils.TextValueTo(obj, 0, 10, 0, '', 0, function() note('end') end, true)", "notes()", "end"},
      {"", "obj:GetComponent('Text').text", "10"},
      {"GOUtils.MultiImageValueTo(obj, 0, 0, 1, 2, 1, nil, true) GOUtils.ResetMultiImageValueTo(obj)",
       "tostring(obj:GetComponent('UIMultiImageValueTo'))", "nil"},
  });
}

}  // namespace
