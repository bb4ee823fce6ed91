// UIPressEvent: scripts set its gesture callbacks, read and write its settings, raise its typed
// events and listen to them, and may hand it presses and releases themselves.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_press_event.h"

namespace qv {

namespace {

// Lets a script add a listener that takes no arguments: the widget is given a new closure around
// the Action, not the Action itself. Registered below under the name AddUIEventListener.
void AddListener(UIPressEvent& self, UIEventType type, Action listener) {
  // An empty Action has to be dropped before it is wrapped: the closure around it would look like
  // a valid listener, and the empty Action would be called when the event is raised.
  if (!listener) return;
  // Captured by value because the parameter dies when this function returns, while the closure has
  // to work for as long as the widget keeps it.
  self.AddUIEventListener(type, [listener] { listener(); });
}

}  // namespace

// Of the methods, only AddUIEventListener goes through a function of this file; the others bind
// straight to the widget's members.
void Lua_UIPressEvent::reg(lua_State* L) {
  engine::LuaClass<UIPressEvent>(L, "UIPressEvent")
      .Base<engine::Behaviour>()
      .Method<&UIPressEvent::SetPressDownCallBack>("SetPressDownCallBack")
      .Method<&UIPressEvent::SetPressUpCallBack>("SetPressUpCallBack")
      .Method<&UIPressEvent::SetLongPressDownCallBack>("SetLongPressDownCallBack")
      .Method<&UIPressEvent::SetLongPressUpCallBack>("SetLongPressUpCallBack")
      .Method<&UIPressEvent::SetClickCallBack>("SetClickCallBack")
      .Method<&UIPressEvent::SetLongPressTriggerCallBack>("SetLongPressTriggerCallBack")
      .Method<&UIPressEvent::SetPressMoveCallBack>("SetPressMoveCallBack")
      .Method<&UIPressEvent::OnPointerDown>("OnPointerDown")
      .Method<&UIPressEvent::OnPointerUp>("OnPointerUp")
      .Method<&UIPressEvent::FireUIEvent>("FireUIEvent")
      .Method<&AddListener>("AddUIEventListener")
      .Property<&UIPressEvent::longPressTime, &UIPressEvent::set_longPressTime>("longPressTime")
      .Property<&UIPressEvent::longPressTriggerTime, &UIPressEvent::set_longPressTriggerTime>("longPressTriggerTime")
      .Property<&UIPressEvent::minPressMoveDistance, &UIPressEvent::set_minPressMoveDistance>("minPressMoveDistance")
      .Property<&UIPressEvent::isMoveHorizontal, &UIPressEvent::set_isMoveHorizontal>("isMoveHorizontal");
}

}  // namespace qv
