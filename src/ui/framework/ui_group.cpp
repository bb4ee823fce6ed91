#include "ui/framework/ui_group.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_page.h"

namespace qv {

namespace {
struct SelectionHooks {
  explicit SelectionHooks(engine::Engine&) {}
  Callback<engine::Component*(engine::GameObject*)> find;
  Callback<void(engine::Component*, const std::string&)> select;
};
SelectionHooks& Hooks() { return engine::Engine::Current().Module<SelectionHooks>(); }
}  // namespace

Callback<engine::Component*(engine::GameObject*)>& ActionSelection::find() { return Hooks().find; }
Callback<void(engine::Component*, const std::string&)>& ActionSelection::select() { return Hooks().select; }

engine::Component* ActionSelection::Find(engine::GameObject* owner) {
  const auto hook = Hooks().find;
  return owner != nullptr && hook ? hook(owner) : nullptr;
}

void ActionSelection::Select(engine::Component* selector, const std::string& name) {
  const auto hook = Hooks().select;
  if (selector != nullptr && hook) hook(selector, name);
}

UIGroupLoader* UIGroup::groupLoader() const { return _groupLoader.get(); }

void UIGroup::Awake() {
  UIAssembly::Awake();
  _groupAction = ActionSelection::Find(gameObject());
  if (engine::Transform* parent = transform()->parent()) {
    _groupLoader = parent->gameObject()->GetComponent<UIGroupLoader>();
    if (UIGroupLoader* loader = _groupLoader.get()) _uiPage = loader->uiPage();
  }
  EnsureUIEvent(UIEventType::OnShowBegin).AddListener([this] { Register(); });
  EnsureUIEvent(UIEventType::OnShowBack).AddListener([this] { Register(); });
  EnsureUIEvent(UIEventType::OnHideBegin).AddListener([this] { Unregister(); });
}

void UIGroup::OnDestroy() {
  Unregister();
  UIAssembly::OnDestroy();
}

void UIGroup::Register() {
  if (_isSupportEscape && _uiPage && !isEscapeRegisted) _uiPage->AddEscapeGroup(this);
}

void UIGroup::Unregister() {
  if (_isSupportEscape && _uiPage && isEscapeRegisted) _uiPage->RemoveEscapeGroup(this);
}

void UIGroup::SelectAction(const std::string& name) { ActionSelection::Select(_groupAction.get(), name); }

void UIGroup::SelectLoaderAction(const std::string& name) {
  if (UIGroupLoader* loader = _groupLoader.get()) loader->SelectAction(name);
}

}  // namespace qv
