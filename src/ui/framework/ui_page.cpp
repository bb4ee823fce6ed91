/*
 * Applies a page's unloading and pool policies through listeners on its own UI events, and routes
 * the Escape key. Awake adds the listeners, and UIScene::HidePage is one way their events come
 * about. In Update, the page whose object name equals the current scene's topPageUrl answers the
 * key: the last registered escape group goes first, otherwise the page itself if its backType is
 * Support. The hooks and the switch live in one EscapeState per engine, shared by its pages.
 */
#include "ui/framework/ui_page.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/input/input.h"
#include "resources/pools/game_object_pool_activer.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace qv {

namespace {
struct EscapeState {
  explicit EscapeState(engine::Engine&) {}
  Callback<void(const std::string&)> onPageEscape;
  Callback<void(UIGroup*)> onGroupEscape;
  bool enableEscape = true;
};
EscapeState& Escape() { return engine::Engine::Current().Module<EscapeState>(); }
}  // namespace

const char* ShowTypeName(UIPageShowType type) {
  switch (type) {
    case UIPageShowType::Single:
      return "Single";
    case UIPageShowType::Additive:
      return "Additive";
    case UIPageShowType::Replace:
      return "Replace";
  }
  return "Unknown";
}

Callback<void(const std::string&)>& UIPage::OnPageEscape() { return Escape().onPageEscape; }
Callback<void(UIGroup*)>& UIPage::OnGroupEscape() { return Escape().onGroupEscape; }
bool UIPage::EnableEscape() { return Escape().enableEscape; }
void UIPage::set_EnableEscape(bool enable) { Escape().enableEscape = enable; }

void UIPage::Awake() {
  UIAssembly::Awake();
  // The page's own policies, beside the designer's listeners of the same events.
  EnsureUIEvent(UIEventType::OnPopup).AddListener([this] {
    if (_unloadType == UIPageUnLoadType::WhenPop) engine::Engine::Current().Destroy(gameObject());
  });
  EnsureUIEvent(UIEventType::OnHideBegin).AddListener([this] {
    if (isRecyclePool) GameObjectPoolActiver::ReleasePoolChildren(gameObject());
  });
  EnsureUIEvent(UIEventType::OnHideEnd).AddListener([this] {
    if (_unloadType == UIPageUnLoadType::WhenHide) engine::Engine::Current().Destroy(gameObject());
  });
}

UIScene* UIPage::uiScene() {
  // The reference reads as null once the scene is destroyed, so the hierarchy is searched again
  // instead of returning a dead scene.
  if (UIScene* scene = _uiScene.get()) return scene;
  _uiScene = gameObject()->GetComponentInParent<UIScene>();
  return _uiScene.get();
}

void UIPage::HideUIpage(bool popStack) {
  if (UIScene* scene = uiScene()) scene->HidePage(gameObject()->name(), popStack);
}

void UIPage::AddEscapeGroup(UIGroup* group) {
  if (group == nullptr || group->isEscapeRegisted) return;
  group->isEscapeRegisted = true;
  _escGroupList.emplace_back(group);
}

void UIPage::RemoveEscapeGroup(UIGroup* group) {
  if (group == nullptr || !group->isEscapeRegisted) return;
  group->isEscapeRegisted = false;
  // Searched from the back, and std::next(last).base() turns the reverse iterator into a forward
  // one on the same element: for [A, B, C] and B it erases index 1.
  auto last = std::find(_escGroupList.rbegin(), _escGroupList.rend(), engine::Ref<UIGroup>(group));
  if (last != _escGroupList.rend()) _escGroupList.erase(std::next(last).base());
}

void UIPage::Update() {
  EscapeState& escape = Escape();
  // Without a page hook nothing is reported, not even to the group hook.
  if (!escape.enableEscape || !escape.onPageEscape) return;
  // The key first: looking for the current scene may walk every object when there is none.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  UIScene* scene = UISceneManager::Current();
  if (scene == nullptr || scene->topPageUrl() != gameObject()->name()) return;
  // Groups destroyed without unregistering leave null entries; they count for nothing.
  std::erase_if(_escGroupList, [](const engine::Ref<UIGroup>& g) { return !g; });
  if (!_escGroupList.empty() && escape.onGroupEscape) {
    // Called through a copy, so a callback that reassigns the hook does not destroy the function
    // it is running in.
    const Callback<void(UIGroup*)> hook = escape.onGroupEscape;
    hook(_escGroupList.back().get());
  } else if (backType == UIPageBackType::Support) {
    const Callback<void(const std::string&)> hook = escape.onPageEscape;
    hook(gameObject()->name());
  }
}

}  // namespace qv
