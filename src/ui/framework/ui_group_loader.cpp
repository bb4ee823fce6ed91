/*
 * Awake finds the page and builds the slot's path; a later request creates the group from its
 * template. The direct and the async load meet in TakeInstance, which names and stores the
 * instance, and AttachUIGroup then announces it to the hook and shows it. SetGroupActive(true)
 * starts a load when no group is held, and a finished load calls it in turn to show the group.
 */
#include "ui/framework/ui_group_loader.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "services/game_state/game_state.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_prefab.h"

namespace qv {

namespace {
struct LoaderStatics {
  explicit LoaderStatics(engine::Engine&) {}
  Callback<void(const std::string&, UIGroup*)> onUIGroupAttached;
};

std::string WithoutClone(std::string name) {
  static constexpr std::string_view kClone = "(Clone)";
  // Each pass searches from the start until no marker is left, so "Shop(Clone)(Clone)" becomes
  // "Shop".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) name.erase(at, kClone.size());
  return name;
}
}  // namespace

Callback<void(const std::string&, UIGroup*)>& UIGroupLoader::OnUIGroupAttached() {
  return engine::Engine::Current().Module<LoaderStatics>().onUIGroupAttached;
}

void UIGroupLoader::Awake() {
  FindPage();
  _loaderAction = gameObject()->GetComponent<ActionSelector>();
}

void UIGroupLoader::FindPage() {
  _pageName.clear();
  _loaderName.clear();
  _uiPage = nullptr;
  // The walk starts at the loader's own object and prepends names until it meets a page. For page
  // "Shop(Clone)" > "Body" > "Slot", _loaderName grows from "Slot/" to "Body/Slot/"; with
  // groupName "Items" the path becomes "Shop/Body/Slot/Items".
  for (engine::Transform* at = transform(); at != nullptr; at = at->parent()) {
    if (auto* page = at->gameObject()->GetComponent<UIPage>()) {
      _uiPage = page;
      _pageName = WithoutClone(at->gameObject()->name());
      break;
    }
    _loaderName = at->gameObject()->name() + "/" + _loaderName;
  }
  while (!_loaderName.empty() && _loaderName.back() == '/') _loaderName.pop_back();
  // Built during Awake only, so a later change of groupName does not alter the announced path.
  _groupWholePath = _pageName + "/" + _loaderName + "/" + groupName;
}

void UIGroupLoader::LoadUIGroup(LoadDone onLoadDone) {
  gameObject()->SetActive(true);
  if (isAsyncLoad) {
    LoadUIGroupAsync(std::move(onLoadDone));
    return;
  }
  // Loading runs the script hook and shows the group, which may destroy this loader; the Ref lets
  // the report fall back to null.
  engine::Ref<UIGroupLoader> self(this);
  LoadUIGroupSync();
  if (onLoadDone) onLoadDone(self ? uiGroup() : nullptr);
}

bool UIGroupLoader::CanLoad() const {
  // `_uiGroup` tests false once its group is destroyed, so the slot can then be loaded again.
  return GameState::Current().GameRunning && !_uiGroup && !groupPrefabName.empty();
}

void UIGroupLoader::LoadUIGroupSync() {
  if (!CanLoad()) return;
  TakeInstance(InitializeUIPrefab(groupPrefabName, transform()));
}

void UIGroupLoader::LoadUIGroupAsync(LoadDone onLoadDone) {
  if (!CanLoad()) {
    // A refused load still reports, and hands over the group already held, if there is one.
    if (onLoadDone) onLoadDone(uiGroup());
    return;
  }
  engine::Ref<UIGroupLoader> self(this);
  InitializeUIPrefabAsync(groupPrefabName, transform(), [self, onLoadDone](engine::GameObject* instance) {
    // When the loader is gone, `onLoadDone` is not called at all.
    if (!self) return;
    self->TakeInstance(instance);
    if (onLoadDone) onLoadDone(self ? self->uiGroup() : nullptr);
  });
}

void UIGroupLoader::TakeInstance(engine::GameObject* instance) {
  if (instance == nullptr) return;
  if (!groupName.empty()) instance->set_name(groupName);
  auto* group = instance->GetComponent<UIGroup>();
  if (group == nullptr) {
    // An instance without a UIGroup is useless here; it is destroyed and the slot stays empty.
    engine::Engine::Current().Destroy(instance);
    return;
  }
  // Must be stored before attaching: SetGroupActive reads it, and finding none would start another
  // load.
  _uiGroup = group;
  AttachUIGroup(group);
}

void UIGroupLoader::AttachUIGroup(UIGroup* group) {
  if (group == nullptr || group->isGroupAttached) return;
  const auto hook = OnUIGroupAttached();
  if (hook) {
    hook(_groupWholePath, group);
    group->isGroupAttached = true;
  }
  SetGroupActive(true);
}

void UIGroupLoader::SetGroupActive(bool isActive) {
  UIGroup* group = uiGroup();
  if (!isActive) {
    if (group != nullptr) group->Hide();
    return;
  }
  if (group == nullptr) {
    LoadUIGroup(nullptr);
    return;
  }
  // The group is a child of the loader and cannot be visible while the loader is inactive.
  gameObject()->SetActive(true);
  group->Show(0.0f, true, nullptr, nullptr, false);
}

void UIGroupLoader::SelectAction(const std::string& name) {
  if (ActionSelector* selector = _loaderAction.get()) selector->Select(name);
}

void UIGroupLoader::SelectGroupAction(const std::string& name) {
  if (UIGroup* group = uiGroup()) group->SelectAction(name);
}

}  // namespace qv
