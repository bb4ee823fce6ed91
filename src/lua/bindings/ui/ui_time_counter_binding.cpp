// QuorvanUI.UITimeCounter: the countdown's start, colour and remaining time, its pattern and
// flags, and its completed event (an engine event without arguments; assigning nil removes the
// scripts' listeners, assigning its own event keeps it).
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/engine/engine_event_handle.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_time_counter.h"

namespace qv {

namespace {

using QuorvanUI::UITimeCounter;

TypedEventHandle<> Completed(UITimeCounter& c) { return HandleOf<TypedEventHandle<>>(c, c.onCompleted()); }
void SetCompleted(UITimeCounter& c, std::optional<TypedEventHandle<>> event) {
  if (!event) {
    c.onCompleted().RemoveAllListeners();
  } else if (event->event != &c.onCompleted()) {
    throw engine::LuaScriptError("onCompleted takes nil or the counter's own event");
  }
}

}  // namespace

void Lua_QuorvanUI_UITimeCounter::reg(lua_State* L) {
  engine::LuaClass<UITimeCounter>(L, "QuorvanUI.UITimeCounter")
      .Base<engine::Behaviour>()
      .Method<&UITimeCounter::SetTimeColor>("SetTimeColor")
      .Method<&UITimeCounter::Begin>("Begin")
      .Method<&UITimeCounter::GetRemainSeconds>("GetRemainSeconds")
      .Property<&UITimeCounter::totalTime, &UITimeCounter::set_totalTime>("totalTime")
      .Property<&UITimeCounter::currentTime>("currentTime")
      .Property<&UITimeCounter::targetTime>("targetTime")
      .Property<&UITimeCounter::timeColor>("timeColor")
      .Property<&UITimeCounter::autoBegin, &UITimeCounter::set_autoBegin>("autoBegin")
      .Property<&UITimeCounter::enableTimeColor, &UITimeCounter::set_enableTimeColor>("enableTimeColor")
      .Property<&UITimeCounter::baseString, &UITimeCounter::set_baseString>("baseString")
      .Property<&Completed, &SetCompleted>("onCompleted");
}

}  // namespace qv
