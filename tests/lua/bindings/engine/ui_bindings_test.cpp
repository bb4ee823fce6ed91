// The canvas UI's bound types: the engine UI list (on top of the engine core list), the members
// each type registers, and scripts driving canvases, images, layouts and masks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/controls/toggle_group.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/execute_events.h"
#include "engine/ui/eventsystem/standalone_input_module.h"
#include "engine/ui/graphics/graphic_registry.h"
#include "engine/ui/graphics/shadow.h"
#include "engine/ui/images/image.h"
#include "engine/ui/images/raw_image.h"
#include "engine/ui/input/input.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/layout/layout_utility.h"
#include "engine/ui/layout/text_anchor.h"
#include "engine/ui/masks/clipper_registry.h"
#include "engine/ui/masks/clipping.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/masks/mask_utilities.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/fonts/font.h"
#include "engine/ui/world/renderer.h"
#include "engine_bindings_fixture.h"
#include "lua/bindings/services/services_bindings.h"

namespace enginebindings {
namespace {

using ::testing::HasSubstr;

// With CUtils, which measures texts.
qv::BindList CoreAndUI() {
  // This is a copy, so appending to it leaves the core list as it was. The core types come first
  // because the UI types build on them.
  qv::BindList all = qv::BindEngine::GetBindList();
  const qv::BindList& ui = qv::BindEngineUI::GetBindList();
  all.insert(all.end(), ui.begin(), ui.end());
  all.push_back(&qv::Lua_CUtils::reg);
  return all;
}

// Gives scripts the core and UI types together, and can count the members each class registers by
// walking the Lua tables its class record refers to. The counting helpers build on each other:
// Names reads one table, AllMembers joins a class's tables, and OwnMembers subtracts what the base
// already has.
class UIBindingsTest : public EngineBindingsTest {
 protected:
  // The base constructor runs first, so the engine and the environment exist when the UI is set
  // up.
  UIBindingsTest() : EngineBindingsTest(CoreAndUI()) { engine::SetUpEngineUI(); }

  // The names a table holds whose values are functions (or, with constants, integers).
  std::set<std::string> Names(int tableRef, bool constants) {
    std::set<std::string> out;
    // A class without such a table has no reference to it. Returning before anything is pushed
    // keeps the Lua stack balanced.
    if (tableRef == LUA_NOREF) return out;
    lua_rawgeti(L(), LUA_REGISTRYINDEX, tableRef);
    // A nil key starts the traversal. From here the table lies below the key, and inside the loop
    // the key is at -2 and the value at -1.
    lua_pushnil(L());
    while (lua_next(L(), -2) != 0) {
      const bool counts = lua_isfunction(L(), -1) || (constants && lua_isinteger(L(), -1));
      // The key's type is checked before it is converted, because lua_tostring turns a number key
      // into a string in place, which would confuse the next lua_next.
      if (lua_type(L(), -2) == LUA_TSTRING && counts) out.insert(lua_tostring(L(), -2));
      // This drops the value and keeps the key, which lua_next needs to find the following entry.
      lua_pop(L(), 1);
    }
    // The last lua_next has already removed the key, so just the table is left to pop.
    lua_pop(L(), 1);
    return out;
  }
  std::set<std::string> AllMembers(const engine::LuaClassInfo& c) {
    // A set counts a property with both a getter and a setter once, since the two share a name.
    std::set<std::string> all;
    for (int ref : {c.members, c.getters, c.setters, c.staticGetters, c.staticSetters}) {
      for (const std::string& n : Names(ref, false)) all.insert(n);
    }
    // The class table holds static functions and enum constants, so integers count here as well.
    // Names that begin with two underscores are Lua's own hooks, not members.
    for (const std::string& n : Names(c.classTable, true))
      if (n.rfind("__", 0) != 0) all.insert(n);
    return all;
  }
  // The members a class registers itself (those reached through its base left out).
  template <class T>
  int OwnMembers() {
    const engine::LuaClassInfo* c = engine::lua_detail::FindClass(L(), engine::LuaKeyOf<T>());
    // An unbound type gives -1, which differs from the 0 of a bound class that adds nothing to its
    // base, such as Outline.
    if (c == nullptr) return -1;
    std::set<std::string> own = AllMembers(*c);
    // A name that the direct base also has is removed even if the class registers it again, so an
    // override does not raise the count.
    if (c->base != nullptr)
      for (const std::string& n : AllMembers(*c->base)) own.erase(n);
    return static_cast<int>(own.size());
  }
};

TEST_F(UIBindingsTest, TheEngineUIListBindsTheToolkitsTypesWithTheirMembers) {
  // The size is fixed on purpose: adding a type to the list or removing one has to be matched
  // here.
  EXPECT_EQ(qv::BindEngineUI::GetBindList().size(), 55u);
  // The keys are the names scripts use. The map is compared as a whole below, so one failure shows
  // every type whose count is off.
  const std::map<std::string, int> counts = {
      {"UIBehaviour", OwnMembers<engine::UIBehaviour>()},
      {"CanvasUpdate", OwnMembers<engine::CanvasUpdate>()},
      {"CanvasUpdateRegistry", OwnMembers<engine::CanvasUpdateRegistry>()},
      {"GraphicRegistry", OwnMembers<engine::GraphicRegistry>()},
      {"Canvas", OwnMembers<engine::Canvas>()},
      {"CanvasGroup", OwnMembers<engine::CanvasGroup>()},
      {"RectTransformUtility", OwnMembers<engine::RectTransformUtility>()},
      {"TextAnchor", OwnMembers<engine::TextAnchor>()},
      {"Graphic", OwnMembers<engine::Graphic>()},
      {"MaskableGraphic", OwnMembers<engine::MaskableGraphic>()},
      {"Image", OwnMembers<engine::Image>()},
      {"Image.Type", OwnMembers<engine::Image::Type>()},
      {"RawImage", OwnMembers<engine::RawImage>()},
      {"Text", OwnMembers<engine::Text>()},
      {"Shadow", OwnMembers<engine::Shadow>()},
      {"Outline", OwnMembers<engine::Outline>()},
      {"LayoutGroup", OwnMembers<engine::LayoutGroup>()},
      {"HorizontalOrVerticalLayoutGroup", OwnMembers<engine::HorizontalOrVerticalLayoutGroup>()},
      {"HorizontalLayoutGroup", OwnMembers<engine::HorizontalLayoutGroup>()},
      {"VerticalLayoutGroup", OwnMembers<engine::VerticalLayoutGroup>()},
      {"GridLayoutGroup", OwnMembers<engine::GridLayoutGroup>()},
      {"LayoutElement", OwnMembers<engine::LayoutElement>()},
      {"LayoutRebuilder", OwnMembers<engine::LayoutRebuilder>()},
      {"LayoutUtility", OwnMembers<engine::LayoutUtility>()},
      {"Mask", OwnMembers<engine::Mask>()},
      {"MaskUtilities", OwnMembers<engine::MaskUtilities>()},
      {"RectMask2D", OwnMembers<engine::RectMask2D>()},
      {"Clipping", OwnMembers<engine::Clipping>()},
      {"ClipperRegistry", OwnMembers<engine::ClipperRegistry>()},
      {"ExecuteEvents", OwnMembers<engine::ExecuteEvents>()},
      {"ColorBlock", OwnMembers<engine::ColorBlock>()},
      {"SpriteState", OwnMembers<engine::SpriteState>()},
      {"AnimationTriggers", OwnMembers<engine::AnimationTriggers>()},
      {"Selectable", OwnMembers<engine::Selectable>()},
      {"Button", OwnMembers<engine::Button>()},
      {"Toggle", OwnMembers<engine::Toggle>()},
      {"ToggleGroup", OwnMembers<engine::ToggleGroup>()},
      {"Slider", OwnMembers<engine::Slider>()},
      {"Scrollbar", OwnMembers<engine::Scrollbar>()},
      {"ScrollRect", OwnMembers<engine::ScrollRect>()},
      {"Dropdown", OwnMembers<engine::Dropdown>()},
      {"Dropdown.OptionData", OwnMembers<engine::Dropdown::OptionData>()},
      {"Dropdown.OptionDataList", OwnMembers<engine::Dropdown::OptionDataList>()},
      {"InputField", OwnMembers<engine::InputField>()},
      {"InputField.ContentType", OwnMembers<engine::InputField::ContentType>()},
      {"InputField.InputType", OwnMembers<engine::InputField::InputType>()},
      // Of the engine core list.
      {"Rect", OwnMembers<engine::Rect>()},
      {"RectOffset", OwnMembers<engine::RectOffset>()},
      {"RectTransform", OwnMembers<engine::RectTransform>()},
      {"Sprite", OwnMembers<engine::Sprite>()},
      {"SpriteRenderer", OwnMembers<engine::SpriteRenderer>()},
      {"Font", OwnMembers<engine::Font>()},
      {"CharacterInfo", OwnMembers<engine::CharacterInfo>()},
  };
  // Adding or removing a bound member changes its class's number here. For an enum the number is
  // that of its constants, so Image.Type has 4. The horizontal and vertical layout groups have 0
  // because what they offer comes from their shared base.
  const std::map<std::string, int> expected = {
      {"UIBehaviour", 2},
      {"CanvasUpdate", 6},
      {"CanvasUpdateRegistry", 7},
      {"GraphicRegistry", 6},
      {"Canvas", 11},
      {"CanvasGroup", 5},
      {"RectTransformUtility", 6},
      {"TextAnchor", 9},
      {"Graphic", 15},
      {"MaskableGraphic", 7},
      {"Image", 23},
      {"Image.Type", 4},
      {"RawImage", 1},
      {"Text", 24},
      {"Shadow", 3},
      {"Outline", 0},
      {"LayoutGroup", 13},
      {"HorizontalOrVerticalLayoutGroup", 8},
      {"HorizontalLayoutGroup", 0},
      {"VerticalLayoutGroup", 0},
      {"GridLayoutGroup", 6},
      {"LayoutElement", 10},
      {"LayoutRebuilder", 2},
      {"LayoutUtility", 9},
      {"Mask", 5},
      {"MaskUtilities", 6},
      {"RectMask2D", 8},
      {"Clipping", 1},
      {"ClipperRegistry", 3},
      {"ExecuteEvents", 21},
      {"ColorBlock", 8},
      {"SpriteState", 4},
      {"AnimationTriggers", 5},
      {"Selectable", 11},
      {"Button", 1},
      {"Toggle", 6},
      {"ToggleGroup", 9},
      {"Slider", 11},
      {"Scrollbar", 8},
      {"ScrollRect", 23},
      {"Dropdown", 14},
      {"Dropdown.OptionData", 2},
      {"Dropdown.OptionDataList", 1},
      {"InputField", 20},
      {"InputField.ContentType", 10},
      {"InputField.InputType", 3},
      {"Rect", 13},
      {"RectOffset", 6},
      {"RectTransform", 14},
      {"Sprite", 7},
      {"SpriteRenderer", 5},
      {"Font", 9},
      {"CharacterInfo", 11},
  };
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(Eval("MaskableGraphic.CullStateChangedEvent ~= nil"), "true");
  // Enum values reach scripts as plain integers, so their numbers are part of what scripts may
  // depend on.
  EXPECT_EQ(Eval("Image.Type.Filled"), "3");
  EXPECT_EQ(Eval("TextAnchor.MiddleCenter"), "4");
  EXPECT_EQ(Eval("CanvasUpdate.LatePreRender"), "4");
  // The events: the base and the form without arguments in the core list, the controls' own.
  for (const char* event : {"Button.ButtonClickedEvent", "Toggle.ToggleEvent", "Slider.SliderEvent",
                            "Scrollbar.ScrollEvent", "ScrollRect.ScrollRectEvent", "EngineEvent", "EngineEventBase"})
    EXPECT_EQ(Eval(std::string(event) + " ~= nil"), "true") << event;
  // Event handlers are integers as well, and scripts pass them to Execute to choose which event to
  // send.
  EXPECT_EQ(Eval("ExecuteEvents.pointerClickHandler"), "4");
}

TEST_F(UIBindingsTest, ScriptsListenToControlsAndDriveThem) {
  // The screen size is set before the canvas exists, so the geometry does not depend on a default.
  engine().mutable_app().screenWidth = 200;
  engine().mutable_app().screenHeight = 200;
  ASSERT_TRUE(Run(R"(
    local root = GameObject("Root")
    root:AddComponent("Canvas")
    local go = GameObject("Play")
    go.transform:SetParent(root.transform, false)
    go:AddComponent("Image")
    button = go:AddComponent("Button")
    clicks = 0
    onClick = function() clicks = clicks + 1 end
    button.onClick:AddListener(onClick)
    button.onClick:AddListener(onClick)
    local s = GameObject("Volume")
    s.transform:SetParent(root.transform, false)
    slider = s:AddComponent("Slider")
    slider.maxValue = 10
    values = {}
    slider.onValueChanged:AddListener(function(v) values[#values + 1] = v end)
    local v = GameObject("List")
    v.transform:SetParent(root.transform, false)
    scroll = v:AddComponent("ScrollRect")
    positions = 0
    scroll.onValueChanged:AddListener(function(p) positions = positions + p.y end)
  )"));
  // The result tells whether something on the object handled the event.
  EXPECT_EQ(Eval("ExecuteEvents.Execute(button.gameObject, ExecuteEvents.pointerClickHandler)"), "true");
  // The same function was added twice, so one click calls it twice.
  EXPECT_EQ(Eval("clicks"), "2");
  // One removal takes out both registrations, so the Invoke that follows leaves the count at 2.
  ASSERT_TRUE(Run("button.onClick:RemoveListener(onClick); button.onClick:Invoke()"));
  EXPECT_EQ(Eval("clicks"), "2");
  EXPECT_EQ(Eval("button.onClick.listenerCount"), "0");
  // The button itself can handle a submit, so the search ends at its own object.
  EXPECT_EQ(Eval("ExecuteEvents.GetEventHandler(button.gameObject, ExecuteEvents.submitHandler).name"), "Play");
  ASSERT_TRUE(Run("slider.value = 4; slider:SetValueWithoutNotify(5); slider.value = 40"));
  // Setting 4 notifies, setting 5 quietly does not, and 40 is clamped to the maximum of 10 and
  // notifies. That makes two entries, the second holding the clamped value.
  EXPECT_EQ(Eval("#values .. ':' .. values[1] .. ':' .. values[2]"), "2:4.0:10.0");
  EXPECT_EQ(Eval("slider.normalizedValue"), "1.0");
  // The button and the slider count as selectable; the scroll view does not.
  EXPECT_EQ(Eval("Selectable.allSelectableCount"), "2");
  // The colours are prepared in a separate block and assigned to the button as a whole.
  ASSERT_TRUE(Run("local c = ColorBlock(); c.pressedColor = Color(1, 0, 0, 1); button.colors = c"));
  EXPECT_EQ(Eval("button.colors.pressedColor.g"), "0.0");
  // The field is a float: 0.1 rounded to single precision shows its error once Lua prints it with
  // 14 significant digits.
  EXPECT_EQ(Eval("ColorBlock.defaultColorBlock.fadeDuration"), "0.10000000149012");

  // Since enums are plain integers in Lua, a script can pass a number with no matching constant,
  // and the binding has to refuse it.
  EXPECT_THAT(ErrorOf("slider.direction = 4"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("ExecuteEvents.Execute(button.gameObject, 17)"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("button.onClick:AddListener(nil)"), HasSubstr("needs a function"));
  // The script keeps the event after its button is gone. The event belongs to the button, so using
  // it must give a script error and not reach freed memory.
  ASSERT_TRUE(Run("event = button.onClick; Object.DestroyImmediate(button.gameObject)"));
  EXPECT_THAT(ErrorOf("event:Invoke()"), HasSubstr("destroyed"));
}

TEST_F(UIBindingsTest, ScriptsBuildCanvasesOfImagesLayoutsAndMasks) {
  engine().mutable_app().screenWidth = 200;
  engine().mutable_app().screenHeight = 100;
  ASSERT_TRUE(Run(R"(
    local root = GameObject("Root")
    canvas = root:AddComponent("Canvas")
    local panel = GameObject("Panel")
    panel.transform:SetParent(root.transform, false)
    image = panel:AddComponent("Image")
    rect = panel.transform
    rect.anchorMin = Vector2(0, 0)
    rect.anchorMax = Vector2(1, 1)
    rect.sizeDelta = Vector2(-20, -20)
    image.type = Image.Type.Filled
    image.fillAmount = 0.5
    image.color = Color(1, 0, 0, 1)
    image:SetVerticesDirty()  -- a member of Graphic, reached through the bases
    column = panel:AddComponent("VerticalLayoutGroup")
    column.padding = RectOffset(1, 2, 3, 4)
    column.spacing = 5
    column.childAlignment = TextAnchor.LowerRight
    mask = panel:AddComponent("RectMask2D")
    local child = GameObject("Child")
    child.transform:SetParent(panel.transform, false)
    childImage = child:AddComponent("Image")
    culled = {}
    childImage.onCullStateChanged:AddListener(function(c) culled[#culled + 1] = c end)
  )"));
  // The frame lets the canvas lay out and draw its elements, so that the mesh, layout and mask
  // values below exist.
  Frames(1);
  EXPECT_EQ(Eval("canvas.isRootCanvas"), "true");
  // The anchors stretch the panel over the 200 wide screen, and a size delta of -20 leaves 180.
  EXPECT_EQ(Eval("rect.rect.width"), "180.0");
  // The function returns a success flag before the point, so select(2, ...) skips the flag. The
  // middle of the screen is the panel's local origin, hence 0.
  EXPECT_EQ(Eval("select(2, RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, Vector2(100, 50), nil)).x"),
            "0.0");
  // The panel is inset by 10 on each side, so a point at (5, 5) lies outside it.
  EXPECT_EQ(Eval("RectTransformUtility.RectangleContainsScreenPoint(rect, Vector2(5, 5), nil)"), "false");
  EXPECT_EQ(Eval("#rect:GetWorldCorners()"), "4");
  // The third corner is on the right edge, at 200 - 10 = 190.
  EXPECT_EQ(Eval("rect:GetWorldCorners()[3].x"), "190.0");
  // The offsets are given as left, right, top and bottom, so the third one is the top.
  EXPECT_EQ(Eval("column.padding.top"), "3");
  EXPECT_EQ(Eval("image.fillAmount"), "0.5");
  // The preferred height is the top and bottom padding, 3 + 4. The child image has no sprite and
  // adds nothing, and the spacing of 5 applies between children, of which there is one.
  EXPECT_EQ(Eval("LayoutUtility.GetPreferredHeight(rect)"), "7.0");
  // These are the panel's image and the child's.
  EXPECT_EQ(Eval("#GraphicRegistry.GetGraphicsForCanvas(canvas)"), "2");
  EXPECT_EQ(Eval("mask.canvasRect.width"), "180.0");
  EXPECT_EQ(Eval("Image.Type.Sliced"), "1");
  auto* image = *Globals().Get<engine::Image*>("image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type(), engine::Image::Type::Filled);
  // The script's float colour ends up in the mesh as bytes, so this follows it from the binding to
  // what is drawn.
  EXPECT_EQ(image->canvasRenderer()->mesh()->colors32[0], (engine::Color32{255, 0, 0, 255}));

  // The child moves out of the mask: culled, and the script hears of it.
  ASSERT_TRUE(Run("childImage.rectTransform.anchoredPosition = Vector2(0, 500)"));
  // Moving the child does not cull it at once; the clipping is worked out again in the next frame.
  Frames(1);
  // The single entry also shows that nothing was reported in the first frame, while the child was
  // still visible.
  EXPECT_EQ(Eval("#culled .. ':' .. tostring(culled[1])"), "1:true");

  EXPECT_THAT(ErrorOf("image.type = 9"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("image.fillOrigin = -1"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("canvas.additionalShaderChannels = 64"), HasSubstr("out of range"));
  // A refused write leaves the earlier value in place.
  EXPECT_EQ(image->type(), engine::Image::Type::Filled);
  // The script still holds the image component after its object is gone, and reading the event
  // through it has to fail.
  ASSERT_TRUE(Run("Object.DestroyImmediate(childImage.gameObject)"));
  EXPECT_THAT(ErrorOf("local e = culled_event; return childImage.onCullStateChanged"), HasSubstr("destroyed"));
}

TEST_F(UIBindingsTest, ScriptsSetTextsAndReadFontMetrics) {
  engine().mutable_app().screenWidth = 200;
  engine().mutable_app().screenHeight = 100;
  // ErrorOf is used in place of Run so that a failing setup prints the script's message and not
  // just false.
  EXPECT_EQ(ErrorOf(R"(
    local root = GameObject("Root")
    root:AddComponent("Canvas")
    local go = GameObject("Label")
    go.transform:SetParent(root.transform, false)
    label = go:AddComponent("Text")
    label.rectTransform.sizeDelta = Vector2(39, 100)
    label.text = "aa aa aa"
    label.fontSize = 14
    label.alignment = TextAnchor.MiddleCenter
    label.horizontalOverflow = 0
    label.fontStyle = 1
  )"),
            "");
  // The text's mesh is built during the frame, and the vertex count below depends on it.
  Frames(1);
  EXPECT_EQ(Eval("label.text"), "aa aa aa");
  EXPECT_EQ(Eval("label.font.fontNames[1]"), "DejaVu Sans");
  // The script chose no font, so the label uses the default one, and both calls yield the same
  // object.
  EXPECT_EQ(Eval("label.font == Font.GetDefault()"), "true");
  EXPECT_EQ(Eval("label.alignment"), "4");
  EXPECT_EQ(Eval("label.preferredHeight > 16"), "true");  // bold "aa aa" no longer fits 39
  EXPECT_EQ(Eval("label.pixelsPerUnit"), "1.0");
  auto* label = *Globals().Get<engine::Text*>("label");
  ASSERT_NE(label, nullptr);
  // The script wrote the plain number 1, which the host sees as the bold style.
  EXPECT_EQ(label->fontStyle(), engine::FontStyle::Bold);
  EXPECT_GT(label->canvasRenderer()->mesh()->vertexCount(), 0);

  // The lookup returns a found flag and then the metrics, so select(2, ...) picks the metrics.
  EXPECT_EQ(Eval("select(2, Font.GetDefault():GetCharacterInfo(string.byte('W'), 14)).advance"), "14");
  // The outer parentheses cut the results down to the flag. Half of a surrogate pair is not a
  // character, so it is reported as not found, whereas the negative number further down is an
  // error.
  EXPECT_EQ(Eval("(Font.GetDefault():GetCharacterInfo(0xD83D, 14))"), "false");
  EXPECT_EQ(Eval("Font.GetDefault():HasCharacter(65)"), "true");
  EXPECT_EQ(Eval("Font.GetDefault().lineHeight"), "19");
  // Just the absence of a script error is checked here.
  ASSERT_TRUE(Run("Font.GetDefault():RequestCharactersInTexture('abc', 20, 2)"));
  // The advances at the text's size (of the normal style, whatever the text's style).
  EXPECT_EQ(Eval("CUtils.CalcTextLength('00:00:00', label)"), "64.0");
  EXPECT_THAT(ErrorOf("CUtils.CalcTextLength('abc', nil)"), HasSubstr("needs a text component"));

  // Bad values are script errors or clamped; invalid UTF-8 is replaced.
  EXPECT_THAT(ErrorOf("label.alignment = 9"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("label.fontStyle = 7"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("Font.GetDefault():GetCharacterInfo(-1)"), HasSubstr("no code point"));
  // The doubled backslash lets Lua see the escape \255, a byte that never occurs in valid UTF-8. A
  // size of 0 is raised to the smallest allowed one.
  ASSERT_TRUE(Run("label.fontSize = 0; label.text = 'a\\255b'"));
  EXPECT_EQ(label->fontSize(), engine::Text::kMinFontSize);
  // The invalid byte becomes the replacement character, and the letters around it are kept.
  EXPECT_EQ(label->text16(), u"a\uFFFDb");
}

TEST_F(UIBindingsTest, ScriptsDriveInputFieldsAndDropdowns) {
  // The event system and its input module are created by the host before the script runs, because
  // later steps focus the field and type into it.
  engine::GameObject* system = engine().CreateGameObject("EventSystem");
  system->AddComponent<engine::EventSystem>();
  system->AddComponent<engine::StandaloneInputModule>();
  // The validation hook receives each character as a number and returns the one to insert;
  // returning 0 drops it. The options mix plain strings with an option object, to show that one
  // list may hold both.
  ASSERT_TRUE(Run(R"(
    local root = GameObject("Root")
    root:AddComponent("Canvas")
    local f = GameObject("Pin")
    f.transform:SetParent(root.transform, false)
    field = f:AddComponent("InputField")
    field.contentType = InputField.ContentType.Pin
    changes = {}
    field.onValueChanged:AddListener(function(t) changes[#changes + 1] = t end)
    field.onValidateInput = function(text, index, c)
      if c == string.byte("7") then return 0 end
      return c
    end
    local d = GameObject("Colours")
    d.transform:SetParent(root.transform, false)
    dropdown = d:AddComponent("Dropdown")
    local blue = Dropdown.OptionData()
    blue.text = "Blue"
    dropdown:AddOptions({"Red", "Green", blue})
    picked = {}
    dropdown.onValueChanged:AddListener(function(v) picked[#picked + 1] = v end)
  )"));
  ASSERT_TRUE(Run("field.text = '1234'; field:SetTextWithoutNotify('99')"));
  // Assigning text notifies the listener, while SetTextWithoutNotify changes it silently, so there
  // is one change although the field now holds 99.
  EXPECT_EQ(Eval("#changes .. ':' .. changes[1] .. ':' .. field.text"), "1:1234:99");
  EXPECT_EQ(Eval("field.inputType .. ':' .. field.characterValidation"), "2:1");  // a PIN: a password of digits
  // Typed characters pass the script's hook (which refuses sevens).
  ASSERT_TRUE(Run("field:ActivateInputField()"));
  EXPECT_EQ(Eval("field.isFocused"), "true");
  // Typed characters wait until a frame processes them.
  engine::Input::instance().Type("173");
  Frames(1);
  // The 1 and the 3 are added after the existing 99, and the hook drops the 7 between them.
  EXPECT_EQ(Eval("field.text"), "9913");
  // Assigning nil removes the hook, so the next 7 is accepted.
  ASSERT_TRUE(Run("field.onValidateInput = nil"));
  engine::Input::instance().Type("7");
  Frames(1);
  EXPECT_EQ(Eval("field.text"), "99137");

  // The option object comes third, counted from 1 as in Lua, while the dropdown's value counts
  // from 0.
  EXPECT_EQ(Eval("#dropdown.options .. ':' .. dropdown.options[3].text"), "3:Blue");
  ASSERT_TRUE(Run("dropdown.value = 2; dropdown.value = 9; dropdown:SetValueWithoutNotify(0)"));
  // Setting 2 notifies. Setting 9 is clamped to 2, the last of three options, which changes
  // nothing and so stays silent, and the final 0 is set without notice.
  EXPECT_EQ(Eval("#picked .. ':' .. picked[1] .. ':' .. dropdown.value"), "1:2:0");
  ASSERT_TRUE(Run("local list = Dropdown.OptionDataList(); list.options = {'A'}; dropdown.options = list.options"));
  // Assigning options replaces the earlier three and does not append to them.
  EXPECT_EQ(Eval("#dropdown.options .. dropdown.options[1].text"), "1A");

  // The message counts the options from 1, matching the script's own table.
  EXPECT_THAT(ErrorOf("dropdown:AddOptions({1})"), HasSubstr("option 1 is no text, sprite or Dropdown.OptionData"));
  // The member table above counts ten content types, so 10 is past the last of them.
  EXPECT_THAT(ErrorOf("field.contentType = 10"), HasSubstr("out of range"));
  // The mask character has to be a real one, so zero is refused.
  EXPECT_THAT(ErrorOf("field.asteriskChar = 0"), HasSubstr("UTF-16 code unit"));
}

}  // namespace
}  // namespace enginebindings
