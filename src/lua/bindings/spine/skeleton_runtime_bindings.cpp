// The runtime's types for scripts. Track entries are not bound: the state's calls return
// nothing, and GetCurrentAnimation(track) names what a track plays. Scripts hear the events of
// a state through AddEventListener(function(event) ... end), which returns the id that
// RemoveListener takes.
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_renderer.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/spine/spine_bindings.h"

namespace qv {

namespace {

using engine::AnimationState;
using EventCallback = Callback<void(const engine::SkeletonEvent&)>;

// The shorter form leaves isSyncPlay to the runtime's own default instead of choosing a value
// here. Both forms drop whatever SetAnimation returns.
void Set3(AnimationState& s, int track, const std::string& name, bool loop) { s.SetAnimation(track, name, loop); }
void Set4(AnimationState& s, int track, const std::string& name, bool loop, bool isSyncPlay) {
  s.SetAnimation(track, name, loop, isSyncPlay);
}
// Both queueing forms require a delay; only isSyncPlay may be left out.
void Add4(AnimationState& s, int track, const std::string& name, bool loop, float delay) {
  s.AddAnimation(track, name, loop, delay);
}
void Add5(AnimationState& s, int track, const std::string& name, bool loop, float delay, bool isSyncPlay) {
  s.AddAnimation(track, name, loop, delay, isSyncPlay);
}
// A track with no current entry yields an empty text, so scripts should compare with "" and not
// with nil. The name is copied, so the result does not depend on how long the entry lives.
std::string CurrentAnimation(AnimationState& s, int track) {
  const engine::TrackEntry* e = s.GetCurrent(track);
  return e != nullptr ? e->animation().name : std::string();
}
// An empty callback registers nothing and returns 0. Otherwise the lambda captures its own copy of
// the callback, since the parameter is gone once this call returns but events arrive later. The
// track entry is dropped on the way because scripts have no type for it; they get the event alone.
int AddEventListener(AnimationState& s, EventCallback listener) {
  if (!listener) return 0;
  return s.AddEventListener([listener](engine::TrackEntry&, const engine::SkeletonEvent& e) { listener(e); });
}
// Plain access to the state's field: zero and negative scales are stored as given.
float GetTimeScale(AnimationState& s) { return s.timeScale; }
void SetTimeScale(AnimationState& s, float scale) { s.timeScale = scale; }

// The two text getters return references into the event, which avoids a copy but makes them valid
// only while the event exists. The numeric ones return values.
const std::string& EventName(engine::SkeletonEvent& e) { return e.name; }
float EventTime(engine::SkeletonEvent& e) { return e.time; }
int EventInt(engine::SkeletonEvent& e) { return e.intValue; }
float EventFloat(engine::SkeletonEvent& e) { return e.floatValue; }
const std::string& EventString(engine::SkeletonEvent& e) { return e.stringValue; }

}  // namespace

void Lua_SkeletonRenderer::reg(lua_State* L) {
  using engine::SkeletonRenderer;
  // The four properties have no setter. Scripts change the gray scale through
  // SetSkeletonGrayScale, not by assigning grayScale.
  engine::LuaClass<SkeletonRenderer>(L, "SkeletonRenderer")
      .Base<engine::Behaviour>()
      .Method<&SkeletonRenderer::Initialize>("Initialize")
      .Method<&SkeletonRenderer::ClearState>("ClearState")
      .Method<&SkeletonRenderer::SetSkeletonGrayScale>("SetSkeletonGrayScale")
      .Property<&SkeletonRenderer::valid>("valid")
      .Property<&SkeletonRenderer::skeleton>("Skeleton")
      .Property<&SkeletonRenderer::grayScale>("grayScale")
      .Property<&SkeletonRenderer::realGrayScale>("realGrayScale");
}

void Lua_SkeletonAnimation::reg(lua_State* L) {
  using engine::SkeletonAnimation;
  // The timeScale here is the component's own field; the TimeScale of its AnimationState is a
  // separate value, registered with that type. SkeletonRenderer has to be registered before this
  // type, as it is named as the base.
  engine::LuaClass<SkeletonAnimation>(L, "SkeletonAnimation")
      .Base<engine::SkeletonRenderer>()
      .Property<&SkeletonAnimation::state>("AnimationState")
      .Field<&SkeletonAnimation::timeScale>("timeScale")
      .Field<&SkeletonAnimation::AnimationName>("AnimationName")
      .Field<&SkeletonAnimation::loop>("loop");
}

void Lua_AnimationState::reg(lua_State* L) {
  // SetAnimation and AddAnimation each list their short form first and the one with isSyncPlay
  // second; within each pair the forms differ by that single trailing argument.
  engine::LuaClass<AnimationState>(L, "AnimationState")
      .Base<engine::Object>()
      .Method<&Set3, &Set4>("SetAnimation")
      .Method<&Add4, &Add5>("AddAnimation")
      .Method<&AnimationState::ClearTrack>("ClearTrack")
      .Method<&AnimationState::ClearTracks>("ClearTracks")
      .Method<&CurrentAnimation>("GetCurrentAnimation")
      .Method<&AddEventListener>("AddEventListener")
      .Method<&AnimationState::RemoveListener>("RemoveListener")
      .Property<&GetTimeScale, &SetTimeScale>("TimeScale");
}

void Lua_SkeletonEvent::reg(lua_State* L) {
  // The event is bound without a base type and with getters only, so a listener can read an event
  // but not alter it.
  engine::LuaClass<engine::SkeletonEvent>(L, "SkeletonEvent")
      .Property<&EventName>("Name")
      .Property<&EventTime>("Time")
      .Property<&EventInt>("Int")
      .Property<&EventFloat>("Float")
      .Property<&EventString>("String");
}

void Lua_Skeleton::reg(lua_State* L) {
  using engine::Skeleton;
  // The color, flips and position are bound as bare fields: a write lands directly in the skeleton
  // and no method runs in response.
  engine::LuaClass<Skeleton>(L, "Skeleton")
      .Base<engine::Object>()
      .Method<&Skeleton::SetToSetupPose>("SetToSetupPose")
      .Method<&Skeleton::SetAttachment>("SetAttachment")
      .Field<&Skeleton::color>("color")
      .Field<&Skeleton::flipX>("flipX")
      .Field<&Skeleton::flipY>("flipY")
      .Field<&Skeleton::x>("x")
      .Field<&Skeleton::y>("y");
}

}  // namespace qv
