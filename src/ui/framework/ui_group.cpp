/*
 * Awake takes the page from the loader on the parent object and ties escape registration to the
 * unit's own show and hide events. Without a parent loader, the page stays unset unless set_uiPage
 * supplies one, and registration is skipped.
 */
#include "ui/framework/ui_group.h"

#include "engine/core/gameobject.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_page.h"

namespace qv {

UIGroupLoader* UIGroup::groupLoader() const { return _groupLoader.get(); }

void UIGroup::Awake() {
  UIAssembly::Awake();
  _groupAction = gameObject()->GetComponent<ActionSelector>();
  if (engine::Transform* parent = transform()->parent()) {
    _groupLoader = parent->gameObject()->GetComponent<UIGroupLoader>();
    if (UIGroupLoader* loader = _groupLoader.get()) _uiPage = loader->uiPage();
  }
  // Both show events may arrive in one showing; the isEscapeRegisted test in Register keeps an
  // already registered group from being added again.
  EnsureUIEvent(UIEventType::OnShowBegin).AddListener([this] { Register(); });
  EnsureUIEvent(UIEventType::OnShowBack).AddListener([this] { Register(); });
  EnsureUIEvent(UIEventType::OnHideBegin).AddListener([this] { Unregister(); });
}

void UIGroup::OnDestroy() {
  // Covers a group destroyed while still shown, for which no hide event has taken it off the page.
  Unregister();
  UIAssembly::OnDestroy();
}

void UIGroup::Register() {
  if (_isSupportEscape && _uiPage && !isEscapeRegisted) _uiPage->AddEscapeGroup(this);
}

void UIGroup::Unregister() {
  if (_isSupportEscape && _uiPage && isEscapeRegisted) _uiPage->RemoveEscapeGroup(this);
}

void UIGroup::SelectAction(const std::string& name) {
  if (ActionSelector* selector = _groupAction.get()) selector->Select(name);
}

void UIGroup::SelectLoaderAction(const std::string& name) {
  if (UIGroupLoader* loader = _groupLoader.get()) loader->SelectAction(name);
}

}  // namespace qv
