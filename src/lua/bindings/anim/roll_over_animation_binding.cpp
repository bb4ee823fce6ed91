// RollOverAnimation: the card flip, played forwards or reversed, with an optional completion.
#include "anim/roll_over_animation.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/anim/anim_bindings.h"
#include "lua/bindings/delegation/lua_delegation.h"

namespace qv {

namespace {

using UAnimation::RollOverAnimation;

// Each wrapper fixes one argument list, since a function pointer carries no default arguments and
// an overloaded name alone would not say which form is meant.
void Play(RollOverAnimation& self) { self.Play(); }
void PlayAs(RollOverAnimation& self, bool isReverse) { self.Play(isReverse); }
// The callback is taken by value and moved on, so the wrapper keeps no copy once the flip has its
// completion.
void PlayWith(RollOverAnimation& self, bool isReverse, Action onComplete) {
  self.Play(isReverse, std::move(onComplete));
}
void RollToFront(RollOverAnimation& self) { self.RollToFront(); }
void RollToFrontWith(RollOverAnimation& self, Action onComplete) { self.RollToFront(std::move(onComplete)); }
void RollToBack(RollOverAnimation& self) { self.RollToBack(); }
void RollToBackWith(RollOverAnimation& self, Action onComplete) { self.RollToBack(std::move(onComplete)); }

}  // namespace

void Lua_RollOverAnimation::reg(lua_State* L) {
  // One script name covers the forms listed with it: Play(), Play(true) and Play(true, fn) reach
  // Play, PlayAs and PlayWith.
  engine::LuaClass<RollOverAnimation>(L, "RollOverAnimation")
      .Base<engine::Behaviour>()
      .Method<&RollOverAnimation::IsFront>("IsFront")
      .Method<&Play, &PlayAs, &PlayWith>("Play")
      .Method<&RollToFront, &RollToFrontWith>("RollToFront")
      .Method<&RollToBack, &RollToBackWith>("RollToBack");
}

}  // namespace qv
