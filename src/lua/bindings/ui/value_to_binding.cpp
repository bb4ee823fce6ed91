// The value animators: scripts start them and read their targets; the layered bar also resets,
// reports its layer changes and shows its layer indices.
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/engine/engine_event_handle.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_multi_image_value_to.h"
#include "ui/widgets/ui_value_to.h"

namespace qv {

namespace {

using QuorvanUI::UIImageValueTo;
using QuorvanUI::UIMultiImageValueTo;
using QuorvanUI::UIScrollbarValueTo;
using QuorvanUI::UITextValueTo;

// The adapters turn script arguments into ExecValueTo calls, and each animator's `reg` binds its
// own under that one script name. This one fits both the image and the scrollbar animator, whose
// ExecValueTo take the same five arguments. A function pointer carries no defaults, so any default
// ExecValueTo may declare doesn't reach scripts through it.
template <class T>
void ExecPercent(T& self, float beginPercent, float endPercent, float duration, Action endAction,
                 bool isUpdateByDelta) {
  self.ExecValueTo(beginPercent, endPercent, duration, endAction, isUpdateByDelta);
}
// Scripts may pass nil for the format: it arrives as an empty optional and goes on as an empty
// string, because ExecValueTo is given a text and not an optional. Mind the order: deltaTime
// stands between the format and endAction, unlike in the percent form.
void ExecText(UITextValueTo& self, float beginNum, float endNum, float duration, std::optional<std::string> format,
              float deltaTime, Action endAction, bool isUpdateByDelta) {
  self.ExecValueTo(beginNum, endNum, duration, format.value_or(""), deltaTime, endAction, isUpdateByDelta);
}
// Percent and layer index come in pairs, start before end. ExecValueTo(0.2, 1, 0.5, 3, 2, done,
// false) starts at 0.2 with value index 1 and ends at 0.5 with value index 3, over a duration of
// 2. Swapping a percent with an index would still compile, since int and float convert silently.
void ExecLayers(UIMultiImageValueTo& self, float beginPercent, int beginValueIndex, float endPercent, int endValueIndex,
                float duration, Action endAction, bool isUpdateByDelta) {
  self.ExecValueTo(beginPercent, beginValueIndex, endPercent, endValueIndex, duration, endAction, isUpdateByDelta);
}
// The handle refers to the event inside the animator and is made with the animator as its owner;
// the event itself isn't copied.
TypedEventHandle<> SingleEndEvent(UIMultiImageValueTo& self) {
  return HandleOf<TypedEventHandle<>>(self, self._singleEndEvent);
}

}  // namespace

void Lua_QuorvanUI_UIImageValueTo::reg(lua_State* L) {
  engine::LuaClass<UIImageValueTo>(L, "QuorvanUI.UIImageValueTo")
      .Base<engine::Behaviour>()
      .Method<&ExecPercent<UIImageValueTo>>("ExecValueTo")
      .Property<&UIImageValueTo::uiImage>("uiImage");
}

void Lua_QuorvanUI_UIScrollbarValueTo::reg(lua_State* L) {
  engine::LuaClass<UIScrollbarValueTo>(L, "QuorvanUI.UIScrollbarValueTo")
      .Base<engine::Behaviour>()
      .Method<&ExecPercent<UIScrollbarValueTo>>("ExecValueTo")
      .Property<&UIScrollbarValueTo::valueBar>("valueBar");
}

void Lua_QuorvanUI_UITextValueTo::reg(lua_State* L) {
  engine::LuaClass<UITextValueTo>(L, "QuorvanUI.UITextValueTo")
      .Base<engine::Behaviour>()
      .Method<&ExecText>("ExecValueTo")
      .Property<&UITextValueTo::valueText>("valueText");
}

void Lua_QuorvanUI_UIMultiImageValueTo::reg(lua_State* L) {
  // uiImage, uiLastImage, curColorIndex and the two counts have no setter, while curImageIndex and
  // curValueIndex can be written and go through their C++ setters. singleEndEvent is read-only
  // too: scripts work on the event through its handle and can't put another in its place.
  engine::LuaClass<UIMultiImageValueTo>(L, "QuorvanUI.UIMultiImageValueTo")
      .Base<engine::Behaviour>()
      .Method<&ExecLayers>("ExecValueTo")
      .Method<&UIMultiImageValueTo::Reset>("Reset")
      .Method<&UIMultiImageValueTo::SetSingleEndCallBack>("SetSingleEndCallBack")
      .Property<&UIMultiImageValueTo::uiImage>("uiImage")
      .Property<&UIMultiImageValueTo::uiLastImage>("uiLastImage")
      .Property<&UIMultiImageValueTo::curImageIndex, &UIMultiImageValueTo::set_curImageIndex>("curImageIndex")
      .Property<&UIMultiImageValueTo::curColorIndex>("curColorIndex")
      .Property<&UIMultiImageValueTo::curValueIndex, &UIMultiImageValueTo::set_curValueIndex>("curValueIndex")
      .Property<&UIMultiImageValueTo::imageCount>("imageCount")
      .Property<&UIMultiImageValueTo::colorCount>("colorCount")
      .Property<&SingleEndEvent>("singleEndEvent");
}

}  // namespace qv
