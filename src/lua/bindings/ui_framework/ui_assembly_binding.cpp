// UIAssembly: a unit's show and hide, its typed events (as event handles), custom events and
// group loading; UIActionOp: the wait object of pre-show hooks.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/engine/engine_event_handle.h"
#include "lua/bindings/ui_framework/ui_framework_bindings.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_scene.h"

namespace qv {

namespace {

using Unit = UIAssembly;
using Type = UIAssembly::UIEventType;
using Handle = TypedEventHandle<>;
using OpHandle = std::shared_ptr<UIActionOp>;

// Show0 to Show5 each add one argument to the form before, so scripts can stop after any of them
// and C++ supplies the rest. The callbacks are moved on, as the adapter has no further use for
// them.
void Show0(Unit& u) { u.Show(); }
void Show1(Unit& u, float delay) { u.Show(delay); }
void Show2(Unit& u, float delay, bool last) { u.Show(delay, last); }
void Show3(Unit& u, float delay, bool last, Action done) { u.Show(delay, last, std::move(done)); }
void Show4(Unit& u, float delay, bool last, Action done, Action cancel) {
  u.Show(delay, last, std::move(done), std::move(cancel));
}
void Show5(Unit& u, float delay, bool last, Action done, Action cancel, bool noCoroutine) {
  u.Show(delay, last, std::move(done), std::move(cancel), noCoroutine);
}
// The forms without a delay start with a boolean. C++ picks the matching Show by the exact type,
// so `last` must stay a bool here and `delay` a float above. From a script, Show(0.5) fits Show1
// and Show(true) fits ShowNow1.
void ShowNow1(Unit& u, bool last) { u.Show(last); }
void ShowNow2(Unit& u, bool last, Action done) { u.Show(last, std::move(done)); }
void Hide(Unit& u) { u.Hide(); }
void HideDelay(Unit& u, float delay) { u.HideDelay(delay); }
void Invert0(Unit& u) { u.InvertVisible(); }
void Invert1(Unit& u, bool last) { u.InvertVisible(last); }
void Fire(Unit& u, Type type) { u.FireUIEvent(type); }
// Gives scripts a handle on the unit's event of that type, with the unit as its owner. The type is
// chosen at run time; EventOf does the same for a type fixed at compile time.
Handle Ensure(Unit& u, Type type) { return HandleOf<Handle>(u, u.EnsureUIEvent(type)); }
// Without a name the call is left to the C++ form that takes none; Reset1 passes the name of a
// single event.
void Reset0(Unit& u) { u.ResetCustomEvent(); }
void Reset1(Unit& u, const std::string& name) { u.ResetCustomEvent(name); }
void LoadAll0(Unit& u) { u.LoadAllUIGroup(); }
void LoadAll1(Unit& u, bool isAsync) { u.LoadAllUIGroup(isAsync); }
void LoadGroup1(Unit& u, const std::string& path) { u.LoadUIGroup(path); }
void LoadGroup2(Unit& u, const std::string& path, const std::string& group) { u.LoadUIGroup(path, group); }
void LoadGroup3(Unit& u, const std::string& path, const std::string& group, UIAssembly::GroupLoadDone done) {
  u.LoadUIGroup(path, group, std::move(done));
}

// Each event property is its own instance of this getter, so onShowBegin and EnsureUIEvent with
// OnShowBegin reach the event by the same call. Reading such a property therefore runs
// EnsureUIEvent and is more than a field read.
template <Type T>
Handle EventOf(Unit& u) {
  return HandleOf<Handle>(u, u.EnsureUIEvent(T));
}
bool IsActive(Unit& u) { return u.isActive(); }
UIScene* AttachedScene(Unit& u) { return u.attachedScene(); }
UIAssembly* AttachedUnit(Unit& u) { return u.attachedUIAssembly(); }
int PageLevel(Unit& u) { return u.pageLevel; }
// Writes the field directly, with no range check and no notice to the unit.
void SetPageLevel(Unit& u, int level) { u.pageLevel = level; }

// Operations are held by shared pointer, so one stays alive as long as either a script or the C++
// side still holds it.
OpHandle NewOp() { return std::make_shared<UIActionOp>(); }
void Wait(UIActionOp& op) { op.Wait(); }
void Pulse(UIActionOp& op) { op.Pulse(); }
void Cancel(UIActionOp& op) { op.Cancel(); }
// The property getters receive the shared pointer and follow it themselves, so it must not be
// empty; NewOp always supplies an object.
bool KeepWaiting(OpHandle& op) { return op->keepWaiting(); }
bool IsCanceled(OpHandle& op) { return op->isCanceled(); }

}  // namespace

void Lua_UIAssembly::reg(lua_State* L) {
  // The Show candidates are listed by rising argument count. Those with equal counts differ in
  // their first argument, number or boolean, and a new form must keep that difference. onPreShow
  // and onCustomEvent have no getter, so scripts can only assign them.
  engine::LuaClass<Unit>(L, "UIAssembly")
      .Base<engine::Behaviour>()
      .Method<&Show0, &Show1, &ShowNow1, &Show2, &ShowNow2, &Show3, &Show4, &Show5>("Show")
      .Method<&Hide>("Hide")
      .Method<&HideDelay>("HideDelay")
      .Method<&Invert0, &Invert1>("InvertVisible")
      .Method<&Unit::InvertVisibleDelay>("InvertVisibleDelay")
      .Method<&Fire>("FireUIEvent")
      .Method<&Ensure>("EnsureUIEvent")
      .Method<&Unit::FireCustomEvent>("FireCustomEvent")
      .Method<&Reset0, &Reset1>("ResetCustomEvent")
      .Method<&LoadAll0, &LoadAll1>("LoadAllUIGroup")
      .Method<&LoadGroup1, &LoadGroup2, &LoadGroup3>("LoadUIGroup")
      .Method<&Unit::PlaySound>("PlaySound")
      .Property<&EventOf<Type::OnShowBegin>>("onShowBegin")
      .Property<&EventOf<Type::OnShowEnd>>("onShowEnd")
      .Property<&EventOf<Type::OnHideBegin>>("onHideBegin")
      .Property<&EventOf<Type::OnHideEnd>>("onHideEnd")
      .Property<&EventOf<Type::OnShowBack>>("onShowBack")
      .Property<&EventOf<Type::OnDisable>>("onDisable")
      .Property<&IsActive>("isActive")
      .Property<&AttachedScene>("attachedScene")
      .Property<&AttachedUnit>("attachedUIAssembly")
      .Property<&PageLevel, &SetPageLevel>("pageLevel")
      .Property<nullptr, &LuaCallbackSetter<&Unit::onPreShow>>("onPreShow")
      .Property<nullptr, &LuaCallbackSetter<&Unit::onCustomEvent>>("onCustomEvent");
}

void Lua_UIActionOp::reg(lua_State* L) {
  // Bound by its shared pointer type and not by UIActionOp itself, which is why the constructor
  // returns a pointer while Wait, Pulse and Cancel take the object.
  engine::LuaClass<OpHandle>(L, "UIActionOp")
      .Constructor<&NewOp>()
      .Method<&Wait>("Wait")
      .Method<&Pulse>("Pulse")
      .Method<&Cancel>("Cancel")
      .Property<&KeepWaiting>("keepWaiting")
      .Property<&IsCanceled>("isCanceled");
}

}  // namespace qv
