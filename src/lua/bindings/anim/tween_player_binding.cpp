// TweenPlayer: scripts play designer-built tweens forwards or back, retime them and hook their
// end and their events. The stored records the lists hold reach scripts as handles of their own
// classes (no members: scripts pass them back to the list operations); handlers of the preset's
// named events get the event sender by value.
#include <string>
#include <utility>

#include "anim/players/tween_player.h"
#include "anim/players/tween_serialized.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/anim/anim_bindings.h"
#include "lua/bindings/anim/lua_anim_values.h"
#include "lua/bindings/delegation/lua_delegation.h"

namespace qv {

namespace {

using UAnimation::TweenActionPtr;
using UAnimation::TweenEventPtr;
using UAnimation::TweenEventSender;
using UAnimation::TweenPlayer;
using UAnimation::TweenPlayerCore;

// The members TweenPlayer takes from its shared player core, called on the player itself (the
// core is no bound class of its own).
template <auto M>
struct OnPlayer;
template <class R, class... A, R (TweenPlayerCore::*M)(A...)>
struct OnPlayer<M> {
  static R Call(TweenPlayer& self, A... args) { return (self.*M)(std::forward<A>(args)...); }
};
template <class R, class... A, R (TweenPlayerCore::*M)(A...) const>
struct OnPlayer<M> {
  static R Call(TweenPlayer& self, A... args) { return (self.*M)(std::forward<A>(args)...); }
};

void Play(TweenPlayer& self) { self.Play(); }
void PlayForward(TweenPlayer& self, bool inverse) { self.Play(inverse); }
void AddEventEntry(TweenPlayer& self, TweenEventPtr evt) { self.AddEvent(std::move(evt)); }
void AddEventAt(TweenPlayer& self, float time, Action listener) { self.AddEvent(time, listener); }
bool AddEventListener(TweenPlayer& self, std::string eventName, TweenPlayerCore::EventHandler handler) {
  return self.AddEventListener(eventName, std::move(handler));
}

}  // namespace

void Lua_TweenPlayer::reg(lua_State* L) {
  engine::LuaClass<TweenPlayer>(L, "TweenPlayer")
      .Base<engine::Behaviour>()
      .Method<&Play, &PlayForward>("Play")
      .Method<&TweenPlayer::PlayInverse>("PlayInverse")
      .Method<&TweenPlayer::SetTweenEndEvent>("SetTweenEndEvent")
      .Method<&OnPlayer<&TweenPlayerCore::GetAction>::Call>("GetAction")
      .Method<&OnPlayer<&TweenPlayerCore::AddAction>::Call>("AddAction")
      .Method<&OnPlayer<&TweenPlayerCore::RemoveAction>::Call>("RemoveAction")
      .Method<&OnPlayer<&TweenPlayerCore::GetEvent>::Call>("GetEvent")
      .Method<&AddEventEntry, &AddEventAt>("AddEvent")
      .Method<&OnPlayer<&TweenPlayerCore::RemoveEvent>::Call>("RemoveEvent")
      .Method<&AddEventListener>("AddEventListener")
      .Method<&OnPlayer<&TweenPlayerCore::RemoveInheritedData>::Call>("RemoveInheritedData")
      .Method<&TweenPlayer::PlaySound>("PlaySound")
      .Property<&OnPlayer<&TweenPlayerCore::preferDuration>::Call>("preferDuration")
      .Property<&OnPlayer<&TweenPlayerCore::preferDelay>::Call>("preferDelay")
      .Property<&OnPlayer<&TweenPlayerCore::preferTweenMode>::Call>("preferTweenMode")
      .Property<&OnPlayer<&TweenPlayerCore::preferTimeScale>::Call>("preferTimeScale")
      .Property<&OnPlayer<&TweenPlayerCore::hasInheritedTweenData>::Call>("hasInheritedTweenData")
      .Property<&OnPlayer<&TweenPlayerCore::tween>::Call>("tween")
      .Property<&OnPlayer<&TweenPlayerCore::actionCount>::Call>("actionCount")
      .Property<&OnPlayer<&TweenPlayerCore::eventCount>::Call>("eventCount")
      .Property<&OnPlayer<&TweenPlayerCore::duration>::Call, &OnPlayer<&TweenPlayerCore::set_duration>::Call>(
          "duration")
      .Property<&OnPlayer<&TweenPlayerCore::delay>::Call, &OnPlayer<&TweenPlayerCore::set_delay>::Call>("delay")
      .Property<nullptr, &OnPlayer<&TweenPlayerCore::set_time>::Call>("time")
      .Property<nullptr, &OnPlayer<&TweenPlayerCore::set_normalizedTime>::Call>("normalizedTime");
  engine::LuaClass<TweenActionPtr>(L, "TweenPlayer.TweenActionSerialized");
  engine::LuaClass<TweenEventPtr>(L, "TweenPlayer.TweenEventSerialized");
  engine::LuaClass<TweenEventSender>(L, "UAnimation.TweenEventSender")
      .Property<&TweenEventSender::time>("time")
      .Property<&TweenEventSender::eventName>("eventName");
}

}  // namespace qv
