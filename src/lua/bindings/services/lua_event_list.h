// An event list of a component as scripts hold it: by reference to the component's own list,
// so that listeners a script adds are the component's. Reads as gone once the component is.
// Main thread only.
#pragma once

#include "engine/core/object.h"
#include "services/queue/event_list.h"

namespace qv {

struct LuaEventListRef {
  engine::Ref<engine::Object> owner;
  EventList* event = nullptr;  // a member of owner; valid while owner lives
};

// The reference to `member` of `owner`.
template <class C>
LuaEventListRef EventListOf(C& owner, EventList C::*member) {
  return {engine::Ref<engine::Object>(&owner), &(owner.*member)};
}

}  // namespace qv
