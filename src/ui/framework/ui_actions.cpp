/*
 * Turns designer actions into calls on the current UI scene: showing or hiding an assembly, and
 * showing, hiding or going back through pages. Play reads its settings from the action's
 * serialised fields, and in several actions an empty name field gives way to the play parameter.
 * Loading an assembly is the exception: it goes to UIAssemblyCache without needing a scene, and
 * plays a follow-up action when the load completes. Read and Write use the same field names, so
 * both must change together.
 */
#include "ui/framework/ui_actions.h"

#include <nlohmann/json.hpp>

#include "engine/core/gameobject.h"

#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace qv {

namespace {
// Returns a reference to one of its arguments, so both must outlive its use. A name "Shop" wins
// over param; an empty name with param "Bag" gives "Bag".
const std::string& NameOr(const std::string& name, const std::string& param) { return name.empty() ? param : name; }

// The actions act on the current scene; without one they do nothing.
template <class F>
void OnCurrentScene(F&& act) {
  if (UIScene* scene = UISceneManager::Current()) act(*scene);
}
}  // namespace

void UIAssemblyShowAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  OnCurrentScene([&](UIScene& scene) { scene.ShowUIAssembly(NameOr(name, param), -1); });
}
void UIAssemblyShowAction::Read(const nlohmann::json& document) { ReadField(document, "name", name); }
void UIAssemblyShowAction::Write(nlohmann::json& document) const { document["name"] = name; }

void UIAssemblyHideAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  OnCurrentScene([&](UIScene& scene) { scene.HideUIAssembly(NameOr(name, param)); });
}
void UIAssemblyHideAction::Read(const nlohmann::json& document) { ReadField(document, "name", name); }
void UIAssemblyHideAction::Write(nlohmann::json& document) const { document["name"] = name; }

void UIAssemblyLoadAction::Play(engine::GameObject* target, const std::string& param) {
  const std::optional<std::string> path = uiassembly.assetPath();
  // References rather than raw pointers, because the load may complete after the target or the
  // follow-up action is gone.
  engine::Ref<engine::GameObject> on(target);
  engine::Ref<BaseAction> next = onCompleteAction;
  UIAssemblyCache::LoadAsync(path.value_or(std::string()), nullptr)->OnCompleted(Action([on, next, param] {
    // The follow-up gets the target as it stands at completion and the same param that this Play
    // received; without a follow-up nothing more happens here.
    if (BaseAction* action = next.get()) action->Play(on.get(), param);
  }));
}
void UIAssemblyLoadAction::Read(const nlohmann::json& document) {
  // The reference is stored as its guid alone, so it is read as a string first and rebuilt from
  // it.
  std::string guid;
  ReadField(document, "uiassembly", guid);
  uiassembly = ObjectLightRef(std::move(guid));
}
void UIAssemblyLoadAction::Write(nlohmann::json& document) const { document["uiassembly"] = uiassembly.guid(); }

void UIPageShowAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  OnCurrentScene([&](UIScene& scene) {
    const std::string& page = NameOr(toPageName, param);
    if (async) {
      scene.ShowPageAsync(page, mode, true, 0, nullptr, -1);
    } else {
      scene.ShowPage(page, mode, true, 0, nullptr, -1, false);
    }
  });
}
void UIPageShowAction::Read(const nlohmann::json& document) {
  ReadField(document, "toPageName", toPageName);
  ReadField(document, "mode", mode);
  ReadField(document, "async", async);
}
void UIPageShowAction::Write(nlohmann::json& document) const {
  document["toPageName"] = toPageName;
  document["mode"] = mode;
  document["async"] = async;
}

void UIPageAsyncShowAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  // The page name comes from param alone; this action has no name field to override it.
  OnCurrentScene([&](UIScene& scene) { scene.ShowPageAsync(param, showType, true, 0, nullptr, -1); });
}
void UIPageAsyncShowAction::Read(const nlohmann::json& document) { ReadField(document, "showType", showType); }
void UIPageAsyncShowAction::Write(nlohmann::json& document) const { document["showType"] = showType; }

void UIPageBackAction::Play(engine::GameObject* /*target*/, const std::string& /*param*/) {
  OnCurrentScene([](UIScene& scene) { scene.BackPage(0); });
}

void UIPageBackUntilAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  OnCurrentScene([&](UIScene& scene) { scene.BackPageUntil(0, NameOr(untilPageName, param)); });
}
void UIPageBackUntilAction::Read(const nlohmann::json& document) {
  ReadField(document, "untilPageName", untilPageName);
}
void UIPageBackUntilAction::Write(nlohmann::json& document) const { document["untilPageName"] = untilPageName; }

void UIPageHideAction::Play(engine::GameObject* /*target*/, const std::string& param) {
  // Here too the page is named by param alone.
  OnCurrentScene([&](UIScene& scene) { scene.HidePage(param, popStack); });
}
void UIPageHideAction::Read(const nlohmann::json& document) { ReadField(document, "popStack", popStack); }
void UIPageHideAction::Write(nlohmann::json& document) const { document["popStack"] = popStack; }

}  // namespace qv
