// UIScene and UISceneManager: page navigation on a scene, the units it knows, and the registry
// of scenes with the current one; UIAssemblyCache: loading units through the script loaders;
// UIIdentifier: designer tags of objects.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/engine/lua_object_list.h"
#include "lua/bindings/ui_framework/ui_framework_bindings.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_identifier.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace qv {

namespace {

using S = UIScene;
using ShowType = UIPageShowType;

// ShowPage is bound through one wrapper per argument count, because a function pointer carries no
// default arguments. Each wrapper passes on just what the script gave and leaves the rest to the
// C++ call: a script call with a page and a show type matches Show2, which names neither last,
// delay, cancel, level nor now. A new trailing parameter needs a further wrapper, and its entry in
// the list in reg, before scripts can pass it.
void Show1(S& s, const std::string& u) { s.ShowPage(u); }
void Show2(S& s, const std::string& u, ShowType t) { s.ShowPage(u, t); }
void Show3(S& s, const std::string& u, ShowType t, bool last) { s.ShowPage(u, t, last); }
void Show4(S& s, const std::string& u, ShowType t, bool last, float delay) { s.ShowPage(u, t, last, delay); }
// The callback arrives by value, so the wrapper owns its copy and can move it on. It must not be
// used after the forwarding call.
void Show5(S& s, const std::string& u, ShowType t, bool last, float delay, Action cancel) {
  s.ShowPage(u, t, last, delay, std::move(cancel));
}
void Show6(S& s, const std::string& u, ShowType t, bool last, float delay, Action cancel, int level) {
  s.ShowPage(u, t, last, delay, std::move(cancel), level);
}
void Show7(S& s, const std::string& u, ShowType t, bool last, float delay, Action cancel, int level, bool now) {
  s.ShowPage(u, t, last, delay, std::move(cancel), level, now);
}
// The awaitable form comes in two lengths only: page and show type, or everything up to level. The
// lengths between have no wrapper, and neither has the now flag that Show7 takes. The shared
// pointer gives the script side its own share in the action.
std::shared_ptr<AsyncAction> Async2(S& s, const std::string& u, ShowType t) { return s.ShowPageAsync(u, t); }
std::shared_ptr<AsyncAction> Async6(S& s, const std::string& u, ShowType t, bool last, float delay, Action cancel,
                                    int level) {
  return s.ShowPageAsync(u, t, last, delay, std::move(cancel), level);
}
// The result is handed back to the script unchanged. Hide1 does not name pop, so the choice made
// by the C++ call applies.
bool Hide1(S& s, const std::string& u) { return s.HidePage(u); }
bool Hide2(S& s, const std::string& u, bool pop) { return s.HidePage(u, pop); }
bool Back0(S& s) { return s.BackPage(); }
bool Back1(S& s, int level) { return s.BackPage(level); }
bool Until1(S& s, const std::string& name) { return s.BackPageUntil(name); }
// The level comes before the name here, so the first argument is a number in this form and a text
// in Until1. Keep that order, since scripts pass the arguments by position.
bool Until2(S& s, int level, const std::string& name) { return s.BackPageUntil(level, name); }
std::string CurUrl0(S& s) { return s.GetCurPageUrl(); }
std::string CurUrl1(S& s, int level) { return s.GetCurPageUrl(level); }
// The page is passed on as a plain pointer: neither wrapper takes ownership or extends the page's
// life.
UIPage* Cur0(S& s) { return s.GetCurPage(); }
UIPage* Cur1(S& s, int level) { return s.GetCurPage(level); }
void ShowUnit1(S& s, const std::string& u) { s.ShowUIAssembly(u); }
void ShowUnit2(S& s, const std::string& u, int level) { s.ShowUIAssembly(u, level); }
void Remove1(S& s, const std::string& name) { s.RemoveUIAssembly(name); }
// Remove1 leaves notify to the C++ call, while this form lets the script decide it.
void Remove2(S& s, const std::string& name, bool notify) { s.RemoveUIAssembly(name, notify); }
void Trigger0(S& s) { s.TriggerCustomStart(); }
// The pre callback belongs to this one call and is moved into it. Trigger0 serves scripts that
// have none to give.
void Trigger1(S& s, Action pre) { s.TriggerCustomStart(std::move(pre)); }
// This and SetOnDestroy are registered with no getter beside them, so scripts can assign the
// callback but not read it back.
void SetOnStart(S& s, Action a) { s.set_onStart(std::move(a)); }
void SetOnDestroy(S& s, Action a) { s.set_onDestroy(std::move(a)); }
std::string Music(S& s) { return s.sceneMusic(); }
void SetMusic(S& s, const std::string& m) { s.set_sceneMusic(m); }
// The cache is no part of the script interface: it reads as nil.
std::optional<bool> Cache(S&) { return std::nullopt; }
// This capacity belongs to one scene. The static property UICacheCapacity, registered in reg
// below, is a separate class-wide one whose name differs only in the case of its first letters.
int Capacity(S& s) { return s.uiCacheCapacity(); }
void SetCapacity(S& s, int c) { s.set_uiCacheCapacity(c); }
std::string TopUrl(S& s) { return s.topPageUrl(); }

// Makes a default value so that scripts can construct the type. Every other entry of the manager
// is registered as static, so no script needs an instance to reach them.
UISceneManager NewManager() { return {}; }
void SetLast0() { UISceneManager::SetLastSceneActive(); }
void SetLast1(bool on) { UISceneManager::SetLastSceneActive(on); }
void RemoveAssembly1(UIAssembly* u) { UISceneManager::RemoveSceneAssembly(u); }
// The unit is passed as a plain pointer and stays owned elsewhere. RemoveAssembly1 leaves
// ignoreCurrent to the C++ call.
void RemoveAssembly2(UIAssembly* u, bool ignoreCurrent) { UISceneManager::RemoveSceneAssembly(u, ignoreCurrent); }
// Wraps the manager's scenes in the list type that the bindings use to hand a row of objects to
// scripts.
LuaObjectList<UIScene> Scenes() { return {UISceneManager::Scenes()}; }
bool ManagerHide1(const std::string& u) { return UISceneManager::HidePage(u); }
bool ManagerHide2(const std::string& u, bool pop) { return UISceneManager::HidePage(u, pop); }

// The optional keeps a missing key apart from a key whose text is empty: without a value the
// script reads nil.
std::optional<std::string> IdGet(UIIdentifier& i, const std::string& key) { return i.Get(key); }
std::string Id(UIIdentifier& i) { return i.ID(); }
int ParamsCount(UIIdentifier& i) { return i.paramsCount(); }
// The object the script calls the method on is the destination, and the argument is the source.
// Both are references, so there is no null case to handle here.
void CopyFrom(UIIdentifier& i, UIIdentifier& other) { i.CopyFrom(other); }

}  // namespace

void Lua_UIScene::reg(lua_State* L) {
  // Several functions in one Method entry are the overloads of a single script name, so they must
  // stay distinguishable by the number or types of their arguments. Members without such variants
  // are bound directly. A nullptr in the getter's place makes a property write-only, as with
  // onStart, and a lone getter makes it read-only, as with topPageUrl. The Field entries reach the
  // data members with no accessor in between.
  engine::LuaClass<S>(L, "UIScene")
      .Base<engine::Behaviour>()
      .Method<&Show1, &Show2, &Show3, &Show4, &Show5, &Show6, &Show7>("ShowPage")
      .Method<&Async2, &Async6>("ShowPageAsync")
      .Method<&Hide1, &Hide2>("HidePage")
      .Method<&Back0, &Back1>("BackPage")
      .Method<&Until1, &Until2>("BackPageUntil")
      .Method<&S::GetPage>("GetPage")
      .Method<&S::LoadPage>("LoadPage")
      .Method<&CurUrl0, &CurUrl1>("GetCurPageUrl")
      .Method<&Cur0, &Cur1>("GetCurPage")
      .Method<&S::GetTopPageUrl>("GetTopPageUrl")
      .Method<&S::GetTopPageLevel>("GetTopPageLevel")
      .Method<&S::IsTopUrl>("IsTopUrl")
      .Method<&S::GetPageRunningLevel>("GetPageRunningLevel")
      .Method<&S::AddUI>("AddUI")
      .Method<&S::FindUIByName>("FindUIByName")
      .Method<&S::ContainsUI>("ContainsUI")
      .Method<&ShowUnit1, &ShowUnit2>("ShowUIAssembly")
      .Method<&S::HideUIAssembly>("HideUIAssembly")
      .Method<&S::HideAllUIAssembly>("HideAllUIAssembly")
      .Method<&Remove1, &Remove2>("RemoveUIAssembly")
      .Method<&S::RefreshUICache>("RefreshUICache")
      .Method<&Trigger0, &Trigger1>("TriggerCustomStart")
      .Property<nullptr, &SetOnStart>("onStart")
      .Property<nullptr, &SetOnDestroy>("onDestroy")
      .Property<&Music, &SetMusic>("sceneMusic")
      .Property<&Cache>("uiCache")
      .Property<&Capacity, &SetCapacity>("uiCacheCapacity")
      .Property<&TopUrl>("topPageUrl")
      .Field<&S::totalPageLevel>("totalPageLevel")
      .Field<&S::defaultUIPage>("defaultUIPage")
      .Field<&S::defaultUIPageLevel>("defaultUIPageLevel")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&S::OnUIAttached>>("OnUIAttached")
      .StaticProperty<&S::UICacheCapacity, &S::set_UICacheCapacity>("UICacheCapacity");
}

void Lua_UISceneManager::reg(lua_State* L) {
  // Everything but the constructor is static, matching the static functions it calls, so scripts
  // use the class name itself. Current and Scenes have a getter only: scripts change the current
  // scene through SetActiveScene or SetLastSceneActive, not by assignment.
  engine::LuaClass<UISceneManager>(L, "UISceneManager")
      .Constructor<&NewManager>()
      .Static<&UISceneManager::RegisterScene>("RegisterScene")
      .Static<&UISceneManager::UnregisterScene>("UnregisterScene")
      .Static<&UISceneManager::SetActiveScene>("SetActiveScene")
      .Static<&SetLast0, &SetLast1>("SetLastSceneActive")
      .Static<&UISceneManager::GetScene>("GetScene")
      .Static<&RemoveAssembly1, &RemoveAssembly2>("RemoveSceneAssembly")
      .Static<&ManagerHide1, &ManagerHide2>("HidePage")
      .Static<&UISceneManager::HideUIAssembly>("HideUIAssembly")
      .StaticProperty<&UISceneManager::Current>("Current")
      .StaticProperty<&Scenes>("Scenes");
}

void Lua_UIIdentifier::reg(lua_State* L) {
  // The two serialization steps are callable from scripts as well. The onLoaded slot is static, so
  // one callback serves the whole class, and it can be set but not read.
  engine::LuaClass<UIIdentifier>(L, "UIIdentifier")
      .Base<engine::Behaviour>()
      .Method<&IdGet>("Get")
      .Method<&UIIdentifier::Contains>("Contains")
      .Method<&CopyFrom>("CopyFrom")
      .Method<&UIIdentifier::OnAfterDeserialize>("OnAfterDeserialize")
      .Method<&UIIdentifier::OnBeforeSerialize>("OnBeforeSerialize")
      .Property<&Id>("ID")
      .Property<&ParamsCount>("paramsCount")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&UIIdentifier::onLoaded>>("onLoaded");
}

}  // namespace qv
