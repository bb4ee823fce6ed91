// The root of a sub-panel that a group loader loaded into a page: a unit that registers itself
// as an escape group of its page while it is shown, and that drives its own and its loader's
// action selectors by way name. Main thread only.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "ui/framework/action_selector.h"
#include "ui/framework/ui_assembly.h"
#include "ui/framework/ui_page.h"

namespace qv {

class UIGroupLoader;

class UIGroup : public UIAssembly {
 public:
  bool _isSupportEscape = false;
  bool isGroupAttached = false;
  bool isEscapeRegisted = false;

  bool isSupportEscape() const { return _isSupportEscape; }
  void set_isSupportEscape(bool on) { _isSupportEscape = on; }
  UIPage* uiPage() const { return _uiPage.get(); }
  void set_uiPage(UIPage* page) { _uiPage = page; }
  // The action selector on the group's object, and the loader on the group's parent.
  ActionSelector* groupAction() const { return _groupAction.get(); }
  UIGroupLoader* groupLoader() const;

  // Selects the way on the group's own selector, when there is one.
  void SelectAction(const std::string& name);
  // Selects the way on the loader's selector, when there is a loader.
  void SelectLoaderAction(const std::string& name);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Register();
  void Unregister();

  engine::Ref<UIPage> _uiPage;
  engine::Ref<ActionSelector> _groupAction;
  engine::Ref<UIGroupLoader> _groupLoader;
};

}  // namespace qv
