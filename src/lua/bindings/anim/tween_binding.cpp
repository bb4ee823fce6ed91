// UAnimation.Tween, UAnimation.TweenExt, UAnimation.TweenMode and UAnimation.PathTo: scripts
// make tweens on scene objects, configure them in one chain and start them. The adders of
// TweenExt are static members of TweenExt and instance members of Tween alike. Only the path
// action is reachable as an action of its own: GetAction takes its class table.
#include <memory>
#include <string>
#include <vector>

#include "anim/action_position.h"
#include "anim/tween.h"
#include "anim/tween_ext.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/anim/anim_bindings.h"
#include "lua/bindings/anim/lua_anim_values.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/engine/lua_object_list.h"

namespace qv {

namespace {

using anim_values::FollowerList;
using anim_values::PathToPtr;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using UAnimation::PathTo;
using UAnimation::Tween;
using UAnimation::TweenExt;
using UAnimation::TweenMode;

// Tween::Make is overloaded, so its bare address could not be used as a template argument; these
// three wrappers each settle on one form.
Tween* Make(GameObject* obj) { return Tween::Make(obj); }
// The follower table is read before this runs, so one item that is not a GameObject throws and no
// tween is made. Passing nil gives an empty list.
Tween* MakeFollowed(GameObject* obj, FollowerList followers) { return Tween::Make(obj, followers); }
Tween* MakeClearing(GameObject* obj, bool clearAll) { return Tween::Make(obj, clearAll); }
LuaObjectList<Tween> GetAnimtions(GameObject* obj) { return {Tween::GetAnimtions(obj)}; }

// Modes arrive as integers: anything but the four constants is refused rather than guessed at.
Tween& Mode(Tween& self, TweenMode mode) {
  // Comparing as int catches numbers that name no enumerator: -1 and 4 throw with the number in
  // the message, 0 to 3 pass. The throw comes before the call below, so a refused value does not
  // touch the tween.
  if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 3) {
    throw engine::LuaScriptError("TweenMode " + std::to_string(static_cast<int>(mode)) + " is not a play mode");
  }
  // Handing the tween back lets scripts carry on the chain after Mode, as they do after Go.
  return self.Mode(mode);
}
Tween& Go(Tween& self) { return self.Go(); }
Tween& GoWith(Tween& self, Action onComplete) { return self.Go(std::move(onComplete)); }

// The action of the class table given; only the path action is bound.
PathToPtr GetAction(Tween& self, anim_values::ActionTypeArg type) {
  // type.type cannot be null when a script calls: reading an ActionTypeArg either gives the
  // address of PathTo's ActionType or throws. The cast checks nothing at run time and leans on
  // that same limit, so accepting a second action type would also need another return type here.
  // The result shares ownership with the tween's handle; an empty one reaches scripts as nil.
  return std::static_pointer_cast<PathTo>(self.GetSharedAction(*type.type));
}

// Returned by value and pushed as a fresh table, so a script that edits the table it got changes
// nothing on the tween until it assigns the table back.
FollowerList Followers(Tween& self) { return self.tweenFollowers; }
// Replaces the whole list instead of adding to it. Nil reads as an empty list, so assigning nil
// clears the followers.
void SetFollowers(Tween& self, FollowerList followers) { self.tweenFollowers = std::move(followers); }

PathToPtr NewPathTo() { return std::make_shared<PathTo>(); }
// The result is another handle to the same PathTo, not a new path, so calls chained after it act
// on the action that was just given its function.
PathToPtr SetPathFunc(PathToPtr& self, PathTo::PathFunction f) {
  self->SetPathFunc(std::move(f));
  return self;
}
// Gives nothing back, unlike SetPathFunc, so in a chain it can only come last.
void SetAnchor(PathToPtr& self, Vector3 anchor) { self->SetAnchor(anchor); }

// The adders, once for both registrations: instance members of Tween, statics of TweenExt.
template <bool kInstance, auto... F, class C>
void Adder(engine::LuaClass<C>& cls, const char* name) {
  // The choice is made at compile time, and the branch not taken is never instantiated for that
  // class. The template keyword is needed because the type of cls depends on C.
  if constexpr (kInstance) {
    cls.template Method<F...>(name);
  } else {
    cls.template Static<F...>(name);
  }
}

// Every adder takes the tween as its first parameter, which is what lets one list serve both
// classes: as an instance member the receiver fills it, as in tween:MoveTo(pos), and as a static
// the script passes it, as in TweenExt.MoveTo(tween, pos).
template <bool kInstance, class C>
void RegisterAdders(engine::LuaClass<C>& cls) {
  using Pos = Tween& (*)(Tween&, Vector3);
  using FromTo = Tween& (*)(Tween&, Vector3, Vector3);
  using Objects = Tween& (*)(Tween&, GameObject*, GameObject*);
  // The casts pick overloads by signature. MoveTo takes one vector, two vectors or two scene
  // objects; ScaleTo and RotateTo have only the vector forms.
  Adder<kInstance, static_cast<Pos>(&TweenExt::MoveTo), static_cast<FromTo>(&TweenExt::MoveTo),
        static_cast<Objects>(&TweenExt::MoveTo)>(cls, "MoveTo");
  Adder<kInstance, static_cast<Pos>(&TweenExt::ScaleTo), static_cast<FromTo>(&TweenExt::ScaleTo)>(cls, "ScaleTo");
  Adder<kInstance, static_cast<Pos>(&TweenExt::RotateTo), static_cast<FromTo>(&TweenExt::RotateTo)>(cls, "RotateTo");
  // From here on the adders are bound by bare address, which compiles only while each has a single
  // overload. Giving one a second form means adding casts as above.
  Adder<kInstance, &TweenExt::ValueTo>(cls, "ValueTo");
  Adder<kInstance, &TweenExt::Move>(cls, "Move");
  Adder<kInstance, &TweenExt::GraphicColorTo>(cls, "GraphicColorTo");
  Adder<kInstance, &TweenExt::GroupFadeTo>(cls, "GroupFadeTo");
  Adder<kInstance, &TweenExt::GroupAlphaTo>(cls, "GroupAlphaTo");
  Adder<kInstance, &TweenExt::AlphaTo>(cls, "AlphaTo");
  Adder<kInstance, &TweenExt::PathTo>(cls, "PathTo");
  Adder<kInstance, &TweenExt::ImageFill>(cls, "ImageFill");
  Adder<kInstance, &TweenExt::Circle>(cls, "Circle");
  Adder<kInstance, &TweenExt::RectSize>(cls, "RectSize");
  Adder<kInstance, &TweenExt::AnchorTo>(cls, "AnchorTo");
}

}  // namespace

void Lua_UAnimation_Tween::reg(lua_State* L) {
  // The builder has a name here because RegisterAdders needs it again after the chain below has
  // ended.
  engine::LuaClass<Tween> cls(L, "UAnimation.Tween");
  // Mode is registered through the checking wrapper; binding &Tween::Mode directly would skip the
  // range test.
  cls.Base<engine::Behaviour>()
      .Static<&Make, &MakeFollowed, &MakeClearing>("Make")
      .Static<&Tween::RemoveAllAnimations>("RemoveAllAnimations")
      .Static<&GetAnimtions>("GetAnimtions")
      .Static<&Tween::GetAnimation>("GetAnimation")
      .Method<&Tween::Duration>("Duration")
      .Method<&Tween::Ease>("Ease")
      .Method<&Tween::Delay>("Delay")
      .Method<&Mode>("Mode")
      .Method<&Tween::TimeScale>("TimeScale")
      .Method<&Tween::IgnoreSystemTimeScale>("IgnoreSystemTimeScale")
      .Method<&Tween::RemoveSelfWhenDisabled>("RemoveSelfWhenDisabled")
      .Method<&Tween::LocateToEndWhenDestroyed>("LocateToEndWhenDestroyed")
      .Method<&Tween::OnStart>("OnStart")
      .Method<&Tween::OnUpdate>("OnUpdate")
      .Method<&Tween::OnCompleted>("OnCompleted")
      .Method<&Tween::OnTweenDestroy>("OnTweenDestroy")
      .Method<&Tween::OnTweenDisable>("OnTweenDisable")
      .Method<&Tween::AddEvent>("AddEvent")
      .Method<&Tween::SetMatrix>("SetMatrix")
      .Method<&Tween::SetMatrixWorld>("SetMatrixWorld")
      .Method<&Tween::SetMatrixLocal>("SetMatrixLocal")
      .Method<&Tween::SetMatrixSpace>("SetMatrixSpace")
      .Method<&Tween::Prepare>("Prepare")
      .Method<&Go, &GoWith>("Go")
      .Method<&Tween::GoInverse>("GoInverse")
      .Method<&Tween::Pause>("Pause")
      .Method<&Tween::Resume>("Resume")
      .Method<&Tween::SetCurrentTime>("SetCurrentTime")
      .Method<&Tween::SetNormalizedTime>("SetNormalizedTime")
      .Method<&Tween::Destroy>("Destroy")
      .Method<&GetAction>("GetAction")
      .Property<&Tween::isRunning, &Tween::set_isRunning>("isRunning")
      .Property<&Tween::currentTime, &Tween::set_currentTime>("currentTime")
      .Property<&Tween::normalizedTime, &Tween::set_normalizedTime>("normalizedTime")
      .Property<&Tween::rectTransform>("rectTransform")
      .Property<&Followers, &SetFollowers>("tweenFollowers")
      .Property<&Tween::matrix>("matrix")
      .Property<&Tween::enableMatrix>("enableMatrix");
  RegisterAdders<true>(cls);
}

void Lua_UAnimation_TweenExt::reg(lua_State* L) {
  engine::LuaClass<TweenExt> cls(L, "UAnimation.TweenExt");
  // The same adders as on Tween, this time as statics, so an adder put into RegisterAdders shows
  // up in both classes.
  RegisterAdders<false>(cls);
}

void Lua_UAnimation_TweenMode::reg(lua_State* L) {
  // The constants cross as plain integers, so scripts can pass any number where a mode is wanted.
  // A mode added to the enumeration needs a line here and a wider range in the Mode wrapper.
  engine::LuaClass<TweenMode>(L, "UAnimation.TweenMode")
      .Constant("Once", static_cast<lua_Integer>(TweenMode::Once))
      .Constant("Loop", static_cast<lua_Integer>(TweenMode::Loop))
      .Constant("PingPong", static_cast<lua_Integer>(TweenMode::PingPong))
      .Constant("Clamp", static_cast<lua_Integer>(TweenMode::Clamp));
}

void Lua_UAnimation_PathTo::reg(lua_State* L) {
  // The bound class is the shared handle, not PathTo itself. The table made here is the one that
  // reading an ActionTypeArg compares against when a script calls GetAction(UAnimation.PathTo).
  engine::LuaClass<PathToPtr>(L, "UAnimation.PathTo")
      .Constructor<&NewPathTo>()
      .Method<&SetPathFunc>("SetPathFunc")
      .Method<&SetAnchor>("SetAnchor");
}

}  // namespace qv
