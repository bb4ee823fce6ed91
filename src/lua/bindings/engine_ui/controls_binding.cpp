// The controls and their events: Selectable, Button, Toggle, ToggleGroup, Slider, Scrollbar and
// ScrollRect, with Button.ButtonClickedEvent, Toggle.ToggleEvent, Slider.SliderEvent,
// Scrollbar.ScrollEvent and ScrollRect.ScrollRectEvent (engine events of no argument, a
// boolean, a number, a number and a Vector2). Enumerations arrive as integers: transitions
// None 0, ColorTint 1, SpriteSwap 2, Animation 3; directions LeftToRight 0, RightToLeft 1,
// BottomToTop 2, TopToBottom 3; toggle transitions None 0, Fade 1; movement types
// Unrestricted 0, Elastic 1, Clamped 2; scrollbar visibility Permanent 0, AutoHide 1,
// AutoHideAndExpandViewport 2.
#include "engine/luart/lua_class.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/controls/toggle_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/images/image.h"
#include "lua/bindings/engine/lua_object_list.h"
#include "lua/bindings/engine_ui/control_events.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"
#include "lua/bindings/engine_ui/enum_arguments.h"

namespace qv {

namespace {

using engine::Button;
using engine::Scrollbar;
using engine::ScrollRect;
using engine::Selectable;
using engine::Slider;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vector2;

// Each event gets an empty struct of its own so that it is a distinct C++ type and can be
// registered as its own script class. The names echo the engine's nested types, but
// Toggle::ToggleEvent is the engine's event while ToggleEvent here is the script's handle on it.
struct ClickEvent : TypedEventHandle<> {};
struct ToggleEvent : TypedEventHandle<bool> {};
struct SliderEvent : TypedEventHandle<float> {};
// Carries a float just as SliderEvent does; an alias in place of a struct would make the two one
// type, with a single class registration to share.
struct ScrollEvent : TypedEventHandle<float> {};
struct ScrollRectEvent : TypedEventHandle<Vector2> {};

// The engine is asked again on each read of the property, and the result is wrapped as a script
// list.
LuaObjectList<Selectable> AllSelectables() { return {Selectable::allSelectablesArray()}; }
LuaObjectList<Toggle> ActiveToggles(const ToggleGroup& g) { return {g.ActiveToggles()}; }
// Calling the method by name with just the toggle lets a default argument of the engine method
// apply; a bare member pointer would carry no defaults. SetAllTogglesOff is wrapped in the same
// way.
void NotifyToggleOn(ToggleGroup& g, Toggle* t) { g.NotifyToggleOn(t); }
void SetAllTogglesOff(ToggleGroup& g) { g.SetAllTogglesOff(); }
// elasticity, inertia, decelerationRate and scrollSensitivity are plain members of the scroll
// rect, so these pairs store values as given, without an engine setter.
float Elasticity(const ScrollRect& s) { return s.elasticity; }
void SetElasticity(ScrollRect& s, float v) { s.elasticity = v; }
bool Inertia(const ScrollRect& s) { return s.inertia; }
void SetInertia(ScrollRect& s, bool on) { s.inertia = on; }
float Deceleration(const ScrollRect& s) { return s.decelerationRate; }
void SetDeceleration(ScrollRect& s, float v) { s.decelerationRate = v; }
float Sensitivity(const ScrollRect& s) { return s.scrollSensitivity; }
void SetSensitivity(ScrollRect& s, float v) { s.scrollSensitivity = v; }
Toggle::ToggleTransition ToggleTransitionOf(const Toggle& t) { return t.toggleTransition; }
void SetToggleTransition(Toggle& t, Toggle::ToggleTransition v) {
  // toggleTransition is a member with no setter, so SetChecked does not fit and the check is made
  // here. Fade, 1, is the limit, and the check runs before the store, so a refused integer such as
  // 2 never reaches the toggle.
  t.toggleTransition = CheckedEnum(v, Toggle::ToggleTransition::Fade, "toggle transition");
}
// The method form of the direction property: it also passes on includeRectLayouts, which an
// assignment has no room for. Both paths have the same limit, TopToBottom, 3, and must be changed
// together if a direction is added.
void SetSliderDirection(Slider& s, Slider::Direction d, bool includeRectLayouts) {
  s.SetDirection(CheckedEnum(d, Slider::Direction::TopToBottom, "direction"), includeRectLayouts);
}
// Slider and Scrollbar have separate Direction types, so each needs its own wrapper even though
// the limits have the same name.
void SetScrollbarDirection(Scrollbar& s, Scrollbar::Direction d, bool includeRectLayouts) {
  s.SetDirection(CheckedEnum(d, Scrollbar::Direction::TopToBottom, "direction"), includeRectLayouts);
}
void Rebuild(ScrollRect& s, engine::CanvasUpdate phase) {
  // The limit is LatePreRender, 4, and not MaxUpdateValue, because 5 marks the end of the passes
  // and is not a pass to rebuild in.
  s.Rebuild(CheckedEnum(phase, engine::CanvasUpdate::LatePreRender, "canvas update"));
}

}  // namespace

// Button, Toggle, Slider and Scrollbar name this class as their base, so the members bound here
// serve them too. transition is limited to Animation, 3; the other assignable properties hand
// their value to the engine's setter without an enumeration check. The two static properties are
// read-only.
void Lua_Selectable::reg(lua_State* L) {
  using T = Selectable;
  engine::LuaClass<T>(L, "Selectable")
      .Base<engine::UIBehaviour>()
      .StaticProperty<&AllSelectables>("allSelectablesArray")
      .StaticProperty<&T::allSelectableCount>("allSelectableCount")
      .Method<&T::IsInteractable>("IsInteractable")
      .Method<&T::Select>("Select")
      .Property<&T::transition, &SetChecked<T, T::Transition, &T::set_transition, T::Transition::Animation>>(
          "transition")
      .Property<&T::colors, &T::set_colors>("colors")
      .Property<&T::spriteState, &T::set_spriteState>("spriteState")
      .Property<&T::animationTriggers, &T::set_animationTriggers>("animationTriggers")
      .Property<&T::targetGraphic, &T::set_targetGraphic>("targetGraphic")
      .Property<&T::image, &T::set_image>("image")
      .Property<&T::interactable, &T::set_interactable>("interactable");
}

void Lua_Button::reg(lua_State* L) {
  // onClick has a getter alone: EventOf takes the event from the button and wraps it in a handle
  // tied to that button. Scripts work on the event through the handle and cannot assign another
  // one in its place.
  engine::LuaClass<Button>(L, "Button")
      .Base<Selectable>()
      .Property<&EventOf<ClickEvent, Button, Button::ButtonClickedEvent, &Button::onClick>>("onClick");
}

// An engine event without arguments: EngineEvent's members.
void Lua_Button_ButtonClickedEvent::reg(lua_State* L) {
  // RegisterControlEvent is not used here because there is no argument to type: the members come
  // from the base handle.
  engine::LuaClass<ClickEvent>(L, "Button.ButtonClickedEvent").Base<TypedEventHandle<>>();
}

// A script has two ways to change the state: assigning isOn, which runs set_isOn, and
// SetIsOnWithoutNotify, which is a separate engine method. onValueChanged is read-only and gives a
// ToggleEvent handle.
void Lua_Toggle::reg(lua_State* L) {
  engine::LuaClass<Toggle>(L, "Toggle")
      .Base<Selectable>()
      .Method<&Toggle::SetIsOnWithoutNotify>("SetIsOnWithoutNotify")
      .Property<&Toggle::isOn, &Toggle::set_isOn>("isOn")
      .Property<&ToggleTransitionOf, &SetToggleTransition>("toggleTransition")
      .Property<&Toggle::graphic, &Toggle::set_graphic>("graphic")
      .Property<&Toggle::group, &Toggle::set_group>("group")
      .Property<&EventOf<ToggleEvent, Toggle, Toggle::ToggleEvent, &Toggle::onValueChanged>>("onValueChanged");
}

// The argument type is stated twice, here and in the base of the ToggleEvent struct, and the two
// must agree because AddListener, RemoveListener and Invoke are instantiated from this one.
void Lua_Toggle_ToggleEvent::reg(lua_State* L) { RegisterControlEvent<ToggleEvent, bool>(L, "Toggle.ToggleEvent"); }

// NotifyToggleOn, ActiveToggles and SetAllTogglesOff go through the wrappers above; the remaining
// members are the engine's own. Toggle's group property is the other side of this link.
void Lua_ToggleGroup::reg(lua_State* L) {
  engine::LuaClass<ToggleGroup>(L, "ToggleGroup")
      .Base<engine::UIBehaviour>()
      .Method<&NotifyToggleOn>("NotifyToggleOn")
      .Method<&ToggleGroup::RegisterToggle>("RegisterToggle")
      .Method<&ToggleGroup::UnregisterToggle>("UnregisterToggle")
      .Method<&ToggleGroup::EnsureValidState>("EnsureValidState")
      .Method<&ToggleGroup::AnyTogglesOn>("AnyTogglesOn")
      .Method<&ActiveToggles>("ActiveToggles")
      .Method<&ToggleGroup::GetFirstActiveToggle>("GetFirstActiveToggle")
      .Method<&SetAllTogglesOff>("SetAllTogglesOff")
      .Property<&ToggleGroup::allowSwitchOff, &ToggleGroup::set_allowSwitchOff>("allowSwitchOff");
}

// direction can be assigned as a property or set through SetDirection with the layout flag.
// minValue, maxValue, wholeNumbers, value and normalizedValue each go to their own engine setter,
// so no rule between them is applied in this binding.
void Lua_Slider::reg(lua_State* L) {
  using T = Slider;
  engine::LuaClass<T>(L, "Slider")
      .Base<Selectable>()
      .Method<&T::SetValueWithoutNotify>("SetValueWithoutNotify")
      .Method<&SetSliderDirection>("SetDirection")
      .Property<&T::fillRect, &T::set_fillRect>("fillRect")
      .Property<&T::handleRect, &T::set_handleRect>("handleRect")
      .Property<&T::direction, &SetChecked<T, T::Direction, &T::set_direction, T::Direction::TopToBottom>>("direction")
      .Property<&T::minValue, &T::set_minValue>("minValue")
      .Property<&T::maxValue, &T::set_maxValue>("maxValue")
      .Property<&T::wholeNumbers, &T::set_wholeNumbers>("wholeNumbers")
      .Property<&T::value, &T::set_value>("value")
      .Property<&T::normalizedValue, &T::set_normalizedValue>("normalizedValue")
      .Property<&EventOf<SliderEvent, T, T::SliderEvent, &T::onValueChanged>>("onValueChanged");
}

void Lua_Slider_SliderEvent::reg(lua_State* L) { RegisterControlEvent<SliderEvent, float>(L, "Slider.SliderEvent"); }

// Has the same two routes to direction as Slider, but checked against Scrollbar's own enumeration.
// size and numberOfSteps are passed to the engine's setters as they arrive.
void Lua_Scrollbar::reg(lua_State* L) {
  using T = Scrollbar;
  engine::LuaClass<T>(L, "Scrollbar")
      .Base<Selectable>()
      .Method<&T::SetValueWithoutNotify>("SetValueWithoutNotify")
      .Method<&SetScrollbarDirection>("SetDirection")
      .Property<&T::handleRect, &T::set_handleRect>("handleRect")
      .Property<&T::direction, &SetChecked<T, T::Direction, &T::set_direction, T::Direction::TopToBottom>>("direction")
      .Property<&T::value, &T::set_value>("value")
      .Property<&T::size, &T::set_size>("size")
      .Property<&T::numberOfSteps, &T::set_numberOfSteps>("numberOfSteps")
      .Property<&EventOf<ScrollEvent, T, T::ScrollEvent, &T::onValueChanged>>("onValueChanged");
}

void Lua_Scrollbar_ScrollEvent::reg(lua_State* L) {
  // The float must match the ScrollEvent struct; the handle type, not the argument, is what keeps
  // this class apart from Slider.SliderEvent.
  RegisterControlEvent<ScrollEvent, float>(L, "Scrollbar.ScrollEvent");
}

// Three properties take enumerations and each has its limit: movementType stops at Clamped, 2, and
// both scrollbar visibilities at AutoHideAndExpandViewport, 2. Elasticity, inertia, deceleration
// and sensitivity use the member wrappers, the rest the engine's accessors. viewRect and
// onValueChanged have no setter.
void Lua_ScrollRect::reg(lua_State* L) {
  using T = ScrollRect;
  using Visibility = T::ScrollbarVisibility;
  engine::LuaClass<T>(L, "ScrollRect")
      .Base<engine::UIBehaviour>()
      .Method<&T::StopMovement>("StopMovement")
      .Method<&Rebuild>("Rebuild")
      .Property<&T::content, &T::set_content>("content")
      .Property<&T::viewport, &T::set_viewport>("viewport")
      .Property<&T::horizontal, &T::set_horizontal>("horizontal")
      .Property<&T::vertical, &T::set_vertical>("vertical")
      .Property<&T::movementType, &SetChecked<T, T::MovementType, &T::set_movementType, T::MovementType::Clamped>>(
          "movementType")
      .Property<&Elasticity, &SetElasticity>("elasticity")
      .Property<&Inertia, &SetInertia>("inertia")
      .Property<&Deceleration, &SetDeceleration>("decelerationRate")
      .Property<&Sensitivity, &SetSensitivity>("scrollSensitivity")
      .Property<&T::horizontalScrollbar, &T::set_horizontalScrollbar>("horizontalScrollbar")
      .Property<&T::verticalScrollbar, &T::set_verticalScrollbar>("verticalScrollbar")
      .Property<&T::horizontalScrollbarVisibility, &SetChecked<T, Visibility, &T::set_horizontalScrollbarVisibility,
                                                               Visibility::AutoHideAndExpandViewport>>(
          "horizontalScrollbarVisibility")
      .Property<&T::verticalScrollbarVisibility,
                &SetChecked<T, Visibility, &T::set_verticalScrollbarVisibility, Visibility::AutoHideAndExpandViewport>>(
          "verticalScrollbarVisibility")
      .Property<&T::horizontalScrollbarSpacing, &T::set_horizontalScrollbarSpacing>("horizontalScrollbarSpacing")
      .Property<&T::verticalScrollbarSpacing, &T::set_verticalScrollbarSpacing>("verticalScrollbarSpacing")
      .Property<&T::velocity, &T::set_velocity>("velocity")
      .Property<&T::normalizedPosition, &T::set_normalizedPosition>("normalizedPosition")
      .Property<&T::horizontalNormalizedPosition, &T::set_horizontalNormalizedPosition>("horizontalNormalizedPosition")
      .Property<&T::verticalNormalizedPosition, &T::set_verticalNormalizedPosition>("verticalNormalizedPosition")
      .Property<&T::viewRect>("viewRect")
      .Property<&EventOf<ScrollRectEvent, T, T::ScrollRectEvent, &T::onValueChanged>>("onValueChanged");
}

void Lua_ScrollRect_ScrollRectEvent::reg(lua_State* L) {
  // Listeners get one Vector2, not two numbers, matching the base of the ScrollRectEvent struct.
  RegisterControlEvent<ScrollRectEvent, Vector2>(L, "ScrollRect.ScrollRectEvent");
}

}  // namespace qv
