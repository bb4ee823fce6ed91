// UIPage, UIGroup and UIGroupLoader: back and escape behaviour of pages, escape groups, and the
// loaders that load sub-panels into them. A page or group made by a script lives on a new scene
// object of its own.
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui_framework/ui_framework_bindings.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"

namespace qv {

namespace {

// Creates the scene object first, then returns the component added to it, so the script holds the
// page and not the object. No parent or rectangle is set here; a script that needs them must see
// to it afterwards.
UIPage* NewPage() { return engine::Engine::Current().CreateGameObject("UIPage")->AddComponent<UIPage>(); }
UIGroup* NewGroup() { return engine::Engine::Current().CreateGameObject("UIGroup")->AddComponent<UIGroup>(); }

// Leaves `pop` to the C++ default, while HidePage1 lets the script choose it.
void HidePage0(UIPage& p) { p.HideUIpage(); }
void HidePage1(UIPage& p, bool pop) { p.HideUIpage(pop); }
UIPageBackType BackType(UIPage& p) { return p.backType; }
void SetBackType(UIPage& p, UIPageBackType t) { p.backType = t; }
bool Recycle(UIPage& p) { return p.isRecyclePool; }
// A plain flag write: nothing is returned to a pool at this point.
void SetRecycle(UIPage& p, bool on) { p.isRecyclePool = on; }
UIPageUnLoadType UnloadType(UIPage& p) { return p.unloadType(); }
UIScene* Scene(UIPage& p) { return p.uiScene(); }

bool SupportsEscape(UIGroup& g) { return g.isSupportEscape(); }
// Goes through the group's setter, unlike the two flags below, which are written directly.
void SetSupportsEscape(UIGroup& g, bool on) { g.set_isSupportEscape(on); }
bool Attached(UIGroup& g) { return g.isGroupAttached; }
// Only stores the flag. Setting it from a script neither attaches nor detaches the group, and
// OnUIGroupAttached isn't called from here.
void SetAttached(UIGroup& g, bool on) { g.isGroupAttached = on; }
bool Registered(UIGroup& g) { return g.isEscapeRegisted; }
// Also just the flag: AddEscapeGroup and RemoveEscapeGroup of the page aren't called, so a script
// that writes it must keep it in step with the page itself. The spelling is part of the script
// name and has to stay.
void SetRegistered(UIGroup& g, bool on) { g.isEscapeRegisted = on; }
UIPage* GroupPage(UIGroup& g) { return g.uiPage(); }
void SetGroupPage(UIGroup& g, UIPage* page) { g.set_uiPage(page); }
ActionSelector* GroupAction(UIGroup& g) { return g.groupAction(); }
UIGroupLoader* GroupLoader(UIGroup& g) { return g.groupLoader(); }

using Loader = UIGroupLoader;
// The loader's calls come in pairs, with and without a completion callback. The callback is moved
// into the loader, which then decides when it runs.
void Load0(Loader& l) { l.LoadUIGroup(); }
void Load1(Loader& l, Loader::LoadDone done) { l.LoadUIGroup(std::move(done)); }
void LoadAsync0(Loader& l) { l.LoadUIGroupAsync(); }
void LoadAsync1(Loader& l, Loader::LoadDone done) { l.LoadUIGroupAsync(std::move(done)); }
UIGroup* LoaderGroup(Loader& l) { return l.uiGroup(); }
void SetLoaderGroup(Loader& l, UIGroup* g) { l.set_uiGroup(g); }
UIPage* LoaderPage(Loader& l) { return l.uiPage(); }
ActionSelector* LoaderAction(Loader& l) { return l.loaderAction(); }
// This name and the two below are asked of the loader at each read and returned as copies. Scripts
// can't write them, though they can write the fields groupName and groupPrefabName.
std::string PageName(Loader& l) { return l.pageName(); }
std::string LoaderName(Loader& l) { return l.loaderName(); }
std::string WholePath(Loader& l) { return l.groupWholePath(); }

}  // namespace

void Lua_UIPage::reg(lua_State* L) {
  // Naming UIAssembly as the base gives pages the unit's script members, so only what pages add is
  // listed. OnPageEscape, OnGroupEscape and EnableEscape are static: one value serves all pages,
  // and a later assignment acts on the same slot. SetEscapeEnable, in contrast, is called on a
  // single page.
  engine::LuaClass<UIPage>(L, "UIPage")
      .Base<UIAssembly>()
      .Constructor<&NewPage>()
      .Method<&HidePage0, &HidePage1>("HideUIpage")
      .Method<&UIPage::AddEscapeGroup>("AddEscapeGroup")
      .Method<&UIPage::RemoveEscapeGroup>("RemoveEscapeGroup")
      .Method<&UIPage::SetEscapeEnable>("SetEscapeEnable")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&UIPage::OnPageEscape>>("OnPageEscape")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&UIPage::OnGroupEscape>>("OnGroupEscape")
      .StaticProperty<&UIPage::EnableEscape, &UIPage::set_EnableEscape>("EnableEscape")
      .Property<&BackType, &SetBackType>("backType")
      .Property<&Recycle, &SetRecycle>("isRecyclePool")
      .Property<&UnloadType>("unloadType")
      .Property<&Scene>("uiScene");
}

void Lua_UIGroup::reg(lua_State* L) {
  // uiPage can be assigned, but groupAction and groupLoader are read-only, so scripts can't swap
  // them from this side.
  engine::LuaClass<UIGroup>(L, "UIGroup")
      .Base<UIAssembly>()
      .Constructor<&NewGroup>()
      .Method<&UIGroup::SelectAction>("SelectAction")
      .Method<&UIGroup::SelectLoaderAction>("SelectLoaderAction")
      .Property<&SupportsEscape, &SetSupportsEscape>("isSupportEscape")
      .Property<&Attached, &SetAttached>("isGroupAttached")
      .Property<&Registered, &SetRegistered>("isEscapeRegisted")
      .Property<&GroupPage, &SetGroupPage>("uiPage")
      .Property<&GroupAction>("groupAction")
      .Property<&GroupLoader>("groupLoader");
}

void Lua_UIGroupLoader::reg(lua_State* L) {
  // No constructor is bound here, unlike for pages and groups. The four fields are read and
  // written in place without a setter, so changing isAutoLoad or isAsyncLoad starts no load by
  // itself. OnUIGroupAttached is one write-only slot shared by all loaders.
  engine::LuaClass<Loader>(L, "UIGroupLoader")
      .Base<engine::Behaviour>()
      .Method<&Load0, &Load1>("LoadUIGroup")
      .Method<&Loader::LoadUIGroupSync>("LoadUIGroupSync")
      .Method<&LoadAsync0, &LoadAsync1>("LoadUIGroupAsync")
      .Method<&Loader::SetGroupActive>("SetGroupActive")
      .Method<&Loader::SelectAction>("SelectAction")
      .Method<&Loader::SelectGroupAction>("SelectGroupAction")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&Loader::OnUIGroupAttached>>("OnUIGroupAttached")
      .Field<&Loader::isAutoLoad>("isAutoLoad")
      .Field<&Loader::isAsyncLoad>("isAsyncLoad")
      .Field<&Loader::groupName>("groupName")
      .Field<&Loader::groupPrefabName>("groupPrefabName")
      .Property<&LoaderGroup, &SetLoaderGroup>("uiGroup")
      .Property<&LoaderPage>("uiPage")
      .Property<&LoaderAction>("loaderAction")
      .Property<&PageName>("pageName")
      .Property<&LoaderName>("loaderName")
      .Property<&WholePath>("groupWholePath");
}

}  // namespace qv
