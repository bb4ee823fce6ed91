// ExecuteEvents: scripts send an event of a role to an object (or up its hierarchy), find the
// object that handles a role, or ask whether one does. Roles are integers, named like the
// executor's functors and numbered like the event trigger's types (pointerEnterHandler 0 ...
// cancelHandler 16). The event data is new for each call, of the current event system, with
// the pointer at the mouse's position.
#include <memory>

#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/execute_events.h"
#include "engine/ui/input/input.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

namespace {

using engine::BaseEventData;
using engine::ExecuteEvents;
using engine::GameObject;

// The four operations of one role.
struct Role {
  // Becomes the name of the script constant whose value is the row's index in kRoles.
  const char* name;
  // Plain function pointers are enough because the lambdas in RoleOf capture nothing.
  bool (*execute)(GameObject*, BaseEventData&);
  GameObject* (*hierarchy)(GameObject*, BaseEventData&);
  GameObject* (*handler)(GameObject*);
  bool (*can)(GameObject*);
  // Tells DataFor which event data class to build. The functions above take only a BaseEventData&,
  // so the compiler cannot check that a row's kind suits its handler.
  enum Data { kPointer, kBase, kAxis } data;
};

// F is a template argument and not a parameter, so the lambdas can use it without a capture and
// still convert to function pointers. Sending goes by the functor F, while the two queries go by
// the handler interface H, so a row must pair the two correctly.
template <class H, const engine::EventFunction<H>* F>
constexpr Role RoleOf(const char* name, Role::Data data) {
  return {name,
          [](GameObject* go, BaseEventData& d) { return ExecuteEvents::Execute(go, d, *F); },
          [](GameObject* go, BaseEventData& d) { return ExecuteEvents::ExecuteHierarchy(go, d, *F); },
          [](GameObject* go) { return ExecuteEvents::GetEventHandler<H>(go); },
          [](GameObject* go) { return ExecuteEvents::CanHandleEvent<H>(go); },
          data};
}

// The position in this table is the role number scripts pass, so inserting or moving a row
// renumbers the roles after it. For example, moveHandler is row 11 and the one role with axis
// data.
const Role kRoles[] = {
    RoleOf<engine::IPointerEnterHandler, &ExecuteEvents::pointerEnterHandler>("pointerEnterHandler", Role::kPointer),
    RoleOf<engine::IPointerExitHandler, &ExecuteEvents::pointerExitHandler>("pointerExitHandler", Role::kPointer),
    RoleOf<engine::IPointerDownHandler, &ExecuteEvents::pointerDownHandler>("pointerDownHandler", Role::kPointer),
    RoleOf<engine::IPointerUpHandler, &ExecuteEvents::pointerUpHandler>("pointerUpHandler", Role::kPointer),
    RoleOf<engine::IPointerClickHandler, &ExecuteEvents::pointerClickHandler>("pointerClickHandler", Role::kPointer),
    RoleOf<engine::IDragHandler, &ExecuteEvents::dragHandler>("dragHandler", Role::kPointer),
    RoleOf<engine::IDropHandler, &ExecuteEvents::dropHandler>("dropHandler", Role::kPointer),
    RoleOf<engine::IScrollHandler, &ExecuteEvents::scrollHandler>("scrollHandler", Role::kPointer),
    RoleOf<engine::IUpdateSelectedHandler, &ExecuteEvents::updateSelectedHandler>("updateSelectedHandler", Role::kBase),
    RoleOf<engine::ISelectHandler, &ExecuteEvents::selectHandler>("selectHandler", Role::kBase),
    RoleOf<engine::IDeselectHandler, &ExecuteEvents::deselectHandler>("deselectHandler", Role::kBase),
    RoleOf<engine::IMoveHandler, &ExecuteEvents::moveHandler>("moveHandler", Role::kAxis),
    RoleOf<engine::IInitializePotentialDragHandler, &ExecuteEvents::initializePotentialDrag>("initializePotentialDrag",
                                                                                             Role::kPointer),
    RoleOf<engine::IBeginDragHandler, &ExecuteEvents::beginDragHandler>("beginDragHandler", Role::kPointer),
    RoleOf<engine::IEndDragHandler, &ExecuteEvents::endDragHandler>("endDragHandler", Role::kPointer),
    RoleOf<engine::ISubmitHandler, &ExecuteEvents::submitHandler>("submitHandler", Role::kBase),
    RoleOf<engine::ICancelHandler, &ExecuteEvents::cancelHandler>("cancelHandler", Role::kBase),
};
// Counted from the table, 17 now, so a new row at the end extends both the range check and the
// registered constants.
constexpr int kRoleCount = static_cast<int>(sizeof kRoles / sizeof kRoles[0]);

// Each of the four script functions looks its role up here, so -1 or 17 raises a script error
// before the table is read.
const Role& RoleNumbered(int role) {
  if (role < 0 || role >= kRoleCount)
    throw engine::LuaScriptError("event role " + std::to_string(role) + " is out of range");
  return kRoles[role];
}

// Returns data owned by the caller and built anew, so nothing a handler writes into it carries
// over to the next call.
std::unique_ptr<BaseEventData> DataFor(const Role& role) {
  engine::EventSystem* system = engine::EventSystem::current();
  // Only the event system is passed; the move direction stays as the constructor leaves it.
  if (role.data == Role::kAxis) return std::make_unique<engine::AxisEventData>(system);
  if (role.data == Role::kBase) return std::make_unique<BaseEventData>(system);
  auto pointer = std::make_unique<engine::PointerEventData>(system);
  pointer->position = engine::Input::mousePosition();
  // Press and current position are equal, so a handler that measures the distance between them
  // gets 0.
  pointer->pressPosition = pointer->position;
  return pointer;
}

bool Execute(GameObject* target, int role) {
  const Role& r = RoleNumbered(role);
  // The data is a temporary that lives until the end of this statement, which covers the whole
  // call. A handler must not keep a reference to it afterwards.
  return r.execute(target, *DataFor(r));
}
GameObject* ExecuteHierarchy(GameObject* root, int role) {
  const Role& r = RoleNumbered(role);
  // One data object serves the whole walk up the hierarchy, so a handler further up would see what
  // an earlier one changed in it.
  return r.hierarchy(root, *DataFor(r));
}
// A query only: like CanHandleEvent, it builds no event data and does not read the current event
// system.
GameObject* GetEventHandler(GameObject* root, int role) { return RoleNumbered(role).handler(root); }
bool CanHandleEvent(GameObject* go, int role) { return RoleNumbered(role).can(go); }

}  // namespace

void Lua_ExecuteEvents::reg(lua_State* L) {
  engine::LuaClass<ExecuteEvents> cls(L, "ExecuteEvents");
  cls.Static<&Execute>("Execute")
      .Static<&ExecuteHierarchy>("ExecuteHierarchy")
      .Static<&GetEventHandler>("GetEventHandler")
      .Static<&CanHandleEvent>("CanHandleEvent");
  // The index serves as the constant's value, so names and lookup cannot drift apart:
  // submitHandler is 15 and RoleNumbered(15) returns its row.
  for (int i = 0; i < kRoleCount; ++i) cls.Constant(kRoles[i].name, i);
}

}  // namespace qv
