// The event data the relays hand to scripts: copies of the pointer event data (positions in
// screen pixels, the movement since the last event, the button) and of the base event data.
// Scripts make pointer event data of the current event system at the mouse's position, to call
// the press and drag handlers themselves.
#include "engine/luart/lua_class.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/input/input.h"
#include "lua/bindings/ui/ui_bindings.h"

namespace qv {

namespace {

using engine::BaseEventData;
using engine::PointerEventData;

PointerEventData NewPointerData() {
  PointerEventData data(engine::EventSystem::current());
  data.position = engine::Input::mousePosition();
  data.pressPosition = data.position;
  return data;
}
bool Used(const BaseEventData& d) { return d.used(); }
int Button(const PointerEventData& d) { return static_cast<int>(d.button); }

}  // namespace

void Lua_BaseEventData::reg(lua_State* L) {
  engine::LuaClass<BaseEventData>(L, "BaseEventData").Property<&Used>("used");
}

void Lua_PointerEventData::reg(lua_State* L) {
  engine::LuaClass<PointerEventData>(L, "PointerEventData")
      .Constructor<&NewPointerData>()
      .Field<&PointerEventData::position>("position")
      .Field<&PointerEventData::pressPosition>("pressPosition")
      .Field<&PointerEventData::delta>("delta")
      .Field<&PointerEventData::pointerId>("pointerId")
      .Field<&PointerEventData::clickCount>("clickCount")
      .Field<&PointerEventData::dragging>("dragging")
      .Property<&Button>("button");
}

}  // namespace qv
