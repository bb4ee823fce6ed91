/*
 * Registers the designer components with the engine's type registry, under the names stored
 * documents use, and supplies JSON readers for members that hold persisted calls. Each reader
 * appends its entries at once and passes ReadFunctionGroup a finder, which is used immediately and
 * again when references are resolved. RegisterDesignerTypes has to run before documents naming
 * these types are read or persisted calls on them are fired, since both look types up in the
 * registry.
 */
#include "designer/register_types.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "designer/actor.h"
#include "designer/bounded_property.h"
#include "designer/designer_events.h"
#include "designer/lottery_draw.h"
#include "designer/move_excuter.h"
#include "designer/slider_limit.h"
#include "designer/type_internal_util.h"
#include "designer/u_expedition_map_controller.h"
#include "designer/ur_map_template.h"
#include "engine/core/reflection.h"

namespace qv {

namespace {

using UDesign::Actor;
using UDesign::EventFirer;
using UDesign::FunctionGroupPersistent;

// {"_eventList": [{"_eventName": "<name>", "_persistentCalls": [<calls>]}]}
void ReadEvents(EventFirer& firer, const nlohmann::json& doc, engine::RefResolver& refs) {
  // The finder below holds this reference rather than the raw pointer, so it can answer null if
  // the component is gone when references resolve.
  engine::Ref<EventFirer> owner(&firer);
  const nlohmann::json& list = doc.at("_eventList");
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list.at(i);
    // The finder uses `i` as the position of this entry, which holds only if the event list was
    // empty when reading began.
    firer.events()._eventList.emplace_back(entry.at("_eventName").get<std::string>());
    if (!entry.contains("_persistentCalls")) continue;
    // The finder captures an index, not a pointer: appending the next entry may reallocate the
    // vector and move this one. The bounds check covers a list that was shortened in the meantime.
    UDesign::ReadFunctionGroup(entry.at("_persistentCalls"), refs, [owner, i]() -> FunctionGroupPersistent* {
      EventFirer* f = owner.get();
      return f != nullptr && i < f->events()._eventList.size() ? &f->events()._eventList[i].persistentCalls() : nullptr;
    });
  }
}

Actor::ActionType ActionTypeOf(int v) {
  // Checked before the cast, because a cast alone would accept a number that matches no
  // enumerator.
  if (v != 0 && v != 1) throw std::invalid_argument("action type " + std::to_string(v));
  return static_cast<Actor::ActionType>(v);
}
Actor::ActionEventType EventTypeOf(int v) {
  if (v != 0 && v != 1) throw std::invalid_argument("action event type " + std::to_string(v));
  return static_cast<Actor::ActionEventType>(v);
}

// [{"_actionID": "<id>", "_type": 0 | 1, "_persistentCalls": [<calls>],
//   "_events": [{"_eventType": 0 | 1, "_persistentCalls": [<calls>]}]}]
void ReadActions(Actor& actor, const nlohmann::json& doc, engine::RefResolver& refs) {
  // Nests the scheme of ReadEvents one level deeper: an action has calls of its own and a list of
  // events, each with further calls.
  engine::Ref<Actor> owner(&actor);
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& a = doc.at(i);
    // This reference stays valid for one pass of the loop only, as the next emplace_back may move
    // the entries; the finders therefore go through `action` instead.
    Actor::ActionEntry& entry =
        actor._actions.emplace_back(a.at("_actionID").get<std::string>(), ActionTypeOf(a.value("_type", 0)));
    // Finds the action anew by owner and index. It is copied into the finders for the action's own
    // calls and for its events' calls, so both get the same checks.
    auto action = [owner, i]() -> Actor::ActionEntry* {
      Actor* self = owner.get();
      return self != nullptr && i < self->_actions.size() ? &self->_actions[i] : nullptr;
    };
    if (a.contains("_persistentCalls")) {
      UDesign::ReadFunctionGroup(a.at("_persistentCalls"), refs, [action]() -> FunctionGroupPersistent* {
        Actor::ActionEntry* e = action();
        return e != nullptr ? &e->persistentCalls() : nullptr;
      });
    }
    const nlohmann::json events = a.value("_events", nlohmann::json::array());
    for (size_t k = 0; k < events.size(); ++k) {
      // The event is appended even when it has no calls, which keeps `k` equal to its position in
      // `_events`.
      entry._events.emplace_back(EventTypeOf(events.at(k).value("_eventType", 0)));
      if (!events.at(k).contains("_persistentCalls")) continue;
      UDesign::ReadFunctionGroup(events.at(k).at("_persistentCalls"), refs, [action, k]() -> FunctionGroupPersistent* {
        Actor::ActionEntry* e = action();
        return e != nullptr && k < e->_events.size() ? &e->_events[k].persistentCalls() : nullptr;
      });
    }
  }
}

// A field declared by a base class, named as a member of the registered type D.
template <class D, class F, class B>
F D::*OfDerived(F B::*member) {
  // A pointer to an inherited member has the type of the declaring class, even when written
  // through PropertyFloat. Template deduction does not convert it to the derived class, but this
  // return does, with D named by the caller.
  return member;
}

// {"_entrys": [{"_enumName": "ExceedMax" | "ExceedMin" | "Normal", "_evt": [<calls>]}]}
void ReadLimitEvents(UDesign::SliderLimit& limit, const nlohmann::json& doc, engine::RefResolver& refs) {
  engine::Ref<UDesign::SliderLimit> owner(&limit);
  const nlohmann::json& entries = doc.at("_entrys");
  for (size_t i = 0; i < entries.size(); ++i) {
    // `_events` must already exist here. The name is stored as read, without a check against the
    // enumerators listed above.
    limit._events->_entrys.emplace_back(entries.at(i).at("_enumName").get<std::string>());
    if (!entries.at(i).contains("_evt")) continue;
    UDesign::ReadFunctionGroup(entries.at(i).at("_evt"), refs, [owner, i]() -> FunctionGroupPersistent* {
      UDesign::SliderLimit* l = owner.get();
      // The table is held by pointer, so the finder also checks that it still exists before
      // indexing it.
      return l != nullptr && l->_events && i < l->_events->_entrys.size() ? &l->_events->_entrys[i].evt() : nullptr;
    });
  }
}

}  // namespace

// The strings are part of the stored data format: renaming one breaks documents that use it. A
// type name is also what a reference gives as its "component", and a method name is what a call
// gives as "_funcName".
void RegisterDesignerTypes() {
  using engine::TypeRegistry;
  using UDesign::TypeInternalUtil;
  // The events need a Custom reader because their calls contain references, which a reader can
  // pass on to the resolver.
  TypeRegistry::Register<EventFirer>("UDesign.EventFirer")
      .Custom("_events", &ReadEvents)
      .Method("Fire", &EventFirer::Fire);
  TypeRegistry::Register<Actor>("UDesign.Actor").Custom("_actions", &ReadActions).Method("Act", &Actor::Act);
  // Registers a field but no method, so persisted calls have nothing here to run on a mover.
  TypeRegistry::Register<MoveExcuter>("MoveExcuter").Field("MoveTime", &MoveExcuter::MoveTime);
  TypeRegistry::Register<URMapTemplate>("URMapTemplate");
  // The tuning values and the panel list can come from a document. Panels given there make Start
  // skip collecting the children.
  TypeRegistry::Register<LotteryDraw>("LotteryDraw")
      .Field("lightPnls", &LotteryDraw::lightPnls)
      .Field("upTimes", &LotteryDraw::upTimes)
      .Field("downTimes", &LotteryDraw::downTimes)
      .Field("initDelay", &LotteryDraw::initDelay)
      .Field("upDelay", &LotteryDraw::upDelay)
      .Field("downDelay", &LotteryDraw::downDelay)
      .Field("minDelay", &LotteryDraw::minDelay)
      .Field("maxDelay", &LotteryDraw::maxDelay)
      .Method("OneTry", &LotteryDraw::OneTry)
      .Method("TenTry", &LotteryDraw::TenTry)
      .Method("RefreshPnl", &LotteryDraw::RefreshPnl);
  TypeRegistry::Register<UDesign::PropertyInt>("UDesign.PropertyInt")
      .Field("_targetText", &UDesign::PropertyInt::_targetText)
      .Event("_onValueChanged", &UDesign::PropertyInt::onValueChanged)
      .Field("_value", &UDesign::PropertyInt::_value)
      .Field("_enableMin", &UDesign::PropertyInt::_enableMin)
      .Field("_min", &UDesign::PropertyInt::_min)
      .Field("_enableMax", &UDesign::PropertyInt::_enableMax)
      .Field("_max", &UDesign::PropertyInt::_max)
      .Method("AddValue", &UDesign::PropertyInt::AddValue)
      .Method("set_value", &UDesign::PropertyInt::set_value);
  // Fields wrapped in OfDerived are declared by a base class; the unwrapped ones belong to
  // PropertyFloat itself.
  TypeRegistry::Register<UDesign::PropertyFloat>("UDesign.PropertyFloat")
      .Field("_targetText", OfDerived<UDesign::PropertyFloat>(&UDesign::PropertyFloat::_targetText))
      .Field("_format", &UDesign::PropertyFloat::_format)
      .Event("_onValueChanged", &UDesign::PropertyFloat::onValueChanged)
      .Field("_value", OfDerived<UDesign::PropertyFloat>(&UDesign::PropertyFloat::_value))
      .Field("_enableMin", OfDerived<UDesign::PropertyFloat>(&UDesign::PropertyFloat::_enableMin))
      .Field("_min", OfDerived<UDesign::PropertyFloat>(&UDesign::PropertyFloat::_min))
      .Field("_enableMax", OfDerived<UDesign::PropertyFloat>(&UDesign::PropertyFloat::_enableMax))
      .Field("_max", OfDerived<UDesign::PropertyFloat>(&UDesign::PropertyFloat::_max));
  TypeRegistry::Register<UDesign::SliderLimit>("UDesign.SliderLimit")
      .Field("_moveType", &UDesign::SliderLimit::_moveType)
      .Field("_limitMin", &UDesign::SliderLimit::_limitMin)
      .Field("_limitMax", &UDesign::SliderLimit::_limitMax)
      .Custom("_events", &ReadLimitEvents);
  TypeRegistry::Register<UExpeditionMapController>("UExpeditionMapController");
  // These names serve another look-up: a parameter's "_typename" is resolved through
  // TypeInternalUtil, not through the registry above. LotteryDraw is therefore "LotteryDraw" as a
  // reference's component but "qv.LotteryDraw" with "qv" as a parameter type.
  TypeInternalUtil::RegisterObjectType<EventFirer>("qv.UDesign.EventFirer", "qv");
  TypeInternalUtil::RegisterObjectType<Actor>("qv.UDesign.Actor", "qv");
  TypeInternalUtil::RegisterObjectType<LotteryDraw>("qv.LotteryDraw", "qv");
}

}  // namespace qv
