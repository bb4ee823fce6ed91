// The pointer and drag relays for scripts: UIDragEvent and UIDragTouch (callbacks per drag
// phase), EventTriggerUtil (listeners on an object's event trigger; an entry reaches scripts
// as a handle naming its trigger and place) and ButtonClickListener (click callback with a data
// value). A relay made by its constructor sits on a new object named after its class. A script
// function matches both forms of a drag setter; the data-taking form comes first, so scripts
// always get the data (a function that takes none ignores it).
#include <optional>
#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/lua_widget_values.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/button_click_listener.h"
#include "ui/widgets/event_trigger_util.h"
#include "ui/widgets/ui_drag_event.h"
#include "ui/widgets/ui_drag_touch.h"

namespace qv {

namespace {

using Assets::UComponent::Component::UI::Button::ButtonClickListener;
using engine::EventTrigger;
using engine::EventTriggerType;
using engine::GameObject;
using QuorvanUI::UIDragTouch;

UIDragEvent* NewDragEvent() { return GameObject::Create("UIDragEvent")->AddComponent<UIDragEvent>(); }
ButtonClickListener* NewClickListener() {
  return GameObject::Create("ButtonClickListener")->AddComponent<ButtonClickListener>();
}

template <void (UIDragEvent::*Plain)(Action), void (UIDragEvent::*WithData)(PointerEventCallback)>
struct DragSetter {
  static void Plain_(UIDragEvent& self, Action callback) { (self.*Plain)(std::move(callback)); }
  static void Data_(UIDragEvent& self, PointerEventCallback callback) { (self.*WithData)(std::move(callback)); }
};
using SetDrag = DragSetter<&UIDragEvent::SetDragEvent, &UIDragEvent::SetDragEvent>;
using SetBegin = DragSetter<&UIDragEvent::SetBeginDragEvent, &UIDragEvent::SetBeginDragEvent>;
using SetEnd = DragSetter<&UIDragEvent::SetEndDragEvent, &UIDragEvent::SetEndDragEvent>;

// An entry of an object's event trigger, by its place in the trigger's list.
struct TriggerEntryHandle {
  engine::Ref<EventTrigger> trigger;
  size_t index = 0;
};

std::optional<TriggerEntryHandle> HandleOf(GameObject* obj, const EventTrigger::Entry* entry) {
  EventTrigger* trigger = entry != nullptr ? obj->GetComponent<EventTrigger>() : nullptr;
  if (trigger == nullptr) return std::nullopt;
  for (size_t i = 0; i < trigger->triggers().size(); ++i)
    if (trigger->triggers()[i].get() == entry) return TriggerEntryHandle{trigger, i};
  return std::nullopt;
}
std::optional<TriggerEntryHandle> EnsureEntry(GameObject* obj, EventTriggerType type) {
  return HandleOf(obj, EventTriggerUtil::EnsureEntry(obj, type));
}
std::optional<TriggerEntryHandle> GetEntry(GameObject* obj, EventTriggerType type) {
  return HandleOf(obj, EventTriggerUtil::GetEntry(obj, type));
}
// -1 once the trigger is gone.
int EntryEventId(const TriggerEntryHandle& h) {
  EventTrigger* trigger = h.trigger.get();
  if (trigger == nullptr || h.index >= trigger->triggers().size()) return -1;
  return static_cast<int>(trigger->triggers()[h.index]->eventID);
}

const std::any& GetData(ButtonClickListener& self) { return self.data; }
void SetData(ButtonClickListener& self, std::any value) { self.data = std::move(value); }

}  // namespace

void Lua_UIDragEvent::reg(lua_State* L) {
  engine::LuaClass<UIDragEvent>(L, "UIDragEvent")
      .Base<UIDragBehaviour>()
      .Constructor<&NewDragEvent>()
      .Method<&SetDrag::Data_, &SetDrag::Plain_>("SetDragEvent")
      .Method<&SetBegin::Data_, &SetBegin::Plain_>("SetBeginDragEvent")
      .Method<&SetEnd::Data_, &SetEnd::Plain_>("SetEndDragEvent")
      .Method<&UIDragEvent::OnBeginDrag>("OnBeginDrag")
      .Method<&UIDragEvent::OnDrag>("OnDrag")
      .Method<&UIDragEvent::OnEndDrag>("OnEndDrag")
      .Field<&UIDragEvent::isTouchAble>("isTouchAble");
}

void Lua_QuorvanUI_UIDragTouch::reg(lua_State* L) {
  engine::LuaClass<UIDragTouch>(L, "QuorvanUI.UIDragTouch")
      .Base<engine::Behaviour>()
      .Method<&UIDragTouch::SetDragEvent>("SetDragEvent")
      .Method<&UIDragTouch::SetBeginDragEvent>("SetBeginDragEvent")
      .Method<&UIDragTouch::SetEndDragEvent>("SetEndDragEvent")
      .Method<&UIDragTouch::OnDrag>("OnDrag")
      .Method<&UIDragTouch::OnBeginDrag>("OnBeginDrag")
      .Method<&UIDragTouch::OnEndDrag>("OnEndDrag")
      .Field<&UIDragTouch::isTouchAble>("isTouchAble");
}

void Lua_EventTriggerUtil::reg(lua_State* L) {
  engine::LuaClass<EventTriggerUtil>(L, "EventTriggerUtil")
      .Static<&EnsureEntry>("EnsureEntry")
      .Static<&GetEntry>("GetEntry")
      .Static<&EventTriggerUtil::Add>("Add")
      .Static<&EventTriggerUtil::Remove>("Remove");
}

void Lua_EventTriggerUtil_Entry::reg(lua_State* L) {
  engine::LuaClass<TriggerEntryHandle>(L, "EventTriggerUtil.Entry").Property<&EntryEventId>("eventID");
}

void Lua_Assets_UComponent_Component_UI_Button_ButtonClickListener::reg(lua_State* L) {
  engine::LuaClass<ButtonClickListener>(L, "Assets.UComponent.Component.UI.Button.ButtonClickListener")
      .Base<engine::UIBehaviour>()
      .Constructor<&NewClickListener>()
      .Property<nullptr, &LuaCallbackSetter<&ButtonClickListener::onClick>>("onClick")
      .Property<&GetData, &SetData>("data");
}

}  // namespace qv
